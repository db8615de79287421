/*
 * Drives a simulated HID backend first through bare device handles and then through UsbConnection,
 * the transport itself. The bare tests write encoded messages as reports, read answers in timed
 * steps and act on the backend from another thread, to pin down what a read returns: 1 for a
 * report, 0 for a timeout or wake, -1 for a dead handle. The transport test sees the same speaker
 * only through messages posted to the message thread, so it must pump that loop before looking at
 * what arrived. Handles share one speaker per backend, and opening a new one resets the link.
 */
#include "sim/SimHidBackend.h"

#include "device/MyMessage.h"
#include "device/UsbConnection.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <thread>

namespace
{
using Clock = std::chrono::steady_clock;

// Whole milliseconds, rounded down, so the lower bounds in the tests sit a little under the
// nominal times: 39 for a latency of 40, 25 for a read of 30.
int64_t msSince(Clock::time_point start)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

HidReport reportOf(const SimMessage& message)
{
    return makeSimReport(message.encode());
}

// Byte 1 holds the payload length and the payload starts at byte 2, which leaves 62 of the 64
// bytes. A larger length is refused here, before the decoder could read past the report.
std::optional<SimMessage> messageOf(const HidReport& report)
{
    return report[1] <= 62 ? SimMessage::decode(report.data() + 2, report[1]) : std::nullopt;
}

/** Reads until a report comes, the device fails or `timeoutMs` passes, in 5 ms reads as the USB thread does.
 */
std::optional<SimMessage> readMessage(HidDevice& device, int timeoutMs = 1000)
{
    const auto start = Clock::now();
    HidReport report{};
    while (msSince(start) < timeoutMs)
    {
        // A result of 0 only means that these 5 ms brought nothing, so the loop goes on until its
        // own time is up.
        const int result = device.readReport(report, 5);
        if (result < 0)
            return std::nullopt;
        if (result == 1)
            return messageOf(report);
    }
    return std::nullopt;
}

// Null unless the backend lists exactly one interface; callers must check the handle before using
// it.
std::unique_ptr<HidDevice> openSpeaker(SimHidBackend& backend)
{
    const auto interfaces = backend.enumerate();
    if (interfaces.size() != 1)
        return nullptr;
    return backend.open(interfaces[0]);
}
} // namespace

TEST(SimHidBackendTest, PresentsOneSpeakerInterfaceThatAnswersOnTheUsbThread)
{
    SimHidBackend backend;
    // The handle is opened, used and destroyed inside this lambda, so once get() returns it is
    // closed again and openHandles() must be back to 0, while opens() still counts it.
    auto usbThread = std::async(std::launch::async,
                                [&]
                                {
                                    auto device = openSpeaker(backend);
                                    EXPECT_TRUE(device);
                                    if (!device)
                                        return std::string();
                                    uint16_t vendor = 0, product = 0;
                                    std::string string4, serial;
                                    EXPECT_TRUE(device->getAttributes(vendor, product));
                                    EXPECT_EQ(0x26A0, vendor);
                                    EXPECT_EQ(0x0101, product);
                                    EXPECT_TRUE(device->getIndexedString(4, string4));
                                    EXPECT_EQ("AP", string4.substr(0, 2));
                                    // Only some string indices exist; a missing one is reported by
                                    // the return value.
                                    EXPECT_FALSE(device->getIndexedString(2, string4));
                                    EXPECT_TRUE(device->getSerialNumber(serial));
                                    EXPECT_FALSE(serial.empty());

                                    EXPECT_TRUE(device->writeReport(reportOf({"/info"}), 200));
                                    const auto answer = readMessage(*device);
                                    return answer ? answer->toText() : std::string("nothing");
                                });
    EXPECT_EQ("/info \"KX12\" \"V1.11\" 2", usbThread.get());
    EXPECT_TRUE(
        backend.waitUntil([](const SimSpeaker& s) { return s.receivedWith("/info").size() == 1; }, 100));
    EXPECT_EQ(0, backend.openHandles());
    EXPECT_EQ(1, backend.opens());
}

TEST(SimHidBackendTest, ARead_WaitsForALateAnswerAndReturnsAtOnceWhenItIsDue)
{
    SimHidBackend backend;
    // The 40 ms leave room for a 5 ms read that must come back empty and a second one that must
    // wait for the answer.
    backend.setLatencyMs(40);
    auto device = openSpeaker(backend);
    ASSERT_TRUE(device);

    const auto start = Clock::now();
    ASSERT_TRUE(device->writeReport(reportOf({"/delay", {3.5f, int32_t(0)}}), 200));
    HidReport report{};
    EXPECT_EQ(0, device->readReport(report, 5)) << "not yet";
    EXPECT_EQ(1, device->readReport(report, 500));
    const auto waited = msSince(start);
    EXPECT_GE(waited, 39);
    // Far below the 500 ms the read was allowed, so it returned because the answer fell due and
    // not because it ran out of time.
    EXPECT_LT(waited, 200);
    EXPECT_EQ("/delay 3.5 0", messageOf(report)->toText());
}

