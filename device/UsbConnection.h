#pragma once

#include "device/HidDevice.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

/** The speaker's report transport: a thread ("USB connection") that finds the
    speaker among the backend's HID interfaces, writes the one pending outgoing
    report and reads incoming ones, handing each accepted payload to the
    listener as a MyMessage.

    States: searching (no device, reconnect requested: probe every 200 ms and
    write "/info" to a speaker once found), open (reports flow) and parked (no
    device, no reconnect requested: the speaker is probed every 200 ms but
    closed again at once, so nothing is said to it until requestReconnect()).
    A probe that finds no speaker turns parked into searching, and so does a
    device whose reads fail (it was unplugged): the thread closes it, hands
    over a MyMessage tagged deviceLostTag without data, and searches again.

    Received payloads and the lost notice reach the message thread in order,
    through a bounded inbox that one waiting message drains: a meter report
    ("/meter", or "/q24meter" of one bank) replaces a waiting one with the
    latest levels (not one from before a lost notice), and beyond kInboxLimit waiting reports further ones are
    dropped (and logged), so a speaker flooding the editor cannot queue work
    without bound. The listener gets them as MyMessages handed to its
    handleMessage() on the message thread.

    The device handle is used by the USB thread alone. The other threads talk
    to it through the outgoing slot (tryQueueReport), dropDevice() and
    requestReconnect(). */
class UsbConnection final : private juce::Thread, private juce::MessageListener
{
public:
    static constexpr uint16_t kVendorId = 0x26A0;
    static constexpr uint16_t kProductId = 0x0101;
    /** Longest payload a report carries; longer ones are never written. */
    static constexpr int kMaxPayload = 62;

    /** The payload length of a received report image of `size` bytes when the
        report is to be passed on: at most kMaxPayload, more than 0, a multiple
        of 4, within the image and beginning with "/". 0 when it is dropped. */
    static int acceptedPayloadLength(const uint8_t* report, size_t size);
    static constexpr int kSearchIntervalMs = 200;
    static constexpr int kReadTimeoutMs = 5;
    /** Read wait of a device whose wake() cuts it short: a write, a drop, a
        reconnect or stopping wakes it, so waiting longer costs no latency,
        only fewer idle wake-ups. */
    static constexpr int kWakeableReadTimeoutMs = 100;
    static constexpr int kWriteTimeoutMs = 200;
    static constexpr int kWriteTries = 5;
    static constexpr int kStopTimeoutMs = 4000;
    /** Tag of the notice (no data) posted when the open device failed and was
        dropped; the connection is searching again. */
    static constexpr int deviceLostTag = -2;
    /** Received reports waiting for the message thread at most. */
    static constexpr int kInboxLimit = 512;
    /** Tag of the notice posted once per interface when a speaker is listed
        but cannot be opened and the backend can say why: its data is the
        text for the user (UTF-8). */
    static constexpr int notOpenableTag = -3;

    /** Starts the thread, searching. `listener` receives every accepted payload
        as a MyMessage tagged `messageTag`; it and `backend` must outlive this
        object. `slotFreed`, when given, is called on the USB thread when the
        outgoing slot comes free after a tryQueueReport() found it busy, so
        that a producer need not poll for it. */
    UsbConnection(juce::MessageListener& listener, int messageTag, HidBackend& backend,
                  std::function<void()> slotFreed = {});

    /** Drops the device and stops the thread (waits up to 4000 ms). */
    ~UsbConnection() override;

    /** Producer side of the single-slot hand-off (any thread).

        Claims the slot when a device is open and the slot is free, copies the
        payload and returns true; the USB thread writes it as one report before
        its next read. Returns false when the slot is busy or no device is open
        (try again later). A payload longer than 62 bytes claims the slot but is
        released without being written. A negative length is refused. */
    bool tryQueueReport(const void* payload, int length);

    /** True while a device is open (state 1). Any thread. */
    bool isDeviceOpen() const { return (status.load(std::memory_order_acquire) & openBit) != 0; }

