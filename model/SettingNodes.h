#pragma once

#include "model/Cparam.h"

/** The message nodes below the root that carry the speaker's general
    settings. Each owns one to three parameters, maps one OSC message ("/" and
    its name) in both directions and keeps typed references to its parameters
    in the order of the message's arguments. The nodes only carry and clamp
    numbers; the pages give them meaning. */

/** "/delay" fi: delay 0..300 ms in 0.02 ms steps, polarity 0..180. */
class Cdelay : public Cnode
{
public:
    Cdelay();
    void handleMessage(osc::ReceivedMessageArgumentStream& args) override;
    void sendMessage(const char* address) override;

    Cparam& del;
    Cparam& pol;
};

/** "/limiter" f: threshold -30..0 dB in 0.5 dB steps. */
class Climiter : public Cnode
{
public:
    Climiter();
    void handleMessage(osc::ReceivedMessageArgumentStream& args) override;
    void sendMessage(const char* address) override;

    Cparam& thres;
};

/** "/xover" ifi: type 0..6, frequency 50..399.98 Hz (600 logarithmic steps),
    polarity 0..180. */
class Cxover : public Cnode
{
public:
    Cxover();
    void handleMessage(osc::ReceivedMessageArgumentStream& args) override;
    void sendMessage(const char* address) override;

    Cparam& type;
    Cparam& freq;
    Cparam& pol;
};

/** "/input" ifi: source 0..16, gain -30..+10 dB in 0.5 dB steps, remote 0..1.
    The source is only ever received: the sent message carries 100 in its
    place. */
class Cinput : public Cnode
{
public:
    /** The first argument of every sent "/input". */
    static constexpr int sentSource = 100;

    Cinput();
    void handleMessage(osc::ReceivedMessageArgumentStream& args) override;
    void sendMessage(const char* address) override;

    Cparam& source;
    Cparam& gain;
    Cparam& remote;
};

/** "/position" i: mounting position or throw 0..5. */
class Cposition : public Cnode
{
public:
    Cposition();
    void handleMessage(osc::ReceivedMessageArgumentStream& args) override;
    void sendMessage(const char* address) override;

    Cparam& spkpos;
};

/** "/eqmode" i: EQ mode 0..7. */
class Ceqmode : public Cnode
{
public:
    Ceqmode();
    void handleMessage(osc::ReceivedMessageArgumentStream& args) override;
    void sendMessage(const char* address) override;

    Cparam& mode;
};

/** "/hwlmode" i: feedback suppressor mode 0..4. */
class Chwlmode : public Cnode
{
public:
    Chwlmode();
    void handleMessage(osc::ReceivedMessageArgumentStream& args) override;
    void sendMessage(const char* address) override;

    Cparam& mode;
};

/** "/setup" ii: display 0..1, logo light 0..2. */
class Csetup : public Cnode
{
public:
    Csetup();
    void handleMessage(osc::ReceivedMessageArgumentStream& args) override;
    void sendMessage(const char* address) override;

    Cparam& screen;
    Cparam& logo;
};

/** "/lanecast" ii: network input 0..2, channel 1..16. */
class Clanecast : public Cnode
{
public:
    Clanecast();
    void handleMessage(osc::ReceivedMessageArgumentStream& args) override;
    void sendMessage(const char* address) override;

    Cparam& input;
    Cparam& channel;
};

/** "/model" i: the voicing 0..7 (not the model index). */
class Cmodel : public Cnode
{
public:
    Cmodel();
    void handleMessage(osc::ReceivedMessageArgumentStream& args) override;
    void sendMessage(const char* address) override;

    Cparam& model;
};

/** "/devname" s: the speaker's name, at most 10 characters. */
class Cdevname : public Cnode
{
public:
    Cdevname();
    void handleMessage(osc::ReceivedMessageArgumentStream& args) override;
    void sendMessage(const char* address) override;

    Cparam& speakername;
};
