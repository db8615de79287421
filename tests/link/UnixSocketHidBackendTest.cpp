/*
 * Plays the speaker program over a local SOCK_SEQPACKET socket and checks what the editor's socket
 * backend makes of it. A SpeakerSocket listens at a fresh path, the backend connects to it, the
 * speaker sends a descriptor packet, and only then does open() yield a device that exchanges
 * 64-byte reports. Opening and answering have to overlap, so openWithDescriptor() runs open() on a
 * second thread. One test drives a whole UsbConnection through the same socket, and the last ones
 * cover the backend factory and the hidapi backend.
 */
#include "device/UnixSocketHidBackend.h"
#include "device/HidBackendFactory.h"
#include "device/MyMessage.h"
#include "device/UsbConnection.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

#if defined(__unix__) || defined(__APPLE__)

#include <chrono>
#include <cstring>
#include <future>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using testing_support::pumpUntil;
using Bytes = std::string;
using Clock = std::chrono::steady_clock;

namespace
{
// Builds the first packet a speaker sends: six magic bytes, both ids low byte first, then two
// NUL-terminated strings. Vendor 0x26A0 goes out as A0 26; with "APK" and "SER-0042" the packet is
// 6 + 4 + 4 + 9 = 23 bytes.
Bytes descriptorOf(uint16_t vendor, uint16_t product, const Bytes& kind, const Bytes& serial)
{
    Bytes packet = "KVHID1";
    packet += (char) (vendor & 0xff);
    packet += (char) (vendor >> 8);
    packet += (char) (product & 0xff);
    packet += (char) (product >> 8);
    packet += kind + '\0' + serial + '\0';
    return packet;
}

const Bytes kSpeakerDescriptor = descriptorOf(0x26A0, 0x0101, "APK", "SER-0042");

// Byte 0 stays zero, byte 1 holds the payload length and the payload starts at byte 2, so at most
// 62 bytes fit into the 64. The rest is zero, which lets tests compare whole reports.
HidReport reportOf(const Bytes& payload)
{
    HidReport report{};
    report[1] = (uint8_t) payload.size();
    std::memcpy(report.data() + 2, payload.data(), payload.size());
    return report;
}

/** The speaker program's end: a listening SOCK_SEQPACKET socket at a fresh path. */
class SpeakerSocket
{
public:
    // With `listening` false the socket is bound but never listens: the path exists, yet
    // connecting to it is refused.
    explicit SpeakerSocket(bool listening = true)
    {
        static int counter = 0;
        // Process id plus counter keeps paths apart between parallel test runs and between sockets
        // of one run. The path must stay short enough for sun_path.
        path = "/tmp/kvhid-test-" + std::to_string(getpid()) + "-" + std::to_string(++counter);
        // bind() fails on a path that already exists, such as one left by a killed run with the
        // same process id.
        unlink(path.c_str());
        listenFd = socket(AF_UNIX, SOCK_SEQPACKET, 0);
        sockaddr_un address = {};
        address.sun_family = AF_UNIX;
        std::strcpy(address.sun_path, path.c_str());
        EXPECT_EQ(bind(listenFd, (const sockaddr*) &address, sizeof(address)), 0);
        if (listening)
        {
            EXPECT_EQ(listen(listenFd, 4), 0);
        }
    }

    ~SpeakerSocket()
    {
        closePeer();
        close(listenFd);
        // Closing a bound Unix socket leaves its file behind, so it is removed separately.
        unlink(path.c_str());
    }

    /** Accepts the next connection; false when none comes in time. */
    bool accept(int timeoutMs = 3000)
    {
        pollfd fd = {listenFd, POLLIN, 0};
        if (poll(&fd, 1, timeoutMs) <= 0)
            return false;
        // The former peer is dropped only once a new connection is waiting; after a timeout it
        // stays usable.
        closePeer();
        peerFd = ::accept(listenFd, nullptr, nullptr);
        return peerFd >= 0;
    }

    void send(const Bytes& packet)
    {
        // One send is one packet on SOCK_SEQPACKET, so the packet's length reaches the backend
        // exactly as given here.
        ASSERT_EQ(::send(peerFd, packet.data(), packet.size(), 0), (ssize_t) packet.size());
    }
    void send(const HidReport& report) { send(Bytes((const char*) report.data(), report.size())); }

    /** The next packet from the editor; "closed" when the connection ended,
        "timeout" when nothing came. */
    Bytes receive(int timeoutMs = 3000)
    {
        pollfd fd = {peerFd, POLLIN, 0};
        if (poll(&fd, 1, timeoutMs) <= 0)
            return "timeout";
        // Larger than a report, so a packet that is too long shows up as a mismatch instead of
        // being cut to a matching 64 bytes.
        char buffer[256];
        const auto got = recv(peerFd, buffer, sizeof(buffer), 0);
        return got <= 0 ? Bytes("closed") : Bytes(buffer, (size_t) got);
    }

