#include "device/UsbConnection.h"
#include "device/MyMessage.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using testing_support::pumpUntil;

namespace
{
constexpr int kTag = 0x13467925;

/** One scripted HID interface of the fake backend. */
struct FakeInterface
{
    uint16_t listedVendor = UsbConnection::kVendorId; ///< ids shown by enumerate (0, 0: unknown)
    uint16_t listedProduct = UsbConnection::kProductId;
    uint16_t vendor = UsbConnection::kVendorId; ///< ids read after opening
    uint16_t product = UsbConnection::kProductId;
    std::string kind = "APK";
    bool kindReadable = true;
    bool opens = true;
    bool attributesReadable = true;
};

FakeInterface listedUnknown(FakeInterface i)
{
    i.listedVendor = i.listedProduct = 0;
    return i;
}

/** A backend whose interfaces, inbound reports and write failures the test
    scripts, and which records what the connection does with them. All state
    sits under one lock; the devices it hands out refer back to it. */
class FakeBackend final : public HidBackend
{
public:
    struct Written
    {
        int interfaceIndex;
        std::string payload; ///< the payload bytes, from byte 2 on, N of them
    };

    std::vector<HidInterfaceInfo> enumerate() override
    {
        const std::lock_guard<std::mutex> g(lock);
        ++enumerations;
        probeTimes.push_back(std::chrono::steady_clock::now());
        changed.notify_all();
        std::vector<HidInterfaceInfo> list;
        for (size_t i = 0; i < interfaces.size(); ++i)
            list.push_back({std::to_string(i), interfaces[i].listedVendor, interfaces[i].listedProduct});
        return list;
    }

    std::unique_ptr<HidDevice> open(const HidInterfaceInfo& info) override
    {
        const std::lock_guard<std::mutex> g(lock);
        const int index = std::stoi(info.path);
        if (index >= (int) interfaces.size())
            return nullptr;
        openedIndices.push_back(index);
        if (!interfaces[(size_t) index].opens)
            return nullptr;
        ++openDevices;
        return std::make_unique<Device>(*this, index);
    }

    std::string openFailureHint(const HidInterfaceInfo&) const override { return hint; }

    // Test side ---------------------------------------------------------------

    void setInterfaces(std::vector<FakeInterface> list)
    {
        const std::lock_guard<std::mutex> g(lock);
        interfaces = std::move(list);
    }

    void pushReport(const HidReport& report)
    {
        const std::lock_guard<std::mutex> g(lock);
        inbound.push_back(report);
        changed.notify_all();
    }

    /** Waits (without the message loop) until `condition` holds under the lock. */
    template <typename Condition> bool waitFor(Condition condition, int timeoutMs = 3000)
    {
        std::unique_lock<std::mutex> g(lock);
        return changed.wait_for(g, std::chrono::milliseconds(timeoutMs), condition);
    }

    std::mutex lock;
    std::condition_variable changed;
    std::vector<FakeInterface> interfaces;
    std::deque<HidReport> inbound;
    std::vector<Written> written;
    std::vector<int> openedIndices;
    std::vector<std::chrono::steady_clock::time_point> probeTimes;
    int enumerations = 0;
    int openDevices = 0;
    int serialReads = 0;
    int writeAttempts = 0;
    int writeFailuresLeft = 0;
    int wokenReads = 0;
    int failedReads = 0;
    bool readsFail = false;          ///< the device was unplugged
    bool readsIgnoreTimeout = false; ///< a read ends only when woken or closed
    bool ignoreWakes = false;
    bool holdWrites = false; ///< writes wait until this is cleared
    bool readWaiting = false;
    std::string hint;             ///< what a failed open tells the user ("" nothing)
    bool holdSerialReads = false; ///< opening a device stops at its serial number until cleared
    bool serialReadWaiting = false;

private:
    class Device final : public HidDevice
    {
    public:
        Device(FakeBackend& owner, int interfaceIndex) : backend(owner), index(interfaceIndex) {}
        ~Device() override { close(); }

        bool getAttributes(uint16_t& vendor, uint16_t& product) override
        {
            const std::lock_guard<std::mutex> g(backend.lock);
            const auto* i = present();
            if (i == nullptr)
                return false;
            vendor = i->vendor;
            product = i->product;
            return i->attributesReadable;
        }

        bool getIndexedString(int stringIndex, std::string& out) override
        {
            const std::lock_guard<std::mutex> g(backend.lock);
            const auto* i = present();
            if (i == nullptr)
                return false;
            out = i->kind;
            return stringIndex == 4 && i->kindReadable;
        }

        bool getSerialNumber(std::string& out) override
        {
            std::unique_lock<std::mutex> g(backend.lock);
            backend.serialReadWaiting = backend.holdSerialReads;
            backend.changed.notify_all();
            backend.changed.wait(g, [&] { return !backend.holdSerialReads; });
            backend.serialReadWaiting = false;
            ++backend.serialReads;
            out = "SN" + std::to_string(index);
            return true;
        }

