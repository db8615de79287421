/*
 * Presents a program at the other end of a Unix-domain socket as a HID device. Opening connects,
 * waits for one descriptor packet, parses it and hands the socket to a device object, which
 * answers id and string queries from that parsed copy and moves reports as whole packets.
 * Descriptors are non-blocking, so waiting happens in poll() against a deadline, and a pipe polled
 * beside the socket lets another thread end a read early. Once the peer is found gone, a flag
 * keeps later reads and writes failing. On platforms without these sockets, the second half lists
 * nothing and opens nothing.
 */
#include "device/UnixSocketHidBackend.h"

#include <utility>

#if defined(__unix__) || defined(__APPLE__)

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#ifndef MSG_NOSIGNAL
#define MSG_NOSIGNAL 0 // SO_NOSIGPIPE is set on the socket instead
#endif

namespace
{
using Clock = std::chrono::steady_clock;

constexpr char kMagic[] = {'K', 'V', 'H', 'I', 'D', '1'};

struct Descriptor
{
    uint16_t vendorId = 0;
    uint16_t productId = 0;
    std::string indexedString4;
    std::string serialNumber;
};

bool parseDescriptor(const uint8_t* packet, size_t size, Descriptor& out)
{
    // Six magic bytes and two 2-byte ids put the first string at offset 10. With both terminators,
    // the shortest packet that passes is 12 bytes.
    constexpr size_t idsEnd = sizeof(kMagic) + 4;
    if (size < idsEnd || std::memcmp(packet, kMagic, sizeof(kMagic)) != 0)
        return false;

    // Low byte first: A0 26 in the packet gives 0x26A0.
    out.vendorId = (uint16_t) (packet[6] | (packet[7] << 8));
    out.productId = (uint16_t) (packet[8] | (packet[9] << 8));

    // Both strings must end inside the packet.
    const auto* end = packet + size;
    const auto* first = packet + idsEnd;
    const auto* firstEnd = static_cast<const uint8_t*>(std::memchr(first, 0, (size_t) (end - first)));
    if (firstEnd == nullptr)
        return false;
    const auto* second = firstEnd + 1;
    // If the first terminator was the packet's last byte, the search length is 0 and the packet is
    // refused here. Bytes after the second terminator are ignored.
    const auto* secondEnd = static_cast<const uint8_t*>(std::memchr(second, 0, (size_t) (end - second)));
    if (secondEnd == nullptr)
        return false;

    out.indexedString4.assign(reinterpret_cast<const char*>(first), (size_t) (firstEnd - first));
    out.serialNumber.assign(reinterpret_cast<const char*>(second), (size_t) (secondEnd - second));
    return true;
}

void setDescriptorFlags(int fd)
{
    // Close-on-exec keeps child processes from inheriting the descriptor and holding the
    // connection open. Non-blocking mode leaves the deadlines to pollUntil() and lets drainWakes()
    // stop at an empty pipe.
    fcntl(fd, F_SETFD, fcntl(fd, F_GETFD) | FD_CLOEXEC);
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
}

// Where poll() can tell that the peer shut only its sending side, an empty
// packet can be told from the end of the stream; elsewhere the two look the
// same and an empty read counts as the end.
#ifdef POLLRDHUP
constexpr short kPeerDone = POLLRDHUP;
#else
constexpr short kPeerDone = 0;
#endif

int millisecondsUntil(Clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    // A passed deadline must become 0, because poll() takes a negative timeout as "wait forever".
    // Fractions are cut off, so 0.9 ms left also polls without waiting.
    return left > 0 ? (int) left : 0;
}

/** poll() that resumes after signals until its deadline. */
int pollUntil(pollfd* fds, nfds_t count, Clock::time_point deadline)
{
    for (;;)
    {
        // The remaining time is worked out anew on each pass, so repeated signals can't stretch
        // the wait.
        const int ready = poll(fds, count, millisecondsUntil(deadline));
        if (ready >= 0 || errno != EINTR)
            return ready;
    }
}

class UnixSocketHidDevice final : public HidDevice
{
public:
    UnixSocketHidDevice(int connectedSocket, Descriptor descriptorRead)
        : socketFd(connectedSocket), descriptor(std::move(descriptorRead))
    {
        // Without a pipe the device still works: poll() skips negative descriptors, canWake()
        // reports false, and a read then ends only by data, failure or its timeout.
        if (pipe(wakePipe) == 0)
        {
            setDescriptorFlags(wakePipe[0]);
            setDescriptorFlags(wakePipe[1]);
        }
        else
        {
            wakePipe[0] = wakePipe[1] = -1;
        }
    }

