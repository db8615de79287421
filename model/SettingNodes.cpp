/*
 * Builds the speaker's general setting nodes: each constructor passes a message name, a group
 * number and an id to MessageNode, then adopts its parameters with their ranges and step counts.
 * The id tells apart nodes that share a group; in group 7 the ids run from 0 to 7, so a listener
 * can switch on them. Sending is left to the base class except for "/input", whose override
 * replaces the first argument.
 */
#include "model/SettingNodes.h"

#include "model/NodeMessages.h"

// Group numbers of the nodes (the `kind` of a non-parameter node).
namespace
{
constexpr int delayGroup = 4;
constexpr int limiterGroup = 5;
constexpr int xoverGroup = 6;
constexpr int generalGroup = 7;
} // namespace

// Members are initialised in the order the header declares them, so the adopt() calls run in the
// order of the message's arguments. 15000 steps over 300 ms make 0.02 ms each.
Cdelay::Cdelay()
    : MessageNode("delay", delayGroup, 0),
      del(adopt(Cparam::linear("del", delayGroup, 0.0f, 300.0f, 15000, "%6.2f"))),
      pol(adopt(Cparam::integer("pol", delayGroup, 0, 180)))
{
}

Climiter::Climiter()
    : MessageNode("limiter", limiterGroup, 0),
      thres(adopt(Cparam::linear("thres", limiterGroup, -30.0f, 0.0f, 60, "%4.1f")))
{
}

Cxover::Cxover()
    : MessageNode("xover", xoverGroup, 0), type(adopt(Cparam::integer("type", xoverGroup, 0, 6))),
      // The upper end is the float 399.98 (0x43c7fd71), not 400.
      freq(adopt(Cparam::logarithmic("freq", xoverGroup, 50.0f, 399.98f, 600, "%5.1f"))),
      pol(adopt(Cparam::integer("pol", xoverGroup, 0, 180)))
{
}

Cinput::Cinput()
    : MessageNode("input", generalGroup, 0), source(adopt(Cparam::integer("source", generalGroup, 0, 16))),
      gain(adopt(Cparam::linear("gain", generalGroup, -30.0f, 10.0f, 80, "%+5.1f"))),
      remote(adopt(Cparam::integer("remote", generalGroup, 0, 1)))
{
}

void Cinput::sendMessage(const char* oscAddress)
{
    // Passed by address for send() to use in place of the stored source, which is not modified
    // here.
    const int first = sentSource;
    NodeMessages::send(*this, oscAddress, &first);
}

Cposition::Cposition()
    : MessageNode("position", generalGroup, 1), spkpos(adopt(Cparam::integer("spkpos", generalGroup, 0, 5)))
{
}

Ceqmode::Ceqmode()
    : MessageNode("eqmode", generalGroup, 3), mode(adopt(Cparam::integer("mode", generalGroup, 0, 7)))
{
}

Chwlmode::Chwlmode()
    : MessageNode("hwlmode", generalGroup, 5), mode(adopt(Cparam::integer("mode", generalGroup, 0, 4)))
{
}

Csetup::Csetup()
    : MessageNode("setup", generalGroup, 6), screen(adopt(Cparam::integer("screen", generalGroup, 0, 1))),
      logo(adopt(Cparam::integer("logo", generalGroup, 0, 2)))
{
}

// The channel counts from 1, so a zero-based list index needs one added before it is stored.
Clanecast::Clanecast()
    : MessageNode("lanecast", generalGroup, 2), input(adopt(Cparam::integer("input", generalGroup, 0, 2))),
      channel(adopt(Cparam::integer("channel", generalGroup, 1, 16)))
{
}

Cmodel::Cmodel()
    : MessageNode("model", generalGroup, 4), model(adopt(Cparam::integer("model", generalGroup, 0, 7)))
{
}

Cdevname::Cdevname() : MessageNode("devname", generalGroup, 7), speakername(adopt(Cparam::text(generalGroup)))
{
}