        int readReport(HidReport& report, int timeoutMs) override
        {
            std::unique_lock<std::mutex> g(backend.lock);
            if (closed || backend.readsFail)
            {
                ++backend.failedReads;
                backend.changed.notify_all();
                return -1;
            }
            backend.readWaiting = true;
            backend.changed.notify_all();
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
            while (!(woken || closed || !backend.inbound.empty()))
            {
                if (backend.readsIgnoreTimeout)
                    backend.changed.wait(g);
                else if (backend.changed.wait_until(g, deadline) == std::cv_status::timeout)
                    break;
            }
            backend.readWaiting = false;

            if (!backend.inbound.empty())
            {
                report = backend.inbound.front();
                backend.inbound.pop_front();
                backend.changed.notify_all();
                return 1;
            }
            if (woken)
                ++backend.wokenReads;
            woken = false;
            backend.changed.notify_all();
            return 0;
        }

        bool writeReport(const HidReport& report, int) override
        {
            std::unique_lock<std::mutex> g(backend.lock);
            backend.changed.wait(g, [&] { return !backend.holdWrites; });
            ++backend.writeAttempts;
            backend.changed.notify_all();
            if (closed || backend.writeFailuresLeft > 0)
            {
                --backend.writeFailuresLeft;
                return false;
            }
            backend.written.push_back({index, std::string((const char*) report.data() + 2, report[1])});
            backend.changed.notify_all();
            return true;
        }

        void wake() override
        {
            const std::lock_guard<std::mutex> g(backend.lock);
            if (!backend.ignoreWakes)
                woken = true;
            backend.changed.notify_all();
        }

        void close() override
        {
            const std::lock_guard<std::mutex> g(backend.lock);
            if (!closed)
                --backend.openDevices;
            closed = true;
            backend.changed.notify_all();
        }

    private:
        /** The scripted interface, or null once the test has unplugged it
            (a real device that is gone fails its calls). Call under the lock. */
        const FakeInterface* present() const
        {
            return index < (int) backend.interfaces.size() ? &backend.interfaces[(size_t) index] : nullptr;
        }

        FakeBackend& backend;
        const int index;
        bool woken = false;
        bool closed = false;
    };
};

/** Collects the MyMessages posted to it, on the message thread. */
struct Receiver final : juce::MessageListener
{
    void handleMessage(const juce::Message& message) override
    {
        if (auto* my = dynamic_cast<const MyMessage*>(&message))
        {
            tags.push_back(my->tag);
            payloads.emplace_back((const char*) my->data.getData(), my->data.getSize());
        }
    }
    std::vector<int> tags;
    std::vector<std::string> payloads;
};

const std::string kInfoPayload("/info\0\0\0,\0\0\0", 12);

/** A report image with payload length `length` whose payload starts with
    `first` and is filled with a pattern. */
HidReport reportOf(int length, char first, char fill = 'a')
{
    HidReport report{};
    report[1] = (uint8_t) length;
    for (int i = 2; i < 64; ++i)
        report[(size_t) i] = (uint8_t) (fill + (i % 20));
    report[2] = (uint8_t) first;
    return report;
}

std::string payloadOf(const HidReport& report)
{
    return std::string((const char*) report.data() + 2, report[1]);
}

class UsbConnectionTest : public ::testing::Test
{
protected:
    /** Starts the connection on one speaker and waits for its "/info".
        With `untimedReads` a read ends only when woken, closed or fed. */
    void openOnSpeaker(bool untimedReads = false)
    {
        backend.setInterfaces({FakeInterface{}});
        backend.readsIgnoreTimeout = untimedReads;
        connection = std::make_unique<UsbConnection>(receiver, kTag, backend);
        ASSERT_TRUE(backend.waitFor([&] { return backend.written.size() == 1; }));
        ASSERT_TRUE(connection->isDeviceOpen());
    }

    /** Waits until the USB thread has read every pushed report and handed it
        over: it waits in its next read (a report taken but not yet handed
        over would reach the receiver after a drain the test counts). */
    bool allHandedOver(int timeoutMs = 3000)
    {
        return backend.waitFor([&] { return backend.inbound.empty() && backend.readWaiting; }, timeoutMs);
    }

    size_t writtenCount()
    {
        const std::lock_guard<std::mutex> g(backend.lock);
        return backend.written.size();
    }

    FakeBackend backend;
    Receiver receiver;
    std::unique_ptr<UsbConnection> connection;
};
} // namespace

