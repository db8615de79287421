#include "device/LinkPacer.h"

#include <algorithm>

LinkPacer::Step LinkPacer::decide(const Seen& seen, double now)
{
    if (!seen.waiting || !seen.canSend)
        return Step::none;
    if (seen.attempts >= maxSendAttempts)
        return Step::lost;
    // A transport that never frees its slot (a write that cannot complete, a
    // read that never returns) must cost the link like a silent speaker does.
    if (seen.slotBusy)
        return busyFor(now) ? Step::unanswered : Step::none;
    return Step::handOver;
}

bool LinkPacer::busyFor(double now)
{
    if (slotBusySince < 0)
    {
        slotBusySince = now;
        return false;
    }
    if (now - slotBusySince < stuckSlotMs)
        return false;
    slotBusySince = now;
    return true;
}

int LinkPacer::replyWaitMs(double now, bool reportsWaiting) const
{
    const double waited = now - sentAt;
    // Handling the waiting reports signals the thread only when they hold the
    // answer; when they do not, it must see them gone soon.
    if (reportsWaiting && waited > replyTimeoutMs)
        return passSleepMs;
    return std::clamp((int) (replyTimeoutMs - waited) + 1, 1, replyTimeoutMs);
}

bool LinkPacer::meterRequestDue(bool ringEmpty, bool online, double now)
{
    if (!ringEmpty || !online || now - lastMeterRequest <= idleMeterIntervalMs)
        return false;
    lastMeterRequest = now;
    return true;
}

int LinkPacer::idleWaitMs(bool somethingWaits, bool online, double now) const
{
    // A packet that could not go (slot busy, no device, speaker not identified)
    // is looked at again every pass. Anything else that brings work signals
    // the thread, so an empty ring sleeps until the meter request is due:
    // polling every 2 ms would cost a steady share of a core while idle.
    if (somethingWaits)
        return passSleepMs;
    if (!online)
        return idleWaitLimitMs;
    // Online, the meter request is the only thing due without a signal.
    const double untilMeterRequest = lastMeterRequest + idleMeterIntervalMs - now;
    return std::clamp((int) untilMeterRequest + 1, passSleepMs, idleMeterIntervalMs + 1);
}