    /** Ends the stream towards the editor but keeps listening to it. */
    void shutDownSending() { ASSERT_EQ(::shutdown(peerFd, SHUT_WR), 0); }

    void closePeer()
    {
        if (peerFd >= 0)
            close(peerFd);
        // Marks the descriptor as gone, so a second call or the destructor doesn't close a number
        // that may since have been reused.
        peerFd = -1;
    }

    std::string path;

private:
    int listenFd = -1;
    int peerFd = -1;
};

/** Opens the backend's one interface while the speaker end answers with `descriptor`. */
std::unique_ptr<HidDevice> openWithDescriptor(SpeakerSocket& speaker, HidBackend& backend,
                                              const Bytes& descriptor)
{
    const auto interfaces = backend.enumerate();
    EXPECT_EQ(interfaces.size(), 1u);
    // open() waits for the descriptor, which is sent only after accept(); on one thread it would
    // time out first. The captured references stay valid because get() waits for the thread before
    // returning.
    auto opening = std::async(std::launch::async, [&] { return backend.open(interfaces.at(0)); });
    EXPECT_TRUE(speaker.accept());
    speaker.send(descriptor);
    return opening.get();
}

struct Receiver final : juce::MessageListener
{
    void handleMessage(const juce::Message& message) override
    {
        // Copies the bytes out, since the message is destroyed after it has been handled.
        if (auto* my = dynamic_cast<const MyMessage*>(&message))
            payloads.emplace_back((const char*) my->data.getData(), my->data.getSize());
    }
    std::vector<Bytes> payloads;
};
} // namespace

TEST(UnixSocketHidBackend, ReadsTheDescriptor)
{
    struct Case
    {
        const char* name;
        Bytes descriptor;
        bool opens;
        uint16_t vendor, product;
        Bytes kind, serial;
    };
    // The rejected rows cut the 23-byte descriptor at telling places: 22 bytes lose the last NUL,
    // 10 end after the ids, 8 end after the vendor. UTF-8 strings must come through byte for byte.
    const Case cases[] = {
        {"speaker", kSpeakerDescriptor, true, 0x26A0, 0x0101, "APK", "SER-0042"},
        {"other ids, empty strings", descriptorOf(0x1234, 0xBEEF, "", ""), true, 0x1234, 0xBEEF, "", ""},
        {"UTF-8 strings", descriptorOf(0x26A0, 0x0101, "AP\xc3\xa9", "\xe2\x82\xac"), true, 0x26A0, 0x0101,
         "AP\xc3\xa9", "\xe2\x82\xac"},
        {"wrong magic", "KVHID2" + kSpeakerDescriptor.substr(6), false, 0, 0, "", ""},
        {"serial not terminated", kSpeakerDescriptor.substr(0, kSpeakerDescriptor.size() - 1), false, 0, 0,
         "", ""},
        {"no strings", kSpeakerDescriptor.substr(0, 10), false, 0, 0, "", ""},
        {"truncated ids", kSpeakerDescriptor.substr(0, 8), false, 0, 0, "", ""},
        {"a report instead", Bytes(64, '\0'), false, 0, 0, "", ""},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        SpeakerSocket speaker;
        UnixSocketHidBackend backend(speaker.path);
        auto device = openWithDescriptor(speaker, backend, c.descriptor);
        ASSERT_EQ(device != nullptr, c.opens);
        if (!c.opens)
            continue;

        uint16_t vendor = 0, product = 0;
        std::string kind, serial, other;
        ASSERT_TRUE(device->getAttributes(vendor, product));
        EXPECT_EQ(vendor, c.vendor);
        EXPECT_EQ(product, c.product);
        ASSERT_TRUE(device->getIndexedString(4, kind));
        EXPECT_EQ(kind, c.kind);
        ASSERT_TRUE(device->getSerialNumber(serial));
        EXPECT_EQ(serial, c.serial);
        // Only index 4, the kind, is expected to be readable; another index must fail rather than
        // return some other string.
        EXPECT_FALSE(device->getIndexedString(1, other));

        device->close();
        EXPECT_FALSE(device->getAttributes(vendor, product));
    }
}