TEST_F(UsbConnectionTest, SearchesEvery200msUntilASpeakerAppearsThenSaysInfoOnce)
{
    connection = std::make_unique<UsbConnection>(receiver, kTag, backend);
    ASSERT_TRUE(backend.waitFor([&] { return backend.enumerations >= 3; }));
    EXPECT_FALSE(connection->isDeviceOpen());
    EXPECT_TRUE(connection->isReconnectRequested());
    EXPECT_FALSE(connection->tryQueueReport("/x\0\0", 4)) << "no slot without a device";

    backend.setInterfaces({FakeInterface{}});
    ASSERT_TRUE(backend.waitFor([&] { return backend.written.size() == 1; }));
    EXPECT_TRUE(connection->isDeviceOpen());
    EXPECT_FALSE(connection->isReconnectRequested());

    const std::lock_guard<std::mutex> g(backend.lock);
    EXPECT_EQ(backend.written[0].payload, kInfoPayload);
    EXPECT_EQ(backend.serialReads, 1);
    for (size_t i = 1; i < 3; ++i)
        EXPECT_GE(backend.probeTimes[i] - backend.probeTimes[i - 1], std::chrono::milliseconds(180));
}

TEST_F(UsbConnectionTest, FindsTheSpeakerByIdsAndIndexedString)
{
    const FakeInterface speaker;
    FakeInterface otherKind = speaker;
    otherKind.kind = "XPK";
    FakeInterface lowerCase = speaker;
    lowerCase.kind = "apk";
    FakeInterface shortKind = speaker;
    shortKind.kind = "A";
    FakeInterface unreadableKind = speaker;
    unreadableKind.kindReadable = false;
    FakeInterface otherVendor = speaker;
    otherVendor.listedVendor = otherVendor.vendor = 0x1234;
    FakeInterface otherProductOnOpen = listedUnknown(speaker);
    otherProductOnOpen.product = 0x0102;
    FakeInterface notOpening = speaker;
    notOpening.opens = false;
    FakeInterface noAttributes = listedUnknown(speaker);
    noAttributes.attributesReadable = false;
    FakeInterface exactlyAP = speaker;
    exactlyAP.kind = "AP";

    struct Case
    {
        const char* name;
        std::vector<FakeInterface> interfaces;
        int speakerIndex;             ///< -1: none is the speaker
        std::vector<int> neverOpened; ///< interfaces passed over without opening
    };
    const Case cases[] = {
        {"second interface of the same ids with another string passed over", {otherKind, speaker}, 1, {}},
        {"string compared by case", {lowerCase, speaker}, 1, {}},
        {"string shorter than two characters", {shortKind, speaker}, 1, {}},
        {"unreadable string", {unreadableKind, speaker}, 1, {}},
        {"listed with other ids: not even opened", {otherVendor, speaker}, 1, {0}},
        {"ids known only after opening", {otherProductOnOpen, listedUnknown(speaker)}, 1, {}},
        {"an interface that cannot be opened", {notOpening, speaker}, 1, {}},
        {"exactly \"AP\"", {exactlyAP}, 0, {}},
        {"unreadable attributes end the search", {noAttributes, speaker}, -1, {1}},
        {"no speaker among them", {otherKind, lowerCase}, -1, {}},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        FakeBackend fake;
        fake.setInterfaces(c.interfaces);
        Receiver sink;
        UsbConnection usb(sink, kTag, fake);

        if (c.speakerIndex >= 0)
        {
            ASSERT_TRUE(fake.waitFor([&] { return fake.written.size() == 1; }));
            EXPECT_TRUE(usb.isDeviceOpen());
            const std::lock_guard<std::mutex> g(fake.lock);
            EXPECT_EQ(fake.written[0].interfaceIndex, c.speakerIndex);
            EXPECT_EQ(fake.written[0].payload, kInfoPayload);
            EXPECT_EQ(fake.openDevices, 1) << "every other interface is closed again";
        }
        else
        {
            // A probe may be between opening and closing an interface when the
            // count is reached: wait for it to finish rather than sample mid-probe.
            ASSERT_TRUE(fake.waitFor([&] { return fake.enumerations >= 2 && fake.openDevices == 0; }));
            EXPECT_FALSE(usb.isDeviceOpen());
            const std::lock_guard<std::mutex> g(fake.lock);
            EXPECT_TRUE(fake.written.empty());
            EXPECT_EQ(fake.openDevices, 0);
        }

        const std::lock_guard<std::mutex> g(fake.lock);
        for (int index : c.neverOpened)
            EXPECT_EQ(std::count(fake.openedIndices.begin(), fake.openedIndices.end(), index), 0)
                << "interface " << index;
    }
}

TEST_F(UsbConnectionTest, ParkedSpeakerIsProbedCalmlyAndHearsNoInfoUntilReconnectRequested)
{
    openOnSpeaker();

    connection->dropDevice();
    EXPECT_FALSE(connection->isDeviceOpen());
    int probesBefore = 0;
    {
        const std::lock_guard<std::mutex> g(backend.lock);
        probesBefore = backend.enumerations;
    }
    ASSERT_TRUE(backend.waitFor(
        [&] { return backend.enumerations >= probesBefore + 3 && backend.openDevices == 0; }));
    {
        const std::lock_guard<std::mutex> g(backend.lock);
        EXPECT_EQ(backend.written.size(), 1u) << "no second \"/info\" while parked";
        EXPECT_EQ(backend.openDevices, 0) << "the parked speaker is closed after each probe";
        const auto n = backend.probeTimes.size();
        EXPECT_GE(backend.probeTimes[n - 1] - backend.probeTimes[n - 2], std::chrono::milliseconds(180))
            << "parked probing must not spin";
    }
    EXPECT_FALSE(connection->isDeviceOpen());
    EXPECT_FALSE(connection->isReconnectRequested());
    EXPECT_FALSE(connection->tryQueueReport("/x\0\0", 4));

    connection->requestReconnect();
    ASSERT_TRUE(backend.waitFor([&] { return backend.written.size() == 2; }));
    EXPECT_TRUE(connection->isDeviceOpen());
    const std::lock_guard<std::mutex> g(backend.lock);
    EXPECT_EQ(backend.written[1].payload, kInfoPayload);
}

