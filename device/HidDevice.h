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
    std::string path;          ///< backend-specific path used to open it
    uint16_t vendorId = 0;
    uint16_t productId = 0;
};

/** An open HID interface. Used by one thread at a time (the USB thread). */
class HidDevice
{
public:
    virtual ~HidDevice() = default;

    /** Reads indexed string `index` (UTF-8). Returns false when it cannot be read. */
    virtual bool getIndexedString(int index, std::string& out) = 0;

    /** Reads the serial number string (UTF-8). Returns false when it cannot be read. */
    virtual bool getSerialNumber(std::string& out) = 0;

    /** Waits up to `timeoutMs` for one input report and copies its 64-byte image
        (report id 0 first) into `report`. Returns 1 when a report was read,
        0 on timeout, -1 when the device failed or was removed. */
    virtual int readReport(HidReport& report, int timeoutMs) = 0;

    /** Writes the 64-byte image (report id 0 first) within `timeoutMs`.
        Returns true when the report went out. */
    virtual bool writeReport(const HidReport& report, int timeoutMs) = 0;

    /** Cancels pending I/O and closes the interface; further calls fail. */
    virtual void close() = 0;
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
};
