#pragma once

#include "device/HidDevice.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

/** The speaker's report transport: a thread ("USB connection") that finds the
    speaker among the backend's HID interfaces, writes the one pending outgoing
    report and reads incoming ones, posting each accepted payload to the
    listener as a MyMessage.

    States: searching (no device, reconnect requested: probe every 200 ms and
    write "/info" to a speaker once found), open (reports flow) and parked (no
    device, no reconnect requested: the speaker is probed every 200 ms but
    closed again at once, so nothing is said to it until requestReconnect()).
    A probe that finds no speaker turns parked into searching.

    The device handle is used by the USB thread alone. The other threads talk
    to it through the outgoing slot (tryQueueReport), dropDevice() and
    requestReconnect(). */
class UsbConnection final : private juce::Thread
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
    static constexpr int kWriteTimeoutMs = 200;
    static constexpr int kWriteTries = 5;
    static constexpr int kStopTimeoutMs = 4000;

    /** Starts the thread, searching. `listener` receives every accepted payload
        as a MyMessage tagged `messageTag`; it and `backend` must outlive this
        object. */
    UsbConnection(juce::MessageListener& listener, int messageTag, HidBackend& backend);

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
    bool isDeviceOpen() const { return state.load(std::memory_order_acquire) != -1; }

    /** Drops the device without asking for a reconnection: the connection
        parks until requestReconnect(). Any thread. */
    void dropDevice();

    /** Drops the device and searches again; the speaker found next gets a new
        "/info". Any thread. */
    void requestReconnect();

    /** True while the next opened speaker is to receive "/info". Any thread. */
    bool isReconnectRequested() const { return reconnectRequested.load(std::memory_order_acquire); }

private:
    void run() override;
    void serviceOpenDevice();
    bool openDevice();
    std::unique_ptr<HidDevice> findSpeaker();
    void closeDevice();
    bool writePayload(const uint8_t* payload, int length);
    void wakeDevice();

    juce::MessageListener& listener;
    const int messageTag;
    HidBackend& backend;

    // -1: no device open, 1: open. Written by the USB thread (open result) and
    // by any thread (-1). Stored with release and loaded with acquire, so that
    // requestReconnect's earlier store of reconnectRequested is seen by a thread
    // that sees its -1. Nothing else is published through it.
    std::atomic<int> state{-1};

    // The next opened speaker gets "/info". Set by any thread, cleared by the
    // USB thread (exchange, so a request arriving meanwhile is not lost).
    // Release/acquire, paired with state as above.
    std::atomic<bool> reconnectRequested{true};

    // The outgoing slot. slotLock serialises the producers' claim (test free and
    // fill); it also guards the `device` pointer against replacement while a
    // producer wakes it. writePending is stored true with release after
    // writeBuffer and writeLength are filled and loaded with acquire by the USB
    // thread before it reads them; the USB thread stores false with release
    // after it has read them, and producers load it with acquire before they
    // overwrite them.
    std::mutex slotLock;
    std::atomic<bool> writePending{false};
    uint8_t writeBuffer[64] = {};
    int writeLength = 0;

    // USB thread only (replaced under slotLock, see above).
    std::unique_ptr<HidDevice> device;
    std::string serialNumber;
};
