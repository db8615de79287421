#pragma once

#include "device/HidDevice.h"

#include <mutex>

/** Real speakers through hidapi (its libusb flavour, which can read indexed
    strings). Lists only interfaces with the speaker's vendor and product id:
    asking every HID device on the bus for its strings five times a second
    would disturb devices that are not ours.

    hidapi strips the leading report id 0 of a written image and returns
    reports without it; this backend puts it back, so callers always see the
    64-byte image. Reads are not interruptible (wake() does nothing): they run
    to their timeout, which the transport keeps short. */
class HidapiBackend final : public HidBackend
{
public:
    HidapiBackend();
    ~HidapiBackend() override;

    std::vector<HidInterfaceInfo> enumerate() override;
    std::unique_ptr<HidDevice> open(const HidInterfaceInfo& info) override;
    /** How to give the user access to the speaker on this system. */
    std::string openFailureHint(const HidInterfaceInfo& info) const override;

private:
    /** Starts hidapi on first use, on the thread that searches: it starts
        libusb's own thread and reads the system's devices, which a start of
        the editor need not wait for. */
    bool ready();

    std::once_flag started;
    bool initialised = false; ///< written once, under `started`
};