TEST(SimHidBackendTest, WakeCutsAWaitingReadShortAndIsNotLostWhenNoReadWaits)
{
    SimHidBackend backend;
    auto device = openSpeaker(backend);
    ASSERT_TRUE(device);

    std::atomic<bool> reading{false};
    auto read = std::async(std::launch::async,
                           [&]
                           {
                               HidReport report{};
                               // Set just before the read; the 20 ms sleep below then gives that
                               // read time to start waiting. Should the wake still come first, it
                               // is remembered and the result is the same.
                               reading = true;
                               const auto start = Clock::now();
                               const int result = device->readReport(report, 3000);
                               return std::make_pair(result, msSince(start));
                           });
    while (!reading)
        std::this_thread::yield();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    device->wake();
    const auto [result, waited] = read.get();
    EXPECT_EQ(0, result);
    EXPECT_LT(waited, 1000);

    // Two wakes with no read waiting leave one behind: the next read returns early, and the one
    // after it runs its full 30 ms.
    device->wake();
    device->wake();
    HidReport report{};
    const auto start = Clock::now();
    EXPECT_EQ(0, device->readReport(report, 2000));
    EXPECT_LT(msSince(start), 500) << "a wake before the read";
    EXPECT_EQ(0, device->readReport(report, 30)) << "several wakes count as one";
    EXPECT_GE(msSince(start), 25);
}

TEST(SimHidBackendTest, PullingTheSpeakerOutFailsItsHandlesForGood)
{
    SimHidBackend backend;
    auto device = openSpeaker(backend);
    ASSERT_TRUE(device);

    auto read = std::async(std::launch::async,
                           [&]
                           {
                               HidReport report{};
                               return device->readReport(report, 3000);
                           });
    // Gives the read time to block, so that the unplugging has to interrupt it rather than be
    // found at its start.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const auto start = Clock::now();
    backend.setPresent(false);
    EXPECT_EQ(-1, read.get());
    EXPECT_LT(msSince(start), 1000);

    EXPECT_FALSE(device->writeReport(reportOf({"/info"}), 200));
    EXPECT_TRUE(backend.enumerate().empty());
    // Opening by a known identity must fail as well, not just the listing.
    EXPECT_FALSE(backend.open({"sim:speaker", 0x26A0, 0x0101}));

    backend.setPresent(true);
    HidReport report{};
    // Plugging in again revives the speaker but not this handle; a host has to open a new one.
    EXPECT_EQ(-1, device->readReport(report, 5)) << "the old handle stays dead";
    auto again = openSpeaker(backend);
    ASSERT_TRUE(again);
    EXPECT_TRUE(again->writeReport(reportOf({"/info"}), 200));
    EXPECT_TRUE(readMessage(*again));

    again->close();
    EXPECT_EQ(-1, again->readReport(report, 5));
    again->wake(); // still allowed after close
}

TEST(SimHidBackendTest, ControlsFromTheTestThreadReachAReadInProgress)
{
    SimHidBackend backend;
    auto device = openSpeaker(backend);
    ASSERT_TRUE(device);

    std::atomic<bool> done{false};
    // Only the reading thread touches this until join(), so it needs no lock.
    std::vector<std::string> seen;
    std::thread usb(
        [&]
        {
            // The USB thread's loop: write what is asked for, read in 5 ms steps.
            ASSERT_TRUE(device->writeReport(reportOf({"/online"}), 200));
            ASSERT_TRUE(device->writeReport(reportOf({"/meter", {10.0f}}), 200));
            HidReport report{};
            while (!done)
                if (device->readReport(report, 5) == 1)
                    if (auto m = messageOf(report); m && m->address != "/meter")
                        seen.push_back(m->toText());
        });
    ASSERT_TRUE(
        backend.waitUntil([](const SimSpeaker& s) { return !s.receivedWith("/meter").empty(); }, 1000));
    backend.sendAlert("Overheat");
    backend.sendUnsolicited({"/gain", {-6.0f}});
    // A gain change on the speaker itself is reported without being asked for, hence the expected
    // "/gain -20".
    backend.withSpeaker([](SimSpeaker& s) { s.setAnalogGain(-20.0f); });
    // Streaming goes on meanwhile; wait for a few meters to have gone by.
    EXPECT_TRUE(backend.waitUntil([](const SimSpeaker& s) { return s.meterMessagesLeft() < 55; }, 2000));
    done = true;
    // The join must come before the comparison, as the thread may still be appending to the list.
    usb.join();
    EXPECT_EQ((std::vector<std::string>{"/alert \"Overheat\"", "/gain -6", "/gain -20"}), seen);
}