    /** Drops the device without asking for a reconnection: the connection
        parks until requestReconnect(). Takes effect at once for the callers
        of isDeviceOpen() and tryQueueReport(), and is never undone by a
        device that the USB thread was opening meanwhile. Any thread. */
    void dropDevice();

    /** Drops the device and searches again; the speaker found next gets a new
        "/info". Like dropDevice(), never lost to an open in progress. Any thread. */
    void requestReconnect();

    /** True while the outgoing slot holds a report not yet written. Any thread. */
    bool isWritePending() const { return writePending.load(std::memory_order_acquire); }

    /** Received reports handed over for the message thread and not yet
        handled by the listener: an answer among them came in time though the
        message thread has not seen it. Any thread. */
    int reportsWaiting() const { return unhandledReports.load(std::memory_order_acquire); }

    /** True while the next opened speaker is to receive "/info". Any thread. */
    bool isReconnectRequested() const { return (status.load(std::memory_order_acquire) & reconnectBit) != 0; }

private:
    void run() override;
    bool serviceOpenDevice();
    void deviceFailed(uint32_t seen);
    bool openDevice();
    std::unique_ptr<HidDevice> findSpeaker();
    void reportUnopenable(const HidInterfaceInfo& info);
    void closeDevice();
    bool writePayload(const uint8_t* payload, int length);
    void wakeDevice();
    void deliver(int tag, juce::MemoryBlock payload);
    void handleMessage(const juce::Message&) override;

    juce::MessageListener& listener;
    const int messageTag;
    HidBackend& backend;

    // The open state and the reconnect request in one word, so that every
    // transition is one atomic step: openBit (state 1, a device is open),
    // reconnectBit (reconnectRequested: the next opened speaker gets "/info")
    // and above them a count of the requests from other threads. Those
    // (dropDevice, requestReconnect) advance the count with their change; the
    // USB thread moves from what it saw before opening a device to open with
    // a compare-exchange, which fails when a request came meanwhile, so no
    // request is ever overwritten by an open that started before it.
    // Release/acquire; nothing else is published through it.
    static constexpr uint32_t openBit = 1;
    static constexpr uint32_t reconnectBit = 2;
    static constexpr uint32_t requestStep = 4;
    std::atomic<uint32_t> status{reconnectBit};
    /** Applies `change` to the status as a request of another thread. */
    template <typename Change> void request(Change change);

    // The outgoing slot. slotLock serialises the producers' claim (test free and
    // fill); it also guards the `device` pointer against replacement while a
    // producer wakes it. writePending is stored true with release after
    // writeBuffer and writeLength are filled and loaded with acquire by the USB
    // thread before it reads them; the USB thread stores false with release
    // after it has read them, and producers load it with acquire before they
    // overwrite them.
    std::mutex slotLock;
    std::atomic<bool> writePending{false};
    // A producer found the slot busy and waits for slotFreed. Set by the
    // producer before it looks at writePending once more, exchanged by the USB
    // thread after it has cleared writePending (both sequentially consistent),
    // so either the producer sees the slot free or the USB thread sees it waiting.
    std::atomic<bool> slotWanted{false};
    const std::function<void()> slotFreed;
    void releaseSlot();
    uint8_t writeBuffer[64] = {};
    int writeLength = 0;

    // What the USB thread hands to the message thread, oldest first, under
    // inboxLock. inboxPosted: a message that drains it is on its way.
    struct Delivery
    {
        int tag;
        juce::MemoryBlock payload;
    };
    std::mutex inboxLock;
    std::vector<Delivery> inbox;
    bool inboxPosted = false;
    int inboxDropped = 0;
    // Received reports (messageTag) stored in the inbox and not yet handled:
    // raised by the USB thread under inboxLock as one is stored, lowered on
    // the message thread after the listener has handled it (release/acquire,
    // so whoever sees it fall also sees what handling it changed).
    std::atomic<int> unhandledReports{0};

    // USB thread only (replaced under slotLock, see above).
    std::unique_ptr<HidDevice> device;
    std::string serialNumber;
    /** Interfaces already reported as not openable (each is reported once). */
    std::vector<std::string> reportedUnopenable;
};