    ~UnixSocketHidDevice() override
    {
        close();
        // The pipe outlives close() and goes only here, so a wake() between close() and
        // destruction still writes to a descriptor this object owns.
        for (int fd : wakePipe)
            if (fd >= 0)
                ::close(fd);
    }

    bool getAttributes(uint16_t& vendorId, uint16_t& productId) override
    {
        if (socketFd < 0)
            return false;
        vendorId = descriptor.vendorId;
        productId = descriptor.productId;
        return true;
    }

    bool getIndexedString(int index, std::string& out) override
    {
        if (socketFd < 0 || index != 4)
            return false;
        out = descriptor.indexedString4;
        return true;
    }

    bool getSerialNumber(std::string& out) override
    {
        if (socketFd < 0)
            return false;
        out = descriptor.serialNumber;
        return true;
    }

    int readReport(HidReport& report, int timeoutMs) override
    {
        if (socketFd < 0 || removed)
            return -1;

        const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
        for (;;)
        {
            pollfd fds[2] = {{socketFd, POLLIN | kPeerDone, 0}, {wakePipe[0], POLLIN, 0}};
            const int ready = pollUntil(fds, 2, deadline);
            if (ready < 0)
                return -1;
            if (ready == 0)
                return 0;

            // The socket is looked at before the pipe, so a waiting report wins over a wake. The
            // wake byte stays in the pipe and ends a later read.
            if (fds[0].revents != 0)
            {
                const int result = receive(report, fds[0].revents);
                if (result != 0)
                    return result;
                // A packet of the wrong size: keep waiting, but a stream of
                // them must not hold back the writes beyond the read's time.
                if (Clock::now() >= deadline)
                    return 0;
                continue;
            }
            if (fds[1].revents != 0)
            {
                // Empties the pipe, so several wakes before this point end one read rather than
                // one each. The caller sees 0, the same as for a timeout.
                drainWakes();
                return 0;
            }
        }
    }

    bool writeReport(const HidReport& report, int timeoutMs) override
    {
        if (socketFd < 0 || removed)
            return false;

        const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
        for (;;)
        {
            // Sends first and polls only when the socket can't take the packet. MSG_NOSIGNAL makes
            // a vanished peer an error return instead of a SIGPIPE that would end the process.
            const auto sent = send(socketFd, report.data(), report.size(), MSG_NOSIGNAL);
            if (sent == (ssize_t) report.size())
                return true;
            // A packet goes out whole or not at all, so a differing count is treated like a hard
            // error and marks the device removed.
            if (sent >= 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR))
            {
                removed = true;
                return false;
            }

            pollfd fd = {socketFd, POLLOUT, 0};
            // Running out of time leaves `removed` unset, so the caller may try the same report
            // again.
            if (pollUntil(&fd, 1, deadline) <= 0)
                return false;
        }
    }

    bool canWake() const override { return wakePipe[0] >= 0; }

    void wake() override
    {
        // The write end is non-blocking, so this returns at once whatever the reader is doing.
        const char signal = 1;
        // A full pipe already holds a wake; nothing more to do then.
        if (::write(wakePipe[1], &signal, 1) < 0)
        {
        }
    }

