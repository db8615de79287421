#pragma once

#include "model/Cparam.h"
#include "model/MessageNode.h"

/** The message nodes below the root that carry the speaker's general
    settings. Each owns one to three parameters, maps one OSC message
    (MessageNode) and keeps typed references to its parameters in the order
    of the message's arguments. The nodes only carry and clamp
    numbers; the pages give them meaning. */

/** "/delay" fi: delay 0..300 ms in 0.02 ms steps, polarity 0..180. */
class Cdelay : public MessageNode
{
public:
    Cdelay();

    Cparam& del;
    Cparam& pol;
};

/** "/limiter" f: threshold -30..0 dB in 0.5 dB steps. */
class Climiter : public MessageNode
{
public:
    Climiter();

    Cparam& thres;
};

/** "/xover" ifi: type 0..6, frequency 50..399.98 Hz (600 logarithmic steps),
    polarity 0..180. */
class Cxover : public MessageNode
{
public:
    Cxover();

    Cparam& type;
    Cparam& freq;
    Cparam& pol;
};

/** "/input" ifi: source 0..16, gain -30..+10 dB in 0.5 dB steps, remote 0..1.
    The source is only ever received: the sent message carries 100 in its
    place. */
class Cinput : public MessageNode
{
public:
    /** The first argument of every sent "/input". */
    static constexpr int sentSource = 100;

    Cinput();
    void sendMessage(const char* oscAddress) override;

    Cparam& source;
    Cparam& gain;
    Cparam& remote;
};

/** "/position" i: mounting position or throw 0..5. */
class Cposition : public MessageNode
{
public:
    Cposition();

    Cparam& spkpos;
};

/** "/eqmode" i: EQ mode 0..7. */
class Ceqmode : public MessageNode
{
public:
    Ceqmode();

    Cparam& mode;
};

/** "/hwlmode" i: feedback suppressor mode 0..4. */
class Chwlmode : public MessageNode
{
public:
    Chwlmode();

    Cparam& mode;
};

/** "/setup" ii: display 0..1, logo light 0..2. */
class Csetup : public MessageNode
{
public:
    Csetup();

    Cparam& screen;
    Cparam& logo;
};

/** "/lanecast" ii: network input 0..2, channel 1..16. */
class Clanecast : public MessageNode
{
public:
    Clanecast();

    Cparam& input;
    Cparam& channel;
};

/** "/model" i: the voicing 0..7 (not the model index). */
class Cmodel : public MessageNode
{
public:
    Cmodel();

    Cparam& model;
};

/** "/devname" s: the speaker's name, at most 10 characters. */
class Cdevname : public MessageNode
{
public:
    Cdevname();

    Cparam& speakername;
};