TEST(SimHidBackendTest, OpeningAgainStartsTheLinkAfresh)
{
    SimHidBackend backend;
    {
        auto device = openSpeaker(backend);
        ASSERT_TRUE(device);
        // Leaves an online link, a running meter stream and an unread alert behind when the handle
        // closes at the end of this block.
        device->writeReport(reportOf({"/online"}), 200);
        device->writeReport(reportOf({"/meter", {10.0f}}), 200);
        backend.sendAlert("left over");
    }
    auto device = openSpeaker(backend);
    ASSERT_TRUE(device);
    HidReport report{};
    // Meters come about 50 ms apart, so a stream that survived the new open would show up at least
    // twice within 120 ms.
    EXPECT_EQ(0, device->readReport(report, 120)) << "nothing from before the open";
    EXPECT_FALSE(backend.withSpeaker([](SimSpeaker& s) { return s.isOnline(); }));
}

//==============================================================================
namespace
{
/** Collects what the transport posts to the message thread. */
struct Collector : juce::MessageListener
{
    void handleMessage(const juce::Message& message) override
    {
        // JUCE calls this on the message thread, which the test pumps itself, so the list needs no
        // lock. Undecodable data is kept under a marker address so that a test can prove none came
        // through.
        if (const auto* m = dynamic_cast<const MyMessage*>(&message))
        {
            auto decoded =
                SimMessage::decode(static_cast<const uint8_t*>(m->data.getData()), m->data.getSize());
            received.push_back(decoded ? *decoded : SimMessage{"<undecodable>"});
        }
    }
    size_t count(const std::string& address) const
    {
        return size_t(std::count_if(received.begin(), received.end(),
                                    [&](const SimMessage& m) { return m.address == address; }));
    }
    std::vector<SimMessage> received;
};
} // namespace

TEST(SimHidBackendTest, TheEditorsTransportFindsTheSpeakerAndTalksToIt)
{
    SimHidBackend backend;
    backend.setLatencyMs(2);
    Collector collector;
    // Declared after the collector and the backend, so it is destroyed before either of the
    // objects it uses.
    UsbConnection connection(collector, 0x13467925, backend);

    // Found, opened and greeted with "/info" without being asked.
    ASSERT_TRUE(testing_support::pumpUntil([&] { return collector.count("/info") == 1; }, 3000));
    EXPECT_EQ("/info \"KX12\" \"V1.11\" 2", collector.received.front().toText());

    // One round trip through the outgoing slot is answered within a few ms of latency.
    const auto request = SimMessage{"/delay", {12.5f, int32_t(180)}}.encode();
    const auto start = Clock::now();
    ASSERT_TRUE(connection.tryQueueReport(request.data(), int(request.size())));
    ASSERT_TRUE(testing_support::pumpUntil([&] { return collector.count("/delay") == 1; }, 2000));
    EXPECT_LT(msSince(start), 50);

    // Malformed reports never reach the message thread; the good one after them does.
    for (auto kind : {SimSpeaker::Malformed::lengthTooLong, SimSpeaker::Malformed::lengthZero,
                      SimSpeaker::Malformed::lengthNotMultiple, SimSpeaker::Malformed::noSlash,
                      SimSpeaker::Malformed::bundle})
        backend.sendMalformed(kind);
    backend.sendAlert("Overheat");
    ASSERT_TRUE(testing_support::pumpUntil([&] { return collector.count("/alert") == 1; }, 2000));
    EXPECT_EQ(0u, collector.count("<undecodable>"));
    // One "/info", one "/delay" and one "/alert"; a malformed report that slipped through would
    // raise the count.
    EXPECT_EQ(3u, collector.received.size());

    // Pulled out: the transport notices nothing by itself, and nothing more reaches the speaker.
    backend.setPresent(false);
    // The result is not checked, since the transport may still accept the report. What counts is
    // that the speaker's tally of "/delay" stays at the one from before.
    connection.tryQueueReport(request.data(), int(request.size()));
    EXPECT_FALSE(
        backend.waitUntil([](const SimSpeaker& s) { return s.receivedWith("/delay").size() > 1; }, 100));
}