TEST_F(UsbConnectionTest, ReconnectWhileOpenReopensAndSaysInfoAgain)
{
    openOnSpeaker();
    connection->requestReconnect();
    ASSERT_TRUE(backend.waitFor([&] { return backend.written.size() == 2; }));
    const std::lock_guard<std::mutex> g(backend.lock);
    EXPECT_EQ(backend.written[1].payload, kInfoPayload);
    EXPECT_EQ(backend.openDevices, 1);
}

TEST_F(UsbConnectionTest, ParkedSpeakerThatGoesAwayIsSearchedForAgain)
{
    openOnSpeaker();
    connection->dropDevice();
    backend.setInterfaces({});
    ASSERT_TRUE(pumpUntil([&] { return connection->isReconnectRequested(); }));

    backend.setInterfaces({FakeInterface{}});
    ASSERT_TRUE(backend.waitFor([&] { return backend.written.size() == 2; }));
    EXPECT_TRUE(connection->isDeviceOpen());
}

TEST_F(UsbConnectionTest, ForwardsOnlyWellFormedReportsToTheMessageThread)
{
    openOnSpeaker();

    struct Case
    {
        int length;
        char first;
        bool forwarded;
    };
    const Case cases[] = {
        {60, '/', true},  {62, '/', false}, // 62 is not a multiple of 4
        {4, '/', true},   {0, '/', false},   {6, '/', false},
        {63, '/', false}, {255, '/', false}, {8, '#', false}, // a bundle
        {12, 'i', false}, {16, '/', true},
    };

    std::vector<std::string> expected;
    char fill = 'a';
    for (const auto& c : cases)
    {
        const auto report = reportOf(c.length, c.first, fill++);
        backend.pushReport(report);
        if (c.forwarded)
            expected.push_back(payloadOf(report));
    }

    // The last row is forwarded: once as many payloads as expected have come,
    // every row has been handled, and a wrongly forwarded one shows as a mismatch.
    ASSERT_TRUE(pumpUntil([&] { return receiver.payloads.size() >= expected.size(); }));
    EXPECT_EQ(receiver.payloads, expected);
    for (int tag : receiver.tags)
        EXPECT_EQ(tag, kTag);
}

/** A report image carrying `payload` (at most 62 bytes). */
HidReport reportWith(const std::string& payload)
{
    HidReport report{};
    report[1] = (uint8_t) payload.size();
    std::memcpy(report.data() + 2, payload.data(), payload.size());
    return report;
}

/** A meter payload ("/meter" with three floats, or "/q24meter" of `bank` with
    eight) whose first level has the bits of `n`. */
std::string meterPayload(uint32_t n, int bank = -1)
{
    std::string level(4, '\0');
    std::memcpy(level.data(), &n, 4);
    if (bank < 0)
        return std::string("/meter\0\0,fff\0\0\0\0", 16) + level + std::string(8, '\0');
    return std::string("/q24meter\0\0\0,iffffffff\0\0", 24) + std::string(3, '\0') + (char) bank + level +
           std::string(28, '\0');
}

// A speaker flooding the editor while the message thread is busy: the meters
// arrive with their latest levels (one per meter, a bank of the network
// meters each), every other report in its order as far as the inbox holds,
// and nothing piles up behind.
TEST_F(UsbConnectionTest, AFloodWaitsCoalescedAndBounded)
{
    openOnSpeaker();
    const std::string gain("/gain\0\0\0,f\0\0\0\0\0\0", 16);
    const int floodLength = 20000;
    for (int i = 1; i <= floodLength; ++i)
    {
        backend.pushReport(reportWith(meterPayload((uint32_t) i)));
        backend.pushReport(reportWith(meterPayload((uint32_t) i, i % 2)));
        if (i % 5000 == 0)
            backend.pushReport(reportWith(gain));
    }
    // Not a single message is handled while the USB thread reads the flood.
    ASSERT_TRUE(allHandedOver(20000));
    ASSERT_TRUE(
        pumpUntil([&] { return std::count(receiver.payloads.begin(), receiver.payloads.end(), gain) == 4; }));
    EXPECT_EQ(receiver.payloads.size(), 4u + 3u) << "the gains and the three meters, once each";
    EXPECT_EQ(std::count(receiver.payloads.begin(), receiver.payloads.end(), meterPayload(floodLength)), 1);
    EXPECT_EQ(std::count(receiver.payloads.begin(), receiver.payloads.end(), meterPayload(floodLength, 0)),
              1);
    EXPECT_EQ(
        std::count(receiver.payloads.begin(), receiver.payloads.end(), meterPayload(floodLength - 1, 1)), 1);

    // Reports that are not meters are kept up to the inbox's bound, the rest dropped.
    receiver.payloads.clear();
    for (int i = 0; i < 2 * UsbConnection::kInboxLimit; ++i)
        backend.pushReport(reportOf(16, '/', (char) ('a' + i % 20)));
    ASSERT_TRUE(allHandedOver(20000));
    ASSERT_TRUE(pumpUntil([&] { return receiver.payloads.size() >= (size_t) UsbConnection::kInboxLimit; }));
    testing_support::dispatchPending();
    EXPECT_EQ(receiver.payloads.size(), (size_t) UsbConnection::kInboxLimit);
}

