#pragma once

#include "device/HidDevice.h"

#include <juce_core/juce_core.h>
#include <juce_events/juce_events.h>

#include <atomic>
#include <memory>
#include <vector>

/** A text log of every report that goes to and comes from the speaker, one
    line each: a millisecond time stamp, the direction ("->" sent, "<-"
    received) and the decoded message. Lock codes of "/lock" and "/unlock" are
    masked.

    logReport() only copies the report into memory, so that the device threads
    never wait for the disk; a timer on the message thread writes what has
    gathered every flushIntervalMs, and the destructor writes the rest and
    forces it to disk. Safe to call from any thread. */
class OscLog : private juce::Timer
{
public:
    enum class Direction
    {
        sent,
        received
    };

    /** Interval of the writes to the file. */
    static constexpr int flushIntervalMs = 200;
    /** Reports held for the next write at most; more are counted, not kept. */
    static constexpr size_t maxPending = 65536;

    /** Opens `file` for writing, replacing what it held. Call on the message
        thread (its timer runs there). */
    explicit OscLog(const juce::File& file);
    /** Writes what is still held and forces the file to disk. */
    ~OscLog() override;

    /** False when the file could not be opened; nothing is written then. */
    bool isOpen() const { return out != nullptr; }

    /** Logs one 64-byte report image (length in byte 1, payload after it).
        `written` false marks a report the device did not take. */
    void logReport(Direction direction, const HidReport& report, bool written = true);

    /** Writes the reports logged so far to the file (without forcing it to
        disk). The timer calls it; any thread may. */
    void write();

    /** The text of one OSC payload as it appears in the log, e.g.
        `/delay ,fi 12.5 180`; in the address and in texts every byte that is
        not printable ASCII, and the backslash, shows as `\xHH`. Payloads that
        are not well formed are shown as their length and bytes in hex. Pure. */
    static juce::String describe(const void* payload, size_t size);

private:
    struct Entry
    {
        juce::int64 timeMs;
        Direction direction;
        bool written;
        HidReport report;
    };

    void timerCallback() override { write(); }
    static juce::String lineOf(const Entry& entry);

    // Taken by logReport for a copy into `pending`, and by write() to take
    // the gathered entries; never held while formatting or writing.
    juce::CriticalSection pendingLock;
    std::vector<Entry> pending;
    size_t dropped = 0;

    // Serialises the writes to the file.
    juce::CriticalSection fileLock;
    std::unique_ptr<juce::FileOutputStream> out;

    JUCE_DECLARE_NON_COPYABLE(OscLog)
};

/** Installs the process-wide link log (not owned; null switches it off). The
    application sets it once, before the link is created, from its
    --log-osc option; the log must outlive the link. */
void setOscLog(OscLog* log);

/** The process-wide link log, or null. */
OscLog* oscLog();

/** Wraps a HID backend so that every report read from or written to one of its
    devices goes to the process-wide link log when one is set. */
class LoggedHidBackend : public HidBackend
{
public:
    /** `wrapped` must outlive this object. */
    explicit LoggedHidBackend(HidBackend& wrapped) : inner(wrapped) {}

    std::vector<HidInterfaceInfo> enumerate() override { return inner.enumerate(); }
    std::unique_ptr<HidDevice> open(const HidInterfaceInfo& info) override;
    std::string openFailureHint(const HidInterfaceInfo& info) const override
    {
        return inner.openFailureHint(info);
    }

private:
    HidBackend& inner;
};