    void close() override
    {
        if (socketFd >= 0)
            ::close(socketFd);
        // Makes a second call harmless; the destructor calls close() again after an explicit one.
        socketFd = -1;
    }

private:
    /** 1: a report, 0: nothing usable (dropped or nothing there), -1: removed. */
    int receive(HidReport& report, short events)
    {
        // The spare byte exposes oversize packets: one of 65 bytes is read as 65, not cut to a
        // valid-looking 64.
        uint8_t buffer[sizeof(HidReport) + 1];
        iovec part = {buffer, sizeof(buffer)};
        msghdr message = {};
        message.msg_iov = &part;
        message.msg_iovlen = 1;

        const auto got = recvmsg(socketFd, &message, 0);
        if (got < 0)
        {
            if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)
                return 0;
            removed = true;
            return -1;
        }
        // A zero-length read is the end of the connection once the peer has
        // hung up or shut its sending side; before that it is an empty packet,
        // dropped like any other size.
        if (got == 0 && (kPeerDone == 0 || (events & (POLLHUP | POLLERR | kPeerDone)) != 0))
        {
            removed = true;
            return -1;
        }
        if (got != (ssize_t) sizeof(HidReport) || (message.msg_flags & MSG_TRUNC) != 0)
            return 0;

        std::memcpy(report.data(), buffer, sizeof(HidReport));
        return 1;
    }

    void drainWakes()
    {
        char sink[16];
        while (::read(wakePipe[0], sink, sizeof(sink)) > 0)
        {
        }
    }

    int socketFd;
    int wakePipe[2] = {-1, -1};
    const Descriptor descriptor;
    bool removed = false;
};
} // namespace

UnixSocketHidBackend::UnixSocketHidBackend(std::string socketPath) : path(std::move(socketPath)) {}

std::vector<HidInterfaceInfo> UnixSocketHidBackend::enumerate()
{
    // The ids are learnt from the descriptor when the interface is opened.
    return {HidInterfaceInfo{path, 0, 0}};
}

std::unique_ptr<HidDevice> UnixSocketHidBackend::open(const HidInterfaceInfo& info)
{
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    // The path must leave room for its terminator, which the zeroed address supplies after the
    // copy.
    if (info.path.empty() || info.path.size() >= sizeof(address.sun_path))
        return nullptr;
    std::memcpy(address.sun_path, info.path.data(), info.path.size());

    const int fd = socket(AF_UNIX, SOCK_SEQPACKET, 0);
    if (fd < 0)
        return nullptr;
    // Set before connect(), so that connecting can't block the calling thread.
    setDescriptorFlags(fd);
#ifdef SO_NOSIGPIPE
    const int on = 1;
    setsockopt(fd, SOL_SOCKET, SO_NOSIGPIPE, &on, sizeof(on));
#endif

    // Until the device object takes over the socket, each failing exit has to close it.
    auto fail = [fd]
    {
        ::close(fd);
        return std::unique_ptr<HidDevice>();
    };

    if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0)
        return fail();

    pollfd readable = {fd, POLLIN, 0};
    const auto deadline = Clock::now() + std::chrono::milliseconds(kDescriptorTimeoutMs);
    if (pollUntil(&readable, 1, deadline) <= 0)
        return fail();

    uint8_t packet[512];
    iovec part = {packet, sizeof(packet)};
    msghdr message = {};
    message.msg_iov = &part;
    message.msg_iovlen = 1;
    const auto got = recvmsg(fd, &message, 0);

    Descriptor descriptor;
    // Refuses a peer that closed without sending (0 bytes), and a descriptor over 512 bytes, which
    // arrives truncated.
    if (got <= 0 || (message.msg_flags & MSG_TRUNC) != 0 ||
        !parseDescriptor(packet, (size_t) got, descriptor))
        return fail();

    // From here the device owns the socket and closes it.
    return std::make_unique<UnixSocketHidDevice>(fd, std::move(descriptor));
}

#else // no Unix-domain sockets here

UnixSocketHidBackend::UnixSocketHidBackend(std::string socketPath) : path(std::move(socketPath)) {}

std::vector<HidInterfaceInfo> UnixSocketHidBackend::enumerate()
{
    return {};
}

std::unique_ptr<HidDevice> UnixSocketHidBackend::open(const HidInterfaceInfo&)
{
    return nullptr;
}

#endif