// A cable wiggle while the message thread is busy: the levels of the speaker
// back come after the notice that it was lost, never in place of the levels
// from before that still wait.
TEST_F(UsbConnectionTest, LevelsOfASpeakerBackComeAfterItsLoss)
{
    openOnSpeaker();
    backend.pushReport(reportWith(meterPayload(1)));
    ASSERT_TRUE(allHandedOver());
    {
        const std::lock_guard<std::mutex> g(backend.lock);
        backend.readsFail = true;
    }
    ASSERT_TRUE(backend.waitFor([&] { return backend.failedReads > 0; }));
    {
        const std::lock_guard<std::mutex> g(backend.lock);
        backend.readsFail = false;
    }
    ASSERT_TRUE(backend.waitFor([&] { return backend.written.size() == 2; })) << "asked again once back";
    backend.pushReport(reportWith(meterPayload(2)));
    ASSERT_TRUE(allHandedOver());

    ASSERT_TRUE(pumpUntil([&] { return receiver.tags.size() >= 3; }));
    EXPECT_EQ(receiver.tags, (std::vector<int>{kTag, UsbConnection::deviceLostTag, kTag}));
    EXPECT_EQ(receiver.payloads, (std::vector<std::string>{meterPayload(1), "", meterPayload(2)}));
}

TEST_F(UsbConnectionTest, OutgoingSlotHoldsOneReportAndWakesThePendingRead)
{
    openOnSpeaker(true); // only a wake gets the write going
    ASSERT_TRUE(backend.waitFor([&] { return backend.readWaiting; }));
    {
        const std::lock_guard<std::mutex> g(backend.lock);
        backend.holdWrites = true;
    }

    const std::string first("/delay\0\0,fi\0\0\0\0\0\0\0\0\0", 20);
    ASSERT_TRUE(connection->tryQueueReport(first.data(), (int) first.size()));
    ASSERT_TRUE(backend.waitFor([&] { return backend.wokenReads == 1; }));
    EXPECT_FALSE(connection->tryQueueReport("/x\0\0,\0\0\0", 8)) << "the slot is taken until written";

    {
        const std::lock_guard<std::mutex> g(backend.lock);
        backend.holdWrites = false;
        backend.changed.notify_all();
    }
    ASSERT_TRUE(backend.waitFor([&] { return backend.written.size() == 2; }));
    ASSERT_TRUE(pumpUntil([&] { return connection->tryQueueReport("/y\0\0,\0\0\0", 8); }));
    ASSERT_TRUE(backend.waitFor([&] { return backend.written.size() == 3; }));

    const std::lock_guard<std::mutex> g(backend.lock);
    EXPECT_EQ(backend.written[1].payload, first);
    EXPECT_EQ(backend.written[2].payload, std::string("/y\0\0,\0\0\0", 8));
}

TEST_F(UsbConnectionTest, AProducerThatFoundTheSlotBusyHearsWhenItFrees)
{
    backend.setInterfaces({FakeInterface{}});
    std::atomic<int> freed{0};
    connection = std::make_unique<UsbConnection>(receiver, kTag, backend, [&] { ++freed; });
    ASSERT_TRUE(backend.waitFor([&] { return backend.written.size() == 1 && backend.readWaiting; }));
    {
        const std::lock_guard<std::mutex> g(backend.lock);
        backend.holdWrites = true;
    }
    ASSERT_TRUE(connection->tryQueueReport("/a\0\0,\0\0\0", 8));
    EXPECT_FALSE(connection->tryQueueReport("/b\0\0,\0\0\0", 8));
    {
        const std::lock_guard<std::mutex> g(backend.lock);
        backend.holdWrites = false;
        backend.changed.notify_all();
    }
    ASSERT_TRUE(pumpUntil([&] { return freed == 1; }));
    ASSERT_TRUE(connection->tryQueueReport("/b\0\0,\0\0\0", 8));
    ASSERT_TRUE(backend.waitFor([&] { return backend.written.size() == 3; }));
    pumpUntil([&] { return freed > 1; }, 50);
    EXPECT_EQ(freed, 1) << "only a producer that was turned away is told";
}

