#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

/** One 64-byte HID report image: byte 0 report id (0), byte 1 payload length,
    then the payload. */
using HidReport = std::array<uint8_t, 64>;

/** What the transport learns of an HID interface before opening it. */
struct HidInterfaceInfo
{
    std::string path;      ///< backend-specific path used to open it
    uint16_t vendorId = 0; ///< 0 with productId 0: not known until opened
    uint16_t productId = 0;
};

/** An open HID interface.

    Every member but wake() is called by one thread only (the USB thread);
    implementations need no locking for them. */
class HidDevice
{
public:
    virtual ~HidDevice() = default;

    /** Reads the vendor and product id of the open interface. Returns false
        when they cannot be read. */
    virtual bool getAttributes(uint16_t& vendorId, uint16_t& productId) = 0;

    /** Reads indexed string `index` (UTF-8). Returns false when it cannot be read. */
    virtual bool getIndexedString(int index, std::string& out) = 0;

    /** Reads the serial number string (UTF-8). Returns false when it cannot be read. */
    virtual bool getSerialNumber(std::string& out) = 0;

    /** Waits up to `timeoutMs` for one input report and copies its 64-byte image
        (report id 0 first) into `report`. Returns 1 when a report was read,
        0 on timeout or when woken (see wake()), -1 when the device failed or
        was removed. */
    virtual int readReport(HidReport& report, int timeoutMs) = 0;

    /** Writes the 64-byte image (report id 0 first) within `timeoutMs`.
        Returns true when the report went out. */
    virtual bool writeReport(const HidReport& report, int timeoutMs) = 0;

    /** Cuts a read short because there is a report to write.

        Thread-safe: the one member that may be called from any thread,
        concurrently with the others, for as long as the object exists (also
        after close()). A readReport that is waiting returns 0 at once; when
        none is waiting, the next readReport does not wait (it may still return
        a report that is already there). A wake is never lost; several wakes
        before a read count as one.

        Backends that cannot interrupt a read keep this default: their reads
        simply run to their timeout. */
    virtual void wake() {}

    /** True when wake() really cuts a waiting read short. The USB thread then
        waits longer per read, since every reason to stop waiting wakes it. */
    virtual bool canWake() const { return false; }

    /** Cancels pending I/O and closes the interface; further calls fail. */
    virtual void close() = 0;
};

/** An HidDevice that passes every call on to the device it wraps; a wrapper
    (the report log, a test's or a benchmark's probe) overrides what it watches. */
class ForwardingHidDevice : public HidDevice
{
public:
    explicit ForwardingHidDevice(std::unique_ptr<HidDevice> device) : inner(std::move(device)) {}

    bool getAttributes(uint16_t& vendorId, uint16_t& productId) override
    {
        return inner->getAttributes(vendorId, productId);
    }
    bool getIndexedString(int index, std::string& out) override
    {
        return inner->getIndexedString(index, out);
    }
    bool getSerialNumber(std::string& out) override { return inner->getSerialNumber(out); }
    int readReport(HidReport& report, int timeoutMs) override { return inner->readReport(report, timeoutMs); }
    bool writeReport(const HidReport& report, int timeoutMs) override
    {
        return inner->writeReport(report, timeoutMs);
    }
    void wake() override { inner->wake(); }
    bool canWake() const override { return inner->canWake(); }
    void close() override { inner->close(); }

protected:
    const std::unique_ptr<HidDevice> inner;
};

/** A source of HID interfaces: hidapi for real speakers, a Unix socket for a
    speaker played by another program, or the in-process simulated speaker. */
class HidBackend
{
public:
    virtual ~HidBackend() = default;

    /** Lists the HID interfaces present now, in a stable order. */
    virtual std::vector<HidInterfaceInfo> enumerate() = 0;

    /** Opens an interface for reading and writing; null when that fails. */
    virtual std::unique_ptr<HidDevice> open(const HidInterfaceInfo& info) = 0;

    /** Called right after open(info) failed, on the same thread: what to tell
        the user about it, how to allow it. Empty (the default) when a failed
        open says nothing about a speaker (a socket nobody serves, say). */
    virtual std::string openFailureHint(const HidInterfaceInfo& info) const
    {
        (void) info;
        return {};
    }

    /** The user asked for another speaker (Search): a backend that chooses
        among several (SpeakerChoice) lists the next one first from now on.
        Others ignore it. Any thread. */
    virtual void moveOn() {}
};
