#include "device/UsbConnection.h"

#include "device/MyMessage.h"

#include <osc/OscOutboundPacketStream.h>

#include <algorithm>
#include <cstring>
#include <string_view>
#include <utility>

namespace
{
/** What a meter report's latest levels replace: its address and type tags
    (a report of another form replaces nothing), and for the network meters
    also the bank (the first argument). Empty for every other payload, which
    is never replaced. */
std::string_view meterKey(const juce::MemoryBlock& payload)
{
    const std::string_view bytes(static_cast<const char*>(payload.getData()), payload.getSize());
    const auto addressEnd = bytes.find('\0');
    if (addressEnd == std::string_view::npos)
        return {};
    const auto address = bytes.substr(0, addressEnd);
    const bool network = address == "/q24meter";
    if (!network && address != "/meter")
        return {};
    const auto padded = [](size_t n) { return (n + 4) & ~(size_t) 3; }; // the NUL and padding to 4
    const auto tagsEnd = bytes.find('\0', padded(addressEnd));
    const auto keyEnd =
        tagsEnd == std::string_view::npos ? bytes.size() + 1 : padded(tagsEnd) + (network ? 4 : 0);
    return keyEnd <= bytes.size() ? bytes.substr(0, keyEnd) : std::string_view();
}
} // namespace

UsbConnection::UsbConnection(juce::MessageListener& messageListener, int tag, HidBackend& hidBackend,
                             std::function<void()> whenSlotFreed)
    : juce::Thread("USB connection"), listener(messageListener), messageTag(tag), backend(hidBackend),
      slotFreed(std::move(whenSlotFreed))
{
    startThread();
}

UsbConnection::~UsbConnection()
{
    request([](uint32_t s) { return s & ~openBit; });
    signalThreadShouldExit();
    wakeDevice(); // a pending read returns now instead of running out its 5 ms
    stopThread(kStopTimeoutMs);
    closeDevice();
}

bool UsbConnection::tryQueueReport(const void* payload, int length)
{
    if (length < 0)
        return false;

    {
        const std::lock_guard<std::mutex> claim(slotLock);
        if (!isDeviceOpen())
            return false;
        if (writePending.load())
        {
            slotWanted.store(true);
            if (writePending.load())
                return false;
        }

        // An oversize payload still takes the slot; the USB thread releases it unwritten.
        std::memcpy(writeBuffer, payload, (size_t) juce::jmin(length, (int) sizeof(writeBuffer)));
        writeLength = length;
        writePending.store(true, std::memory_order_release);

        if (device != nullptr)
            device->wake();
    }
    notify();
    return true;
}

template <typename Change> void UsbConnection::request(Change change)
{
    uint32_t seen = status.load(std::memory_order_acquire);
    while (!status.compare_exchange_weak(seen, change(seen + requestStep), std::memory_order_acq_rel,
                                         std::memory_order_acquire))
    {
    }
}

void UsbConnection::dropDevice()
{
    request([](uint32_t s) { return s & ~(openBit | reconnectBit); });
    wakeDevice();
}

void UsbConnection::requestReconnect()
{
    request([](uint32_t s) { return (s & ~openBit) | reconnectBit; });
    wakeDevice();
}

void UsbConnection::wakeDevice()
{
    {
        const std::lock_guard<std::mutex> guard(slotLock);
        if (device != nullptr)
            device->wake();
    }
    notify();
}