TEST_F(UsbConnectionTest, OversizePayloadsAreReleasedUnwritten)
{
    openOnSpeaker();
    char big[64];
    std::memset(big, 'z', sizeof(big));
    big[0] = '/';

    for (int length : {63, 64, 200})
    {
        SCOPED_TRACE(length);
        ASSERT_TRUE(pumpUntil([&] { return connection->tryQueueReport(big, length); }));
    }
    EXPECT_FALSE(connection->tryQueueReport(big, -1));
    ASSERT_TRUE(pumpUntil([&] { return connection->tryQueueReport(big, 62); }));
    ASSERT_TRUE(backend.waitFor([&] { return backend.written.size() == 2; }));

    const std::lock_guard<std::mutex> g(backend.lock);
    EXPECT_EQ(backend.written[1].payload, std::string(big, 62));
    EXPECT_EQ(backend.writeAttempts, 2);
}

TEST_F(UsbConnectionTest, WritesAreTriedFiveTimesThenDropped)
{
    openOnSpeaker();

    struct Case
    {
        int failures;
        int attempts;
        bool delivered;
    };
    for (const Case c : {Case{1, 2, true}, Case{4, 5, true}, Case{5, 5, false}, Case{9, 5, false}})
    {
        SCOPED_TRACE(c.failures);
        size_t before = 0;
        int attemptsBefore = 0;
        {
            const std::lock_guard<std::mutex> g(backend.lock);
            backend.writeFailuresLeft = c.failures;
            before = backend.written.size();
            attemptsBefore = backend.writeAttempts;
        }
        ASSERT_TRUE(pumpUntil([&] { return connection->tryQueueReport("/x\0\0,\0\0\0", 8); }));
        ASSERT_TRUE(backend.waitFor([&] { return backend.writeAttempts >= attemptsBefore + c.attempts; }));
        {
            const std::lock_guard<std::mutex> g(backend.lock);
            backend.writeFailuresLeft = 0;
        }
        // The slot comes free once the thread is done with the report.
        ASSERT_TRUE(pumpUntil([&] { return connection->tryQueueReport("/y\0\0,\0\0\0", 8); }));
        ASSERT_TRUE(backend.waitFor([&] { return backend.written.size() > before + (c.delivered ? 1 : 0); }));

        const std::lock_guard<std::mutex> g(backend.lock);
        EXPECT_EQ(backend.writeAttempts, attemptsBefore + c.attempts + 1);
        EXPECT_EQ(backend.written.size(), before + (c.delivered ? 2 : 1));
        EXPECT_EQ(backend.written.back().payload, std::string("/y\0\0,\0\0\0", 8));
    }
}

TEST_F(UsbConnectionTest, ReportClaimedForADroppedDeviceNeverReachesTheNextOne)
{
    // The thread sits in a read that neither times out nor wakes, so the claim
    // and the reconnection both land before it looks at the slot again.
    backend.ignoreWakes = true;
    openOnSpeaker(true);
    ASSERT_TRUE(backend.waitFor([&] { return backend.readWaiting; }));
    ASSERT_TRUE(connection->tryQueueReport("/stale\0\0,\0\0\0", 12));
    connection->requestReconnect();
    {
        const std::lock_guard<std::mutex> g(backend.lock);
        backend.ignoreWakes = false;
        backend.readsIgnoreTimeout = false;
        backend.changed.notify_all();
    }
    ASSERT_TRUE(backend.waitFor([&] { return backend.written.size() >= 2; }));
    // A kept report would go out before the first read on the new device.
    ASSERT_TRUE(backend.waitFor([&] { return backend.readWaiting; }));

    const std::lock_guard<std::mutex> g(backend.lock);
    for (const auto& w : backend.written)
        EXPECT_EQ(w.payload, kInfoPayload);
}

TEST_F(UsbConnectionTest, UnpluggedSpeakerIsDroppedSearchedForAndAskedAgainWhenBack)
{
    openOnSpeaker();
    int probesBefore = 0;
    {
        const std::lock_guard<std::mutex> g(backend.lock);
        backend.readsFail = true; // pulled out: every read fails for good
        backend.interfaces.clear();
        probesBefore = backend.enumerations;
    }
    // Closed, said so once, and searched for at the calm pace of a search.
    ASSERT_TRUE(backend.waitFor([&] { return backend.openDevices == 0; }));
    ASSERT_TRUE(pumpUntil([&] { return !receiver.tags.empty(); }));
    EXPECT_EQ(receiver.tags, std::vector<int>{UsbConnection::deviceLostTag});
    EXPECT_EQ(receiver.payloads, std::vector<std::string>{""});
    EXPECT_FALSE(connection->isDeviceOpen());
    EXPECT_TRUE(connection->isReconnectRequested());
    EXPECT_FALSE(connection->tryQueueReport("/x\0\0", 4));
    ASSERT_TRUE(backend.waitFor([&] { return backend.enumerations >= probesBefore + 3; }));
    {
        const std::lock_guard<std::mutex> g(backend.lock);
        const auto n = backend.probeTimes.size();
        EXPECT_GE(backend.probeTimes[n - 1] - backend.probeTimes[n - 2], std::chrono::milliseconds(180));
        EXPECT_LE(backend.failedReads, 2) << "a failed device is not read again";
        backend.readsFail = false;
        backend.interfaces = {FakeInterface{}};
    }

    ASSERT_TRUE(backend.waitFor([&] { return backend.written.size() == 2; }));
    EXPECT_TRUE(connection->isDeviceOpen());
    const std::lock_guard<std::mutex> g(backend.lock);
    EXPECT_EQ(backend.written[1].payload, kInfoPayload);
    EXPECT_EQ(receiver.tags.size(), 1u);
}

