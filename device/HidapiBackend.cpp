/*
 * Reaches speakers through hidapi, which is started by whichever of enumerate and open comes
 * first. Enumeration yields paths and ids, open turns one of them into a HidapiDevice, and that
 * device owns its hidapi handle until it is closed. A null handle marks a closed device, and its
 * calls then report failure. Devices must be gone before the backend, whose destructor shuts
 * hidapi down.
 */
#include "device/HidapiBackend.h"

#include "device/UsbConnection.h"

#include <hidapi.h>

#include <juce_core/juce_core.h>

namespace
{
std::string toUtf8(const wchar_t* text)
{
    return juce::String(text).toStdString();
}

class HidapiDevice final : public HidDevice
{
public:
    // Takes over the open handle. The ids are those found by enumeration, so getAttributes answers
    // without asking the device.
    HidapiDevice(hid_device* openHandle, uint16_t vendor, uint16_t product)
        : handle(openHandle), vendorId(vendor), productId(product)
    {
    }

    ~HidapiDevice() override { close(); }

    bool getAttributes(uint16_t& vendor, uint16_t& product) override
    {
        if (handle == nullptr)
            return false;
        vendor = vendorId;
        product = productId;
        return true;
    }

    bool getIndexedString(int index, std::string& out) override
    {
        // The buffer is zeroed and hidapi is offered only 31 of its 32 characters, so the text
        // stays terminated even when it fills them all.
        wchar_t text[32] = {};
        if (handle == nullptr || hid_get_indexed_string(handle, index, text, 31) != 0)
            return false;
        out = toUtf8(text);
        return true;
    }

    bool getSerialNumber(std::string& out) override
    {
        wchar_t text[32] = {};
        if (handle == nullptr || hid_get_serial_number_string(handle, text, 31) != 0)
            return false;
        out = toUtf8(text);
        return true;
    }

    int readReport(HidReport& report, int timeoutMs) override
    {
        if (handle == nullptr)
            return -1;

        // The device has no numbered reports: hidapi returns the 63 bytes after
        // the id, starting with the length byte.
        report.fill(0);
        // Reading starts at byte 1, so byte 0 keeps the report id 0 and the length byte lands
        // where HidReport expects it. After a short report the rest of the image stays zero.
        const int got = hid_read_timeout(handle, report.data() + 1, report.size() - 1, timeoutMs);
        if (got < 0)
            return -1;
        // Zero bytes means the timeout passed without a report.
        return got > 0 ? 1 : 0;
    }

    bool writeReport(const HidReport& report, int) override
    {
        // hid_write takes the image with its id byte first and sends the rest;
        // its own transfer timeout applies.
        return handle != nullptr && hid_write(handle, report.data(), report.size()) >= 0;
    }

    void close() override
    {
        if (handle != nullptr)
            hid_close(handle);
        // Clearing the handle lets close() run again, as it does when the destructor follows an
        // explicit close.
        handle = nullptr;
    }

private:
    hid_device* handle;
    const uint16_t vendorId;
    const uint16_t productId;
};
} // namespace

HidapiBackend::HidapiBackend() = default;

HidapiBackend::~HidapiBackend()
{
    // Whichever thread started it has finished with the backend by now.
    if (initialised)
        hid_exit();
}

bool HidapiBackend::ready()
{
    // A second thread arriving here waits until hid_init has finished. A failed start also counts
    // as done, so it is not tried again and this backend then lists and opens nothing.
    std::call_once(started, [this] { initialised = hid_init() == 0; });
    return initialised;
}

std::vector<HidInterfaceInfo> HidapiBackend::enumerate()
{
    std::vector<HidInterfaceInfo> found;
    if (!ready())
        return found;

    // The list is null when nothing matches, which the loop and the freeing below both accept.
    hid_device_info* list = hid_enumerate(UsbConnection::kVendorId, UsbConnection::kProductId);
    for (auto* entry = list; entry != nullptr; entry = entry->next)
        found.push_back({entry->path, entry->vendor_id, entry->product_id});
    // The paths belong to this list; found holds its own string copies by now.
    hid_free_enumeration(list);
    return found;
}

std::unique_ptr<HidDevice> HidapiBackend::open(const HidInterfaceInfo& info)
{
    if (!ready())
        return nullptr;

    hid_device* handle = hid_open_path(info.path.c_str());
    if (handle == nullptr)
        return nullptr;
    return std::make_unique<HidapiDevice>(handle, info.vendorId, info.productId);
}

std::string HidapiBackend::openFailureHint(const HidInterfaceInfo&) const
{
#if defined(__linux__)
    // The usual cause: the user may not write to the speaker's device node.
    return "To allow it, install the udev rule packaging/70-korvane-speaker.rules as the README says "
           "(sudo make install, or copy it to /etc/udev/rules.d/ and reload the rules), "
           "then plug the speaker in again.";
#else
    return "Close any other program that uses it, then plug the speaker in again.";
#endif
}