TEST(UnixSocketHidBackend, NoDeviceWhenRefusedOrSilent)
{
    {
        SCOPED_TRACE("nothing at the path");
        UnixSocketHidBackend backend("/tmp/kvhid-test-no-such-socket");
        // enumerate() lists an entry even with nothing at the path (at(0) would throw otherwise),
        // so the failure must come from open().
        EXPECT_EQ(backend.open(backend.enumerate().at(0)), nullptr);
    }
    {
        SCOPED_TRACE("socket not listening");
        SpeakerSocket speaker(false);
        UnixSocketHidBackend backend(speaker.path);
        const auto start = Clock::now();
        EXPECT_EQ(backend.open(backend.enumerate().at(0)), nullptr);
        // Less than the 200 ms wait for a descriptor, so this holds only if a refusal ends open()
        // without that wait.
        EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(150));
    }
    {
        SCOPED_TRACE("no descriptor within 200 ms");
        SpeakerSocket speaker;
        UnixSocketHidBackend backend(speaker.path);
        const auto start = Clock::now();
        // The kernel completes the connection through the listen backlog without an accept(), so
        // open() gets as far as waiting for the descriptor.
        EXPECT_EQ(backend.open(backend.enumerate().at(0)), nullptr);
        const auto waited = Clock::now() - start;
        EXPECT_GE(waited, std::chrono::milliseconds(190));
        EXPECT_LT(waited, std::chrono::milliseconds(1000));
    }
}

TEST(UnixSocketHidBackend, ExchangesReportsAndDropsOtherSizes)
{
    SpeakerSocket speaker;
    UnixSocketHidBackend backend(speaker.path);
    auto device = openWithDescriptor(speaker, backend, kSpeakerDescriptor);
    ASSERT_NE(device, nullptr);

    // The explicit length is needed because the literal contains NULs: 8 bytes of address, 4 of
    // type tag and 4 of value make 16.
    const auto report = reportOf(Bytes("/gain\0\0\0,f\0\0\x3f\x80\0\0", 16));
    speaker.send(Bytes(10, 'x'));
    speaker.send(Bytes(65, 'y'));
    speaker.send(Bytes(63, 'z'));
    // recv() returns 0 for an empty packet just as it does for an ended stream; the device must
    // skip it and stay open.
    speaker.send(Bytes());
    speaker.send(report);

    HidReport got{};
    // Packets keep their order, so a single read returning the report shows that the four before
    // it were skipped within that call. The result is 1 for a report, 0 for none in time or a
    // wake, -1 once the device is gone.
    ASSERT_EQ(device->readReport(got, 2000), 1);
    EXPECT_EQ(got, report);
    EXPECT_EQ(device->readReport(got, 20), 0) << "nothing more to read";

    const auto out = reportOf(Bytes("/info\0\0\0,\0\0\0", 12));
    ASSERT_TRUE(device->writeReport(out, 200));
    EXPECT_EQ(speaker.receive(), Bytes((const char*) out.data(), out.size()));
}

TEST(UnixSocketHidBackend, WakeCutsTheNextReadShortOnce)
{
    SpeakerSocket speaker;
    UnixSocketHidBackend backend(speaker.path);
    auto device = openWithDescriptor(speaker, backend, kSpeakerDescriptor);
    ASSERT_NE(device, nullptr);

    HidReport got{};
    // No read is pending yet, so the wake has to be remembered until the next one starts.
    device->wake();
    device->wake();
    auto start = Clock::now();
    EXPECT_EQ(device->readReport(got, 5000), 0);
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(1000));

    start = Clock::now();
    EXPECT_EQ(device->readReport(got, 50), 0);
    // The first read used up both wakes, so this one runs its full 50 ms, with 5 ms allowed for
    // timer slack.
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(45)) << "two wakes count as one";

    // Wakes from another thread end a read that waits far longer.
    auto reading = std::async(std::launch::async,
                              [&]
                              {
                                  HidReport report{};
                                  return device->readReport(report, 10000);
                              });
    while (reading.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready)
        device->wake();
    EXPECT_EQ(reading.get(), 0);

    // The loop above may leave one more wake pending; after close the read must still return -1,
    // not the 0 of a wake.
    device->close();
    device->wake(); // harmless after close
    EXPECT_EQ(device->readReport(got, 10), -1);
}

// Hanging up, or only ending what it sends, is the speaker going away: the
// reads end at once (no read that spins on the ended stream) and so do writes.
TEST(UnixSocketHidBackend, PeerEndingTheStreamRemovesTheDevice)
{
    const auto last = reportOf(Bytes("/lock\0\0\0,i\0\0\0\0\0\0", 16));
    struct Case
    {
        const char* name;
        bool reportFirst;
        void (SpeakerSocket::*end)();
    };
    for (const auto& c :
         {Case{"hangs up", true, &SpeakerSocket::closePeer},
          Case{"shuts its sending side", true, &SpeakerSocket::shutDownSending},
          Case{"shuts it right after the descriptor", false, &SpeakerSocket::shutDownSending}})
    {
        SCOPED_TRACE(c.name);
        SpeakerSocket speaker;
        UnixSocketHidBackend backend(speaker.path);
        auto device = openWithDescriptor(speaker, backend, kSpeakerDescriptor);
        ASSERT_NE(device, nullptr);

        if (c.reportFirst)
            speaker.send(last);
        (speaker.*c.end)();

        HidReport got{};
        if (c.reportFirst)
        {
            ASSERT_EQ(device->readReport(got, 2000), 1) << "what was sent before the end still arrives";
            EXPECT_EQ(got, last);
        }
        const auto start = Clock::now();
        // Must be -1, not the 0 of a timeout, and must come well before the 200 ms are over.
        EXPECT_EQ(device->readReport(got, 200), -1);
        EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(150));
        // After only a shutdown of its sending side the peer can still receive, so the refusal
        // can't rely on send() failing.
        EXPECT_FALSE(device->writeReport(last, 200));
    }
}

