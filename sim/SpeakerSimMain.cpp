// korvane-speaker-sim: plays a speaker on a Unix socket, so that the editor
// (korvane-edit --device unix:PATH) can talk to it across processes.
//
// The socket is SOCK_SEQPACKET. On each connection the first packet is the
// descriptor ("KVHID1", vendor id and product id little-endian, then indexed
// string 4 and the serial number, each zero-terminated); after it every packet
// in either direction is one 64-byte report image. Packets of another size are
// dropped. One connection at a time; the next is accepted when the peer closes
// or shuts its sending side down.

#include "model/AppVersion.h"
#include "sim/SimSpeaker.h"

#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{
volatile sig_atomic_t stopRequested = 0;

void requestStop(int)
{
    stopRequested = 1;
}

struct Options
{
    std::string listenPath;
    SimSpeaker::Settings settings;
    bool log = false;
    bool help = false;
    bool version = false;
    int muteAfter = -1; ///< reports received after which nothing more is sent; -1: never
    int quitAfter = -1; ///< reports received after which the program ends; -1: never
};

/** Reports received over all connections, for --mute-after and --quit-after. */
int receivedReports = 0;

void printUsage(FILE* to)
{
    std::fprintf(
        to, "usage: korvane-speaker-sim --listen PATH [--model N] [--firmware TEXT] [--name TEXT]\n"
            "                           [--serial TEXT] [--latency MS] [--learn-ms MS] [--loud] [--log]\n"
            "                           [--mute-after N] [--quit-after N]\n"
            "       korvane-speaker-sim --help | --version\n"
            "  --listen PATH    Unix socket to serve the speaker on (a stale socket file is replaced)\n"
            "  --model N        model index reported by /info, 0..42 (default 2)\n"
            "  --firmware TEXT  firmware text reported by /info (default V1.11)\n"
            "  --name TEXT      device name, at most 10 bytes are kept (default KX12)\n"
            "  --serial TEXT    USB serial number (default KV0000000001)\n"
            "  --latency MS     delay of every answer (default 0)\n"
            "  --learn-ms MS    length of a feedback learn run (default 34000)\n"
            "  --loud           a loud programme at the input: clip and limit light at its hits\n"
            "  --log            print every message received and sent\n"
            "  --mute-after N   after N reports received, send nothing more (a speaker that hangs)\n"
            "  --quit-after N   after N reports received, end at once (a cable pulled)\n"
            "  --help           show this message\n"
            "  --version        show the program's version\n");
}

bool parseInt(const char* text, int min, int max, int& out)
{
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(text, &end, 10);
    if (errno != 0 || end == text || *end != '\0' || value < min || value > max)
        return false;
    out = int(value);
    return true;
}

bool parseOptions(int argc, char** argv, Options& options)
{
    for (int i = 1; i < argc; ++i)
    {
        const std::string option = argv[i];
        if (option == "--log")
        {
            options.log = true;
            continue;
        }
        if (option == "--loud")
        {
            options.settings.inputBoostDb = SimSpeaker::loudInputDb;
            continue;
        }
        // Either one answers alone, whatever else is on the line.
        if (option == "--help" || option == "-h")
        {
            options.help = true;
            return true;
        }
        if (option == "--version")
        {
            options.version = true;
            return true;
        }
        if (i + 1 >= argc)
        {
            std::fprintf(stderr, "korvane-speaker-sim: %s needs a value\n", option.c_str());
            return false;
        }
        const char* value = argv[++i];
        bool ok = true;
        if (option == "--listen")
            options.listenPath = value;
        else if (option == "--model")
            ok = parseInt(value, 0, 42, options.settings.model);
        else if (option == "--firmware")
            options.settings.firmware = value;
        else if (option == "--name")
            options.settings.name = value;
        else if (option == "--serial")
            options.settings.serialNumber = value;
        else if (option == "--latency")
            ok = parseInt(value, 0, 60000, options.settings.latencyMs);
        else if (option == "--learn-ms")
            ok = parseInt(value, 0, 3600000, options.settings.learnDurationMs);
        else if (option == "--mute-after")
            ok = parseInt(value, 0, 1000000000, options.muteAfter);
        else if (option == "--quit-after")
            ok = parseInt(value, 0, 1000000000, options.quitAfter);
        else
        {
            std::fprintf(stderr, "korvane-speaker-sim: unknown option %s\n", option.c_str());
            return false;
        }
        if (!ok)
        {
            std::fprintf(stderr, "korvane-speaker-sim: bad value for %s: %s\n", option.c_str(), value);
            return false;
        }
    }
    if (options.listenPath.empty())
    {
        std::fprintf(stderr, "korvane-speaker-sim: --listen PATH is required\n");
        return false;
    }
    // "/info" must fit one report whatever name the speaker is given.
    const SimMessage info("/info",
                          {std::string(SimSpeaker::nameLength, 'x'), options.settings.firmware, int32_t(0)});
    if (info.encode().empty())
    {
        std::fprintf(stderr, "korvane-speaker-sim: --firmware is too long for the speaker's /info report\n");
        return false;
    }
    return true;
}

