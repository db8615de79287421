/*
 * Turns HID reports that pass through a wrapped device into lines of a text file. Reads and writes
 * of a wrapped device hand their reports to the log that setOscLog() installed, looked up anew for
 * each report. logReport() gathers them in a list under one lock; write() swaps that list out and
 * formats it through lineOf() and describe() under another.
 */
#include "device/OscLog.h"

#include "device/OscValidator.h"

#include <osc/OscReceivedElements.h>

#include <cstring>

namespace
{
std::atomic<OscLog*> sharedLog{nullptr};

bool isLockAddress(const char* address)
{
    return std::strcmp(address, "/lock") == 0 || std::strcmp(address, "/unlock") == 0;
}

/** Bytes from the speaker as log text: printable ASCII as it is, every other
    byte (and the backslash) as \xHH, so that any bytes give one readable line. */
juce::String escaped(const char* bytes)
{
    juce::String text;
    for (const auto* p = reinterpret_cast<const unsigned char*>(bytes); *p != 0; ++p)
    {
        // A newline becomes \x0a, padded to two digits. The backslash is escaped too, so a literal
        // "\x0a" in the text cannot be mistaken for an escaped byte.
        if (*p >= 0x20 && *p < 0x7F && *p != '\\')
            text += (juce::juce_wchar) *p;
        else
            text << "\\x" << juce::String::toHexString((int) *p).paddedLeft('0', 2);
    }
    return text;
}

class LoggedHidDevice : public ForwardingHidDevice
{
public:
    using ForwardingHidDevice::ForwardingHidDevice;

    int readReport(HidReport& report, int timeoutMs) override
    {
        const int result = inner->readReport(report, timeoutMs);
        // Only a result of 1 means that `report` was filled; other results pass through without a
        // line.
        if (result == 1)
            if (auto* log = oscLog())
                log->logReport(OscLog::Direction::received, report);
        return result;
    }

    bool writeReport(const HidReport& report, int timeoutMs) override
    {
        // Written before it is logged, because the line also says whether the device took the
        // report.
        const bool written = inner->writeReport(report, timeoutMs);
        if (auto* log = oscLog())
            log->logReport(OscLog::Direction::sent, report, written);
        return written;
    }
};
} // namespace

void setOscLog(OscLog* log)
{
    // Release here pairs with the acquire in oscLog(): a thread that sees the pointer also sees
    // the finished log behind it.
    sharedLog.store(log, std::memory_order_release);
}

OscLog* oscLog()
{
    return sharedLog.load(std::memory_order_acquire);
}

std::unique_ptr<HidDevice> LoggedHidBackend::open(const HidInterfaceInfo& info)
{
    auto device = inner.open(info);
    if (device == nullptr)
        return nullptr;
    return std::make_unique<LoggedHidDevice>(std::move(device));
}

OscLog::OscLog(const juce::File& file)
{
    // A FileOutputStream on an existing file appends to it, so the old one has to go first.
    file.deleteFile();
    // No stream buffer: write() hands each gathered block to the system at
    // once, so a crash loses at most one interval; flush() would also force it
    // to disk, which only the destructor asks for.
    auto stream = std::make_unique<juce::FileOutputStream>(file, 0);
    if (stream->openedOk())
    {
        // Set only on success and not changed afterwards, so logReport() and write() can test it
        // without a lock.
        out = std::move(stream);
        startTimer(flushIntervalMs);
    }
}

OscLog::~OscLog()
{
    // Stopped before the last write, so that no timer callback follows it into an object being
    // destroyed.
    stopTimer();
    write();
    const juce::ScopedLock sl(fileLock);
    if (out != nullptr)
        out->flush();
}

void OscLog::logReport(Direction direction, const HidReport& report, bool written)
{
    if (out == nullptr)
        return;
    // Taken before the lock, so waiting for it does not shift the stamp; lines from two threads
    // may therefore stand slightly out of time order.
    const auto now = juce::Time::currentTimeMillis();
    const juce::ScopedLock sl(pendingLock);
    if (pending.size() >= maxPending)
    {
        ++dropped;
        return;
    }
    pending.push_back({now, direction, written, report});
}

void OscLog::write()
{
    if (out == nullptr)
        return;
    // Taken before the entries are swapped out: otherwise two threads could each take a batch and
    // write the later one first.
    const juce::ScopedLock file(fileLock);
    std::vector<Entry> entries;
    size_t droppedNow = 0;
    {
        const juce::ScopedLock sl(pendingLock);
        entries.swap(pending);
        std::swap(droppedNow, dropped);
    }
    if (entries.empty() && droppedNow == 0)
        return;

    juce::String text;
    for (const auto& entry : entries)
        text << lineOf(entry);
    // Reports are dropped only once the list is full, so the count belongs after the entries that
    // were kept.
    if (droppedNow > 0)
        text << "(" << (int) droppedNow << " reports not logged: the log fell behind)\n";
    out->writeText(text, false, false, nullptr);
}

juce::String OscLog::lineOf(const Entry& entry)
{
    const auto& report = entry.report;
    const size_t length = report[1];
    juce::String text;
    // The length byte comes from the report and may exceed what follows it. In a 64-byte report 62
    // still fits; 63 gives "report with length 63" and no payload byte is read.
    if (length > report.size() - 2)
        text = "report with length " + juce::String((int) length);
    else
        text = describe(report.data() + 2, length);
    if (!entry.written)
        text << " (not written)";

    const juce::Time at(entry.timeMs);
    return at.formatted("%H:%M:%S.") + juce::String(at.getMilliseconds()).paddedLeft('0', 3) +
           (entry.direction == Direction::sent ? " -> " : " <- ") + text + "\n";
}

juce::String OscLog::describe(const void* payload, size_t size)
{
    if (!isWellFormedOscMessage(payload, size))
    {
        juce::String text = "malformed (" + juce::String((int) size) + " bytes)";
        // The two bytes "/a" give "malformed (2 bytes) 2f 61"; an empty payload ends after the
        // bracket.
        if (size > 0)
            text << " " << juce::String::toHexString(payload, (int) size);
        return text;
    }

    // Well formed, so the library may parse it.
    const osc::ReceivedMessage message(osc::ReceivedPacket(static_cast<const char*>(payload), size));
    const bool masked = isLockAddress(message.AddressPattern());
    juce::String text = escaped(message.AddressPattern());
    text << " ,";
    // The library keeps no tag pointer for a message without arguments.
    if (message.ArgumentCount() > 0)
        text << juce::String(message.TypeTags(), (size_t) message.ArgumentCount());
    // The check above lets only the tags i, f and s through, so what is neither int nor float here
    // is a string.
    for (auto arg = message.ArgumentsBegin(); arg != message.ArgumentsEnd(); ++arg)
    {
        text << " ";
        if (arg->IsInt32())
            text << (masked ? juce::String("****") : juce::String(arg->AsInt32Unchecked()));
        else if (arg->IsFloat())
            text << juce::String(arg->AsFloatUnchecked());
        else
            text << "\"" << escaped(arg->AsStringUnchecked()) << "\"";
    }
    return text;
}