TEST(UnixSocketHidBackend, CarriesTheConnectionEndToEnd)
{
    SpeakerSocket speaker;
    auto backend = createHidBackend("unix:" + speaker.path);
    ASSERT_NE(backend, nullptr);
    Receiver receiver;
    // Searching starts on construction, with no further call. Being declared last, the connection
    // is destroyed before the receiver, backend and socket it uses.
    UsbConnection connection(receiver, 0x13467925, *backend);

    // An interface that is not the speaker is closed again and the search goes on.
    ASSERT_TRUE(speaker.accept());
    speaker.send(descriptorOf(0x26A0, 0x0101, "XX", "1"));
    // An "/info" written to the wrong interface would be received here first, so "closed" also
    // shows that nothing was said to it.
    EXPECT_EQ(speaker.receive(), "closed");

    ASSERT_TRUE(speaker.accept());
    speaker.send(kSpeakerDescriptor);
    const auto info = reportOf(Bytes("/info\0\0\0,\0\0\0", 12));
    EXPECT_EQ(speaker.receive(), Bytes((const char*) info.data(), info.size()));
    ASSERT_TRUE(pumpUntil([&] { return connection.isDeviceOpen(); }));

    const Bytes answer("/info\0\0\0,ssi\0\0\0\0K1\0\0V1.11\0\0\0\0\0\0\x02", 32);
    speaker.send(reportOf(answer));
    ASSERT_TRUE(pumpUntil([&] { return receiver.payloads.size() == 1; }));
    EXPECT_EQ(receiver.payloads[0], answer);

    const Bytes online("/online\0,\0\0\0", 12);
    ASSERT_TRUE(connection.tryQueueReport(online.data(), (int) online.size()));
    // The temporary report lives until the end of the full expression, long enough for its bytes
    // to be copied.
    EXPECT_EQ(speaker.receive(), Bytes((const char*) reportOf(online).data(), 64));

    // A speaker that only stops sending is gone as if unplugged: the loss is
    // told (a notice without data) and the speaker is searched for again.
    speaker.shutDownSending();
    // The loss is noticed on another thread and told through the message loop, so both effects are
    // awaited together.
    ASSERT_TRUE(pumpUntil([&] { return !connection.isDeviceOpen() && receiver.payloads.size() == 2; }));
    EXPECT_EQ(receiver.payloads[1], Bytes());
    EXPECT_TRUE(speaker.accept());
}

// An empty name is valid and yields a backend, while "unix:" needs a path after it. The path need
// not exist yet, since nothing connects at this point.
TEST(HidBackendFactory, KnowsItsBackends)
{
    EXPECT_NE(createHidBackend(""), nullptr);
    EXPECT_NE(createHidBackend("hidapi"), nullptr);
    EXPECT_NE(createHidBackend("unix:/tmp/x"), nullptr);
    EXPECT_EQ(createHidBackend("unix:"), nullptr);
    EXPECT_EQ(createHidBackend("serial:/dev/ttyS0"), nullptr);
}

namespace
{
int threadCount()
{
    // Linux keeps one directory per thread of the process here.
    return juce::File("/proc/self/task").getNumberOfChildFiles(juce::File::findDirectories);
}
} // namespace

// Making the backend, as a start of the editor does, leaves the USB library
// alone: it starts (with its own thread) when the link first searches.
TEST(HidapiBackend, StartsTheUsbLibraryAtTheFirstSearch)
{
    const int before = threadCount();
    // A count of 0 would mean the directory could not be read, and the comparison below would then
    // prove nothing.
    ASSERT_GT(before, 0);
    auto backend = createHidBackend("hidapi");
    EXPECT_EQ(threadCount(), before);
    EXPECT_TRUE(backend->enumerate().empty());
}

// Holds only on a machine with no speaker attached.
TEST(HidapiBackend, FindsNoSpeakerWhereNoneIsPlugged)
{
    auto backend = createHidBackend("hidapi");
    EXPECT_TRUE(backend->enumerate().empty());
    EXPECT_EQ(backend->open({"/no/such/device", 0x26A0, 0x0101}), nullptr);
}

#endif