void UsbConnection::run()
{
    while (!threadShouldExit())
    {
        uint32_t seen = status.load(std::memory_order_acquire);
        if ((seen & openBit) != 0)
        {
            if (!serviceOpenDevice())
                deviceFailed(seen);
            continue;
        }

        if (!openDevice())
        {
            status.fetch_or(reconnectBit, std::memory_order_acq_rel);
            wait(kSearchIntervalMs);
            continue;
        }

        if ((seen & reconnectBit) != 0)
        {
            // Open, and the request answered, in one step; a drop or a new
            // request that came while the device was being opened makes it
            // fail, and the next pass acts on that instead.
            if (!status.compare_exchange_strong(seen, (seen | openBit) & ~reconnectBit,
                                                std::memory_order_acq_rel, std::memory_order_acquire))
            {
                closeDevice();
                continue;
            }
            char buffer[64];
            osc::OutboundPacketStream info(buffer, sizeof(buffer));
            info << osc::BeginMessage("/info") << osc::EndMessage;
            writePayload(reinterpret_cast<const uint8_t*>(info.Data()), (int) info.Size());
        }
        else
        {
            // Parked: a speaker is there but must not be talked to. Close it and
            // look again later rather than reopening it in a busy loop; a
            // request meanwhile (which also wakes the wait) is acted on at once.
            closeDevice();
            if (status.load(std::memory_order_acquire) == seen)
                wait(kSearchIntervalMs);
        }
    }
}

void UsbConnection::deliver(int tag, juce::MemoryBlock payload)
{
    {
        const std::lock_guard<std::mutex> guard(inboxLock);
        bool stored = false;
        // Only a meter behind the latest lost notice is replaced: levels of
        // a speaker back must not be handled before the loss of the old one.
        if (const auto key = meterKey(payload); !key.empty())
            for (auto waiting = inbox.rbegin(); waiting != inbox.rend() && waiting->tag == tag; ++waiting)
                if (meterKey(waiting->payload) == key)
                {
                    waiting->payload = std::move(payload);
                    stored = true;
                    break;
                }
        // The lost notice is never dropped: nothing else would tell of the loss.
        if (!stored && tag == messageTag && (int) inbox.size() >= kInboxLimit)
        {
            ++inboxDropped;
            return;
        }
        if (!stored)
        {
            if (tag == messageTag)
                unhandledReports.fetch_add(1, std::memory_order_release);
            inbox.push_back({tag, std::move(payload)});
        }
        if (inboxPosted)
            return;
        inboxPosted = true;
    }
    postMessage(new juce::Message());
}

void UsbConnection::handleMessage(const juce::Message&)
{
    std::vector<Delivery> batch;
    int dropped = 0;
    {
        const std::lock_guard<std::mutex> guard(inboxLock);
        batch.swap(inbox);
        inboxPosted = false;
        dropped = std::exchange(inboxDropped, 0);
    }
    if (dropped > 0)
        juce::Logger::writeToLog("USB: " + juce::String(dropped) +
                                 " received reports dropped, too many waiting");
    for (auto& delivery : batch)
    {
        const int tag = delivery.tag;
        const juce::Message::Ptr message = new MyMessage(tag, std::move(delivery.payload));
        listener.handleMessage(*message);
        if (tag == messageTag)
            unhandledReports.fetch_sub(1, std::memory_order_release);
    }
}

void UsbConnection::releaseSlot()
{
    writePending.store(false);
    if (slotWanted.exchange(false) && slotFreed)
        slotFreed();
}

bool UsbConnection::serviceOpenDevice()
{
    if (writePending.load(std::memory_order_acquire))
    {
        if (device != nullptr && writeLength <= kMaxPayload)
            writePayload(writeBuffer, writeLength);
        releaseSlot();
    }

    HidReport report{};
    const int result =
        device != nullptr
            ? device->readReport(report, device->canWake() ? kWakeableReadTimeoutMs : kReadTimeoutMs)
            : -1;
    if (result > 0)
    {
        if (const int length = acceptedPayloadLength(report.data(), report.size()); length > 0)
            deliver(messageTag, juce::MemoryBlock(report.data() + 2, (size_t) length));
    }
    return result >= 0;
}