// A cable wiggle: the reads fail once and the speaker is there again at once.
// The transport searches again by itself; once the link drops it (as it does
// when it was online), the speaker back hears nothing until a reconnect.
TEST_F(UsbConnectionTest, ASpeakerBackAtOnceHearsNothingOnceDropped)
{
    openOnSpeaker();
    {
        const std::lock_guard<std::mutex> g(backend.lock);
        backend.readsFail = true;
    }
    ASSERT_TRUE(backend.waitFor([&] { return backend.failedReads > 0; }));
    {
        const std::lock_guard<std::mutex> g(backend.lock);
        backend.readsFail = false;
    }
    ASSERT_TRUE(pumpUntil([&] { return !receiver.tags.empty(); }));
    EXPECT_EQ(receiver.tags, std::vector<int>{UsbConnection::deviceLostTag});

    connection->dropDevice();
    size_t saidBefore = 0;
    int probesBefore = 0;
    {
        const std::lock_guard<std::mutex> g(backend.lock);
        saidBefore = backend.written.size();
        probesBefore = backend.enumerations;
    }
    ASSERT_TRUE(backend.waitFor([&] { return backend.enumerations >= probesBefore + 3; }));
    EXPECT_EQ(writtenCount(), saidBefore) << "the parked speaker was spoken to";
    EXPECT_FALSE(connection->isDeviceOpen());
    EXPECT_FALSE(connection->isReconnectRequested());

    connection->requestReconnect();
    ASSERT_TRUE(backend.waitFor([&] { return backend.written.size() == saidBefore + 1; }));
    const std::lock_guard<std::mutex> g(backend.lock);
    EXPECT_EQ(backend.written.back().payload, kInfoPayload);
}

// A speaker listed but not openable (no permission) is reported once, with
// what the backend says to do; one that a backend cannot explain, or an
// interface of another device, is not.
TEST_F(UsbConnectionTest, ASpeakerThatCannotBeOpenedIsReportedOnce)
{
    struct Case
    {
        const char* what;
        FakeInterface interface;
        std::string hint;
        bool reported;
    };
    FakeInterface closed;
    closed.opens = false;
    FakeInterface otherDevice = closed;
    otherDevice.listedVendor = 0x1234;
    for (const auto& c :
         {Case{"a speaker", closed, "Install the rule.", true}, Case{"no hint", closed, "", false},
          Case{"ids not listed", listedUnknown(closed), "Install the rule.", false},
          Case{"another device", otherDevice, "Install the rule.", false}})
    {
        SCOPED_TRACE(c.what);
        backend.hint = c.hint;
        backend.setInterfaces({c.interface});
        receiver.tags.clear();
        receiver.payloads.clear();
        int probesBefore = 0;
        {
            const std::lock_guard<std::mutex> g(backend.lock);
            probesBefore = backend.enumerations;
        }
        connection = std::make_unique<UsbConnection>(receiver, kTag, backend);
        ASSERT_TRUE(backend.waitFor([&] { return backend.enumerations >= probesBefore + 3; }));
        testing_support::dispatchPending();
        if (c.reported)
        {
            ASSERT_EQ(receiver.tags, std::vector<int>{UsbConnection::notOpenableTag});
            EXPECT_EQ(receiver.payloads[0],
                      "A speaker was found (0) but could not be opened. Install the rule.");
        }
        else
            EXPECT_TRUE(receiver.tags.empty());
        EXPECT_FALSE(connection->isDeviceOpen());
        connection.reset();
    }
}