const auto startTime = std::chrono::steady_clock::now();

int64_t nowMs()
{
    return SimSpeaker::clockMs(startTime);
}

std::vector<uint8_t> descriptorOf(const SimSpeaker::Settings& settings)
{
    std::vector<uint8_t> packet{'K', 'V', 'H', 'I', 'D', '1'};
    for (uint16_t id : {SimSpeaker::vendorId, SimSpeaker::productId})
    {
        packet.push_back(uint8_t(id & 0xff));
        packet.push_back(uint8_t(id >> 8));
    }
    for (const auto* text : {&settings.indexedString4, &settings.serialNumber})
    {
        packet.insert(packet.end(), text->begin(), text->end());
        packet.push_back(0);
    }
    return packet;
}

void logReport(const char* direction, const HidReport& report)
{
    const size_t length = report[1];
    const auto message = length <= 62 ? SimMessage::decode(report.data() + 2, length) : std::nullopt;
    if (message)
        std::printf("%s %s\n", direction, message->toText().c_str());
    else
        std::printf("%s (malformed report, length %zu)\n", direction, length);
    std::fflush(stdout);
}

/** The longest wait before the stop flag is looked at again: a SIGINT or
    SIGTERM that lands just before a wait ends the program this much later at
    most. (Blocking the signals outside pselect would close that gap, but
    ThreadSanitizer's deferred handlers then never run.) */
constexpr int kMaxWaitMs = 200;

#ifdef POLLRDHUP
/** A peer that shut its sending side down (a half-close) reads as empty
    packets for ever; Linux tells it apart from one that sent an empty packet. */
constexpr short kPeerDone = POLLHUP | POLLRDHUP;
#else
constexpr short kPeerDone = POLLHUP;
#endif

/** Waits for `fd` to be readable (or closed) for at most `timeoutMs`. Returns
    poll's events for it (0 when the time ran out), or -1 on an error. */
int waitReadable(int fd, int timeoutMs, short events = POLLIN)
{
    pollfd entry{fd, events, 0};
    const int ready = poll(&entry, 1, std::clamp(timeoutMs, 0, kMaxWaitMs));
    return ready < 0 ? -1 : (ready == 0 ? 0 : entry.revents);
}

/** Takes one packet without waiting. Returns its size, also when it was
    longer than `capacity` and cut (`cut` says so; where the system does not
    tell the true size, the size returned is `capacity`), or -1 on an error. */
ssize_t receivePacket(int fd, uint8_t* buffer, size_t capacity, bool& cut)
{
    iovec part{buffer, capacity};
    msghdr header{};
    header.msg_iov = &part;
    header.msg_iovlen = 1;
#ifdef __linux__
    const int flags = MSG_DONTWAIT | MSG_TRUNC; // return the packet's own size
#else
    const int flags = MSG_DONTWAIT;
#endif
    const ssize_t n = recvmsg(fd, &header, flags);
    cut = n >= 0 && (header.msg_flags & MSG_TRUNC) != 0;
    return n;
}

