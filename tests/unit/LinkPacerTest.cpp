#include "device/LinkPacer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using Step = LinkPacer::Step;

LinkPacer::Seen waitingPacket(int attempts = 0)
{
    LinkPacer::Seen seen;
    seen.waiting = true;
    seen.canSend = true;
    seen.online = true;
    seen.attempts = attempts;
    return seen;
}
} // namespace

// What a pass does with the oldest packet, by what it sees.
TEST(LinkPacer, DecidesEachPassByWhatItSees)
{
    struct Case
    {
        const char* what;
        LinkPacer::Seen seen;
        Step step;
    };
    auto with = [](LinkPacer::Seen seen, auto change)
    {
        change(seen);
        return seen;
    };
    const std::vector<Case> cases{
        {"a packet waits", waitingPacket(), Step::handOver},
        {"the third hand-over", waitingPacket(2), Step::handOver},
        {"four went unanswered", waitingPacket(4), Step::lost},
        {"nothing waits", with(waitingPacket(), [](auto& s) { s.waiting = false; }), Step::none},
        {"not identified", with(waitingPacket(4), [](auto& s) { s.canSend = false; }), Step::none},
        {"the slot just turned busy", with(waitingPacket(), [](auto& s) { s.slotBusy = true; }), Step::none},
    };
    for (const auto& c : cases)
    {
        LinkPacer pacer;
        pacer.start(0);
        EXPECT_EQ(pacer.decide(c.seen, 10), c.step) << c.what;
    }
}

// The reply time, the stuck slot and the idle meter request, on the time the
// pacer is handed.
TEST(LinkPacer, TimesFollowTheClockItIsHanded)
{
    LinkPacer pacer;
    pacer.start(1000);

    pacer.handedOver(2000);
    EXPECT_FALSE(pacer.replyOverdue(2000 + LinkPacer::replyTimeoutMs, false));
    EXPECT_TRUE(pacer.replyOverdue(2000 + LinkPacer::replyTimeoutMs + 0.5, false));
    EXPECT_EQ(pacer.replyWaitMs(2000, false), LinkPacer::replyTimeoutMs);
    EXPECT_EQ(pacer.replyWaitMs(2090, false), 11);
    EXPECT_EQ(pacer.replyWaitMs(2500, false), 1);
    // Reports waiting for the message thread may hold the answer: it is given
    // up only at the longer limit, and looked for every pass past the timeout.
    EXPECT_EQ(pacer.replyWaitMs(2090, true), 11);
    EXPECT_FALSE(pacer.replyOverdue(2000 + LinkPacer::replyTimeoutMs + 0.5, true));
    EXPECT_EQ(pacer.replyWaitMs(2000 + LinkPacer::replyTimeoutMs + 0.5, true), LinkPacer::passSleepMs);
    EXPECT_FALSE(pacer.replyOverdue(2000 + LinkPacer::heldReplyLimitMs, true));
    EXPECT_TRUE(pacer.replyOverdue(2000 + LinkPacer::heldReplyLimitMs + 0.5, true));

    // A slot that stays busy costs one hand-over per stuckSlotMs (the longest a
    // write may take), not per pass.
    auto busy = waitingPacket();
    busy.slotBusy = true;
    std::vector<Step> steps;
    const double half = LinkPacer::stuckSlotMs / 2.0;
    for (int i = 0; i <= 5; ++i)
        steps.push_back(pacer.decide(busy, 3000 + i * half));
    EXPECT_EQ(steps, (std::vector<Step>{Step::none, Step::none, Step::unanswered, Step::none,
                                        Step::unanswered, Step::none}));
    const double later = 3000 + 6 * half;
    pacer.slotFree();
    EXPECT_EQ(pacer.decide(busy, later), Step::none) << "counted afresh once the slot took again";
    EXPECT_FALSE(pacer.slotRefused(later + LinkPacer::stuckSlotMs - 1));
    EXPECT_TRUE(pacer.slotRefused(later + LinkPacer::stuckSlotMs));

    // The meter request: every 5000 ms, only online and with an empty ring.
    const double due = 1000 + LinkPacer::idleMeterIntervalMs;
    EXPECT_FALSE(pacer.meterRequestDue(true, true, due));
    EXPECT_FALSE(pacer.meterRequestDue(false, true, due + 1));
    EXPECT_FALSE(pacer.meterRequestDue(true, false, due + 1));
    EXPECT_TRUE(pacer.meterRequestDue(true, true, due + 1));
    EXPECT_FALSE(pacer.meterRequestDue(true, true, due + 2)) << "counted from the request made";
    EXPECT_TRUE(pacer.meterRequestDue(true, true, due + 2 + LinkPacer::idleMeterIntervalMs));
}

// How long the thread sleeps: briefly while a packet waits that could not go,
// else until the meter request is due, never longer than the idle limit.
TEST(LinkPacer, SleepsUntilThereIsSomethingToDo)
{
    LinkPacer pacer;
    pacer.start(0);
    struct Case
    {
        bool waits;
        bool online;
        double now;
        int ms;
    };
    for (const auto& c : {Case{true, true, 10, LinkPacer::passSleepMs}, Case{false, false, 10, 100},
                          Case{false, true, 10, 4991}, Case{false, true, 4950, 51},
                          Case{false, true, 5000, 2}, Case{false, true, 6000, 2}})
        EXPECT_EQ(pacer.idleWaitMs(c.waits, c.online, c.now), c.ms) << c.waits << c.online << " at " << c.now;
}