TEST_F(UsbConnectionTest, RequestsWhileADeviceIsBeingOpenedAreNotLost)
{
    // The USB thread stops in the middle of opening the speaker (at its serial
    // number); what another thread asks for meanwhile must decide the outcome.
    struct Case
    {
        const char* name;
        std::vector<void (UsbConnection::*)()> requests;
        bool open; ///< open and asked "/info" once, else parked without a word
    };
    const Case cases[] = {
        {"drop", {&UsbConnection::dropDevice}, false},
        {"reconnect", {&UsbConnection::requestReconnect}, true},
        {"drop, then reconnect", {&UsbConnection::dropDevice, &UsbConnection::requestReconnect}, true},
        {"reconnect, then drop", {&UsbConnection::requestReconnect, &UsbConnection::dropDevice}, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        FakeBackend fake;
        fake.setInterfaces({FakeInterface{}});
        fake.holdSerialReads = true;
        Receiver sink;
        UsbConnection usb(sink, kTag, fake);
        ASSERT_TRUE(fake.waitFor([&] { return fake.serialReadWaiting; }));
        for (auto r : c.requests)
            (usb.*r)();
        int probes = 0;
        {
            const std::lock_guard<std::mutex> g(fake.lock);
            fake.holdSerialReads = false;
            fake.changed.notify_all();
            probes = fake.enumerations;
        }
        // Settled: reading the open speaker, or two more probes of the parked one.
        if (c.open)
        {
            ASSERT_TRUE(fake.waitFor([&] { return fake.written.size() == 1 && fake.readWaiting; }));
        }
        else
        {
            ASSERT_TRUE(
                fake.waitFor([&] { return fake.enumerations >= probes + 2 && fake.openDevices == 0; }));
        }
        EXPECT_EQ(usb.isDeviceOpen(), c.open);
        EXPECT_EQ(usb.isReconnectRequested(), false);
        const std::lock_guard<std::mutex> g(fake.lock);
        EXPECT_EQ(fake.written.size(), c.open ? 1u : 0u);
        if (c.open) // a parked speaker is opened for a moment by every probe
        {
            EXPECT_EQ(fake.openDevices, 1);
        }
    }
}

TEST_F(UsbConnectionTest, RequestsFromOtherThreadsRacingTheTransitionsEndInTheLastOnesState)
{
    // Drops and reconnect requests from two threads while the speaker comes
    // and goes; afterwards the last request decides, whatever the interleaving.
    openOnSpeaker();
    std::atomic<bool> stop{false};
    std::thread plugger(
        [&]
        {
            for (int i = 0; !stop.load(); ++i)
            {
                {
                    const std::lock_guard<std::mutex> g(backend.lock);
                    backend.readsFail = i % 2 == 1;
                    backend.interfaces = backend.readsFail ? std::vector<FakeInterface>{}
                                                           : std::vector<FakeInterface>{FakeInterface{}};
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(3));
            }
        });
    std::vector<std::thread> requesters;
    for (int t = 0; t < 2; ++t)
        requesters.emplace_back(
            [&, t]
            {
                for (int i = 0; i < 300; ++i)
                {
                    if ((i + t) % 3 == 0)
                        connection->dropDevice();
                    else
                        connection->requestReconnect();
                    connection->tryQueueReport("/x\0\0,\0\0\0", 8);
                    std::this_thread::sleep_for(std::chrono::microseconds(300));
                }
            });
    for (auto& r : requesters)
        r.join();
    stop = true;
    plugger.join();
    {
        const std::lock_guard<std::mutex> g(backend.lock);
        backend.readsFail = false;
        backend.interfaces = {FakeInterface{}};
    }

    connection->dropDevice();
    ASSERT_TRUE(backend.waitFor([&] { return backend.openDevices == 0; }));
    size_t infos = 0;
    {
        const std::lock_guard<std::mutex> g(backend.lock);
        infos = backend.written.size();
    }
    int probes = 0;
    {
        const std::lock_guard<std::mutex> g(backend.lock);
        probes = backend.enumerations;
    }
    ASSERT_TRUE(backend.waitFor([&] { return backend.enumerations >= probes + 2; }));
    EXPECT_FALSE(connection->isDeviceOpen());
    EXPECT_FALSE(connection->isReconnectRequested());
    EXPECT_EQ(writtenCount(), infos) << "a parked speaker hears nothing";

    connection->requestReconnect();
    ASSERT_TRUE(backend.waitFor([&] { return backend.written.size() == infos + 1; }));
    EXPECT_TRUE(connection->isDeviceOpen());
    const std::lock_guard<std::mutex> g(backend.lock);
    EXPECT_EQ(backend.written.back().payload, kInfoPayload);
}

TEST_F(UsbConnectionTest, StoppingWhileAReadIsPendingIsQuick)
{
    openOnSpeaker(true); // the read ends only when the connection wakes it
    ASSERT_TRUE(backend.waitFor([&] { return backend.readWaiting; }));

    const auto start = std::chrono::steady_clock::now();
    connection.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1000));
    const std::lock_guard<std::mutex> g(backend.lock);
    EXPECT_EQ(backend.openDevices, 0) << "the device is closed on destruction";
}

TEST_F(UsbConnectionTest, StoppingWhileSearchingIsQuick)
{
    connection = std::make_unique<UsbConnection>(receiver, kTag, backend);
    ASSERT_TRUE(backend.waitFor([&] { return backend.enumerations >= 1; }));
    const auto start = std::chrono::steady_clock::now();
    connection.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(150));
}