void serve(int connection, SimSpeaker& speaker, const Options& options)
{
    speaker.resetLink();
    const auto descriptor = descriptorOf(options.settings);
    if (send(connection, descriptor.data(), descriptor.size(), 0) != ssize_t(descriptor.size()))
        return;

    uint8_t buffer[256];
    while (!stopRequested)
    {
        const int64_t next = speaker.nextEventMs();
        const int64_t now = nowMs();
        const int timeoutMs =
            next == INT64_MAX ? kMaxWaitMs : int(std::clamp<int64_t>(next - now, 0, kMaxWaitMs));
        const int ready = waitReadable(connection, timeoutMs, POLLIN | kPeerDone);
        if (ready < 0 && errno != EINTR)
            return;
        if (ready > 0)
        {
            bool cut = false;
            const ssize_t n = receivePacket(connection, buffer, sizeof buffer, cut);
            // An empty packet also reads as 0 bytes; only from a peer that hung up
            // or shut its side down is it the end of the connection.
            if (n == 0 && (ready & kPeerDone) != 0)
                return;
            if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
                return;
            if (n == ssize_t(sizeof(HidReport)) && !cut)
            {
                HidReport report;
                std::memcpy(report.data(), buffer, report.size());
                if (options.log)
                    logReport("<-", report);
                speaker.receiveReport(report, SimSpeaker::arrivalMs(startTime));
                ++receivedReports;
                if (receivedReports == options.muteAfter)
                    speaker.setSilent(true);
                if (receivedReports == options.quitAfter)
                {
                    stopRequested = 1;
                    return;
                }
            }
            else if (n >= 0 && options.log)
            {
                if (cut && size_t(n) <= sizeof buffer)
                    std::printf("<- (dropped a packet of more than %zu bytes)\n", sizeof buffer);
                else
                    std::printf("<- (dropped a packet of %zd bytes)\n", n);
            }
        }
        for (const auto& report : speaker.poll(nowMs()))
        {
            if (options.log)
                logReport("->", report);
            // Never block: a host that does not read loses reports, as a full HID input buffer would.
            const ssize_t sent = send(connection, report.data(), report.size(), MSG_DONTWAIT);
            if (sent < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
                return;
        }
    }
}

int listenOn(const std::string& path)
{
    sockaddr_un address{};
    if (path.size() >= sizeof address.sun_path)
    {
        std::fprintf(stderr, "korvane-speaker-sim: socket path too long: %s\n", path.c_str());
        return -1;
    }
    // Replace a socket left by an earlier run, but never another kind of file.
    struct stat info;
    if (lstat(path.c_str(), &info) == 0)
    {
        if (!S_ISSOCK(info.st_mode))
        {
            std::fprintf(stderr, "korvane-speaker-sim: %s exists and is not a socket\n", path.c_str());
            return -1;
        }
        unlink(path.c_str());
    }

    const int fd = socket(AF_UNIX, SOCK_SEQPACKET, 0);
    if (fd < 0)
    {
        std::perror("korvane-speaker-sim: socket");
        return -1;
    }
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    if (bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 || listen(fd, 1) != 0)
    {
        std::fprintf(stderr, "korvane-speaker-sim: cannot listen on %s: %s\n", path.c_str(),
                     std::strerror(errno));
        close(fd);
        return -1;
    }
    return fd;
}
} // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!parseOptions(argc, argv, options))
    {
        printUsage(stderr);
        return 2;
    }
    if (options.help)
    {
        printUsage(stdout);
        return 0;
    }
    if (options.version)
    {
        std::printf("korvane-speaker-sim %s\n", AppVersion::text);
        return 0;
    }

    struct sigaction action
    {
    };
    action.sa_handler = requestStop;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    signal(SIGPIPE, SIG_IGN); // a peer that went away shows as a failed send

    const int listener = listenOn(options.listenPath);
    if (listener < 0)
        return 1;

    // It may run for days: nothing reads what it received, so it keeps none of it.
    options.settings.keepReceived = false;
    SimSpeaker speaker(options.settings);
    std::printf("korvane-speaker-sim: listening on %s (model %d, firmware %s, name %s, serial %s)\n",
                options.listenPath.c_str(), options.settings.model, options.settings.firmware.c_str(),
                options.settings.name.c_str(), options.settings.serialNumber.c_str());
    std::fflush(stdout);

    while (!stopRequested)
    {
        const int ready = waitReadable(listener, kMaxWaitMs);
        if (ready < 0 && errno != EINTR)
        {
            std::perror("korvane-speaker-sim: poll");
            break;
        }
        if (ready <= 0)
            continue;
        const int connection = accept(listener, nullptr, nullptr);
        if (connection < 0)
            continue;
        if (options.log)
            std::printf("connected\n");
        serve(connection, speaker, options);
        close(connection);
        if (options.log)
            std::printf("disconnected\n");
        std::fflush(stdout);
    }

    close(listener);
    unlink(options.listenPath.c_str());
    return 0;
}