void UsbConnection::deviceFailed(uint32_t seen)
{
    // A removed device fails every read for good, and nothing else would notice
    // while nothing is sent: drop it and search for it again. When someone else
    // changed the state meanwhile, their request stands and they need no notice.
    const bool lost = status.compare_exchange_strong(seen, (seen & ~openBit) | reconnectBit,
                                                     std::memory_order_acq_rel, std::memory_order_acquire);
    closeDevice();
    if (lost)
        deliver(deviceLostTag, {});
    // A device that is still listed but fails at once must not be reopened and
    // asked again in a busy loop.
    wait(kSearchIntervalMs);
}

int UsbConnection::acceptedPayloadLength(const uint8_t* report, size_t size)
{
    if (size < 3)
        return 0;
    const int length = report[1];
    const bool wellFormed = length <= kMaxPayload && (size_t) length <= size - 2 && report[2] == '/';
    return wellFormed && length > 0 && length % 4 == 0 ? length : 0;
}

bool UsbConnection::openDevice()
{
    closeDevice();

    auto speaker = findSpeaker();
    if (speaker == nullptr)
        return false;
    if (threadShouldExit())
    {
        speaker->close();
        return false;
    }

    std::string serial;
    serialNumber = speaker->getSerialNumber(serial) ? serial : std::string();

    const std::lock_guard<std::mutex> guard(slotLock);
    device = std::move(speaker);
    return true;
}

std::unique_ptr<HidDevice> UsbConnection::findSpeaker()
{
    for (const auto& info : backend.enumerate())
    {
        if (threadShouldExit())
            return nullptr;

        // Interfaces listed with other ids are not even opened: opening a
        // device can disturb whoever else is using it.
        const bool idsKnown = info.vendorId != 0 || info.productId != 0;
        if (idsKnown && (info.vendorId != kVendorId || info.productId != kProductId))
            continue;

        auto candidate = backend.open(info);
        if (candidate == nullptr)
        {
            reportUnopenable(info);
            continue;
        }
        // Each step of a probe can block on a slow device: stopping must not wait for all of them.
        if (threadShouldExit())
        {
            candidate->close();
            return nullptr;
        }

        uint16_t vendorId = 0, productId = 0;
        if (!candidate->getAttributes(vendorId, productId))
        {
            candidate->close();
            return nullptr;
        }

        std::string kind;
        if (vendorId == kVendorId && productId == kProductId && candidate->getIndexedString(4, kind) &&
            kind.size() >= 2 && kind[0] == 'A' && kind[1] == 'P')
            return candidate;

        candidate->close();
    }
    return nullptr;
}

void UsbConnection::reportUnopenable(const HidInterfaceInfo& info)
{
    // Only a listed speaker (its ids known) that the backend can explain, and
    // once: it is listed again every search.
    const std::string hint = backend.openFailureHint(info);
    if (hint.empty() || info.vendorId != kVendorId || info.productId != kProductId ||
        std::find(reportedUnopenable.begin(), reportedUnopenable.end(), info.path) !=
            reportedUnopenable.end())
        return;
    reportedUnopenable.push_back(info.path);
    const std::string text = "A speaker was found (" + info.path + ") but could not be opened. " + hint;
    deliver(notOpenableTag, juce::MemoryBlock(text.data(), text.size()));
}

void UsbConnection::closeDevice()
{
    std::unique_ptr<HidDevice> old;
    {
        const std::lock_guard<std::mutex> guard(slotLock);
        old = std::move(device);
        // A report claimed for the device that is going away must not reach the
        // next speaker found, which has not been asked whether it may be talked to.
        writePending.store(false, std::memory_order_release);
    }
    if (old != nullptr)
        old->close();
}

bool UsbConnection::writePayload(const uint8_t* payload, int length)
{
    HidReport report{};
    report[0] = 0;
    report[1] = (uint8_t) length;
    std::memcpy(report.data() + 2, payload, (size_t) length);

    for (int attempt = 0; attempt < kWriteTries && !threadShouldExit(); ++attempt)
        if (device->writeReport(report, kWriteTimeoutMs))
            return true;
    return false;
}
