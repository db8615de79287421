#pragma once

/** The link's decisions of time, taken on the time it is handed: when the
    oldest packet goes to the transport, when its answer is overdue (100 ms,
    longer while received reports wait for the message thread) and it goes
    again, when four unanswered hand-overs mean the link is lost, when a
    transport whose slot stays busy costs a hand-over, when the idle
    meter request is due (5000 ms), and how long the OSC thread may sleep.

    Pure: no clock, no thread, no lock. OscCom's thread drives it with its
    clock under the ring's lock; tests drive it with a clock of their own. */
class LinkPacer
{
public:
    /** Wait for an answer before the same packet is handed over again. */
    static constexpr int replyTimeoutMs = 100;
    /** Hand-overs of one packet before the link counts as lost. */
    static constexpr int maxSendAttempts = 4;
    /** A slot busy this long is stuck: the longest a write may take with all
        its tries (the USB thread's five of 200 ms), so that a slow transport
        that still writes never costs the link. */
    static constexpr int stuckSlotMs = 1000;
    /** Longest wait for an answer while the speaker's reports wait for a busy
        message thread: a speaker that answered in time is not lost to a slow
        paint or a loaded machine, and one whose message thread is stuck still
        ends, four such waits later. */
    static constexpr int heldReplyLimitMs = 1000;
    /** Interval of the meter request while the ring is idle. */
    static constexpr int idleMeterIntervalMs = 5000;
    /** Pause between passes while a packet waits that could not be handed over. */
    static constexpr int passSleepMs = 2;
    /** Longest pause while nothing waits offline; new work wakes the thread
        at once. Online it sleeps until the meter request is due. */
    static constexpr int idleWaitLimitMs = 100;

    /** What one pass sees of the link. */
    struct Seen
    {
        bool waiting = false;  ///< a packet waits in the ring
        bool canSend = false;  ///< the speaker identified itself and a device is open
        bool slotBusy = false; ///< the transport's slot did not take what had to go first
        bool online = false;
        int attempts = 0; ///< hand-overs of the oldest packet so far
    };

    enum class Step
    {
        none,       ///< nothing to hand over now
        handOver,   ///< hand the oldest packet over (then handedOver() or slotRefused())
        lost,       ///< four hand-overs went unanswered: stop and say so, once
        unanswered, ///< the slot stayed busy for stuckSlotMs: count one unanswered hand-over
    };

    /** The thread starts: the first idle meter request is counted from `now`. */
    void start(double now) { lastMeterRequest = now; }

    /** What to do with the oldest packet at `now`. */
    Step decide(const Seen& seen, double now);

    /** The oldest packet went to the transport at `now`. */
    void handedOver(double now) { sentAt = now; }
    /** The slot did not take the packet; true when that counts as an
        unanswered hand-over (it has been busy for stuckSlotMs). */
    bool slotRefused(double now) { return busyFor(now); }
    /** This pass found the slot free. */
    void slotFree() { slotBusySince = -1; }

    /** True when the answer to the last hand-over is overdue at `now`.
        While `reportsWaiting` (the speaker's reports wait for the message
        thread, and the answer may be among them) it is overdue only after
        heldReplyLimitMs. */
    bool replyOverdue(double now, bool reportsWaiting) const
    {
        return now - sentAt > (reportsWaiting ? heldReplyLimitMs : replyTimeoutMs);
    }
    /** How long to wait for that answer from `now` (at least 1 ms); past the
        reply timeout with reports waiting, a pass's pause, to see them handled. */
    int replyWaitMs(double now, bool reportsWaiting) const;

    /** True when the idle meter request is due at `now`; it is then counted as made. */
    bool meterRequestDue(bool ringEmpty, bool online, double now);

    /** How long the thread may sleep at `now` when nothing was handed over:
        briefly while something waits, else until the meter request is due. */
    int idleWaitMs(bool somethingWaits, bool online, double now) const;

private:
    bool busyFor(double now);

    double sentAt = 0;
    double lastMeterRequest = 0;
    double slotBusySince = -1; ///< since when the slot has refused, -1 while it takes
};
