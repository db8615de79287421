/*
 * Runs the speaker simulator as a separate process and talks to it over a Unix seqpacket socket,
 * where each packet stands for one report. SpeakerProgram spawns it, gathers its output from a
 * pipe and ends it with SIGTERM; the fixture supplies a private folder for the socket path. A test
 * has to wait for the "listening" line before it connects, and takes the descriptor packet that
 * greets a connection before any answer. The last test puts the editor's transport on the same
 * socket in place of hand-made packets. The tests are built on Unix-like systems only and skipped
 * where the program is absent.
 */
#include "sim/SimMessage.h"

#include "device/HidBackendFactory.h"
#include "device/MyMessage.h"
#include "device/UsbConnection.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

#if defined(__unix__) || defined(__APPLE__)

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/select.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

// POSIX leaves this declaration to the program.
extern char** environ;

namespace
{
const std::string programPath = std::string(KORVANE_BINARY_DIR) + "/bin/korvane-speaker-sim";

/** Receives one packet within `timeoutMs`; empty when none came. */
std::vector<uint8_t> receivePacket(int fd, int timeoutMs = 2000)
{
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(fd, &readable);
    // Split into seconds and microseconds: 2000 ms gives {2, 0} and 100 ms gives {0, 100000}.
    timeval timeout{timeoutMs / 1000, (timeoutMs % 1000) * 1000};
    if (select(fd + 1, &readable, nullptr, nullptr, &timeout) <= 0)
        return {};
    uint8_t buffer[256];
    const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
    // An empty packet, a closed peer and a receive error look alike to the caller: all three give
    // an empty vector.
    return n > 0 ? std::vector<uint8_t>(buffer, buffer + n) : std::vector<uint8_t>{};
}

// Returns a connected descriptor that the caller must close, or -1. The seqpacket type keeps
// packet boundaries, on which the size checks in these tests depend.
int connectTo(const std::string& path)
{
    const int fd = socket(AF_UNIX, SOCK_SEQPACKET, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Copies one byte less than the field holds; the zeroed struct supplies the terminator.
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
    {
        close(fd);
        return -1;
    }
    return fd;
}

/** The program, started with its output on a pipe; stopped with SIGTERM.
    `environment` adds to (or replaces entries of) the test's own. */
class SpeakerProgram
{
public:
    // If the pipe or the spawn fails, pid stays or becomes -1, and the failure shows up in the
    // test as an empty first line.
    explicit SpeakerProgram(std::vector<std::string> args, const std::vector<std::string>& environment = {})
    {
        int out[2];
        if (pipe(out) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // Only standard output goes into the pipe; standard error stays that of the test. The
        // child also drops the read end, which belongs to this process.
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        // Must come before the pointers are taken below, since inserting moves the strings.
        args.insert(args.begin(), programPath);
        std::vector<char*> argv;
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        std::vector<std::string> variables(environment);
        for (char** e = environ; *e != nullptr; ++e)
        {
            const std::string entry = *e;
            // The name keeps its equals sign, so an override "PATH=x" replaces "PATH=/bin" but
            // leaves "PATH_EXTRA=1" alone.
            const auto name = entry.substr(0, entry.find('=') + 1);
            if (std::none_of(environment.begin(), environment.end(),
                             [&](const std::string& v) { return v.rfind(name, 0) == 0; }))
                variables.push_back(entry);
        }
        std::vector<char*> envp;
        for (auto& v : variables)
            envp.push_back(v.data());
        envp.push_back(nullptr);
        if (posix_spawn(&pid, programPath.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0)
            pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        // While this process held the write end too, reading could never reach the end of the
        // output after the program exits.
        close(out[1]);
        output = out[0];
    }

    ~SpeakerProgram()
    {
        // Has to run before the pipe is closed, as it goes on reading from it. After an earlier
        // explicit stop() it does nothing.
        stop();
        if (output >= 0)
            close(output);
    }

    pid_t id() const { return pid; }

    /** The first line the program prints (it prints it once it listens). */
    std::string firstLine() { return nextLine(10000); }

    /** The next line of output, without its line feed; empty when none came
        within `timeoutMs` (or the output ended). */
    std::string nextLine(int timeoutMs)
    {
        // One deadline for the whole line, so output that trickles in without a line feed cannot
        // stretch the wait.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        for (;;)
        {
            // One read may bring several lines, so what is already held is used first: with
            // "a\nb\n" pending, this call returns "a" and the next one "b" without reading.
            const auto end = pending.find('\n');
            if (end != std::string::npos)
            {
                const auto line = pending.substr(0, end);
                pending.erase(0, end + 1);
                return line;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            // A line that is still incomplete stays in pending for a later call.
            if (output < 0 || left.count() <= 0 || !readMore(int(left.count())))
                return {};
        }
    }

    /** Everything the program printed from here to its end (call after stop()). */
    std::string restOfOutput()
    {
        // Stops at the end of the output, or when 5 s pass without any.
        while (output >= 0 && readMore(5000))
        {
        }
        return std::exchange(pending, {});
    }

    /** Sends SIGTERM and returns the exit status (-1 when it did not exit normally). */
    int stop()
    {
        // Covers both a program that never started and one already stopped.
        if (pid <= 0)
            return -1;
        kill(pid, SIGTERM);
        int status = 0;
        // Read on while it ends: a program blocked writing to a full pipe would never end.
        while (waitpid(pid, &status, WNOHANG) == 0)
            readMore(20);
        // The process has been reaped and its id may be used again, so it must not be signalled a
        // second time.
        pid = -1;
        // A program killed by the signal gives -1, so the 0 that tests expect shows that it
        // handled SIGTERM and left in its own way.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    // False stands for a timeout, the end of the output and an error alike; callers stop reading
    // or check their own condition.
    bool readMore(int timeoutMs)
    {
        pollfd entry{output, POLLIN, 0};
        if (poll(&entry, 1, timeoutMs) <= 0)
            return false;
        char chunk[4096];
        const ssize_t n = read(output, chunk, sizeof chunk);
        if (n <= 0)
            return false;
        // Checked before appending, so the text can exceed the 1,048,576 bytes by a little less
        // than one 4096-byte chunk.
        if (pending.size() < keptBytes) // a runaway log is read, not kept
            pending.append(chunk, size_t(n));
        return true;
    }

    static constexpr size_t keptBytes = 1 << 20;
    pid_t pid = -1;
    int output = -1;
    std::string pending;
};

/** Whether `fd`'s peer closed its end within `timeoutMs`; packets before the
    end are read and dropped. */
bool peerEnds(int fd, int timeoutMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < deadline)
    {
        // Waits in steps of 50 ms so that the deadline is checked even when nothing arrives.
        pollfd entry{fd, POLLIN, 0};
        if (poll(&entry, 1, 50) <= 0)
            continue;
        uint8_t buffer[256];
        // On a seqpacket socket a result of 0 may also be an empty packet, so only together with
        // the hang-up flag does it count as the end.
        if (recv(fd, buffer, sizeof buffer, MSG_DONTWAIT) == 0 && (entry.revents & POLLHUP) != 0)
            return true;
    }
    return false;
}
} // namespace

/** A private folder for the program's socket, removed again after the test. */
class SpeakerProgramTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (access(programPath.c_str(), X_OK) != 0)
            GTEST_SKIP() << "not built here: " << programPath;
        // mkdtemp writes the real name over the X characters in place, so the path can be built
        // only afterwards.
        ASSERT_NE(nullptr, mkdtemp(folder));
        path = std::string(folder) + "/speaker";
    }
    // rmdir removes only an empty folder, so the program must be gone and its socket file with it.
    // It is a local of the test body and so ends before this runs.
    void TearDown() override { rmdir(folder); }

    // The text is 23 characters long and fills the array exactly with its terminator.
    char folder[24] = "/tmp/korvane-sim-XXXXXX";
    std::string path;
};

TEST_F(SpeakerProgramTest, ServesTheSpeakerOverASeqpacketSocket)
{
    {
        // A stale socket file from an earlier run is replaced.
        const int stale = socket(AF_UNIX, SOCK_SEQPACKET, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
        ASSERT_EQ(0, bind(stale, reinterpret_cast<const sockaddr*>(&address), sizeof address));
        // Closing a bound Unix socket leaves its file in place, which is just the leftover the
        // program has to cope with.
        close(stale);
    }

    SpeakerProgram program({"--listen", path, "--model", "9", "--firmware", "V2.20", "--name", "Stage"});
    ASSERT_NE(std::string::npos, program.firstLine().find("listening")) << "the program did not start";

    // The second round shows that the program greets and serves a new peer as it did the first.
    for (int connection = 0; connection < 2; ++connection)
    {
        const int fd = connectTo(path);
        ASSERT_GE(fd, 0);
        const auto descriptor = receivePacket(fd);
        // The two ids stand low byte first: A0 26 is vendor 0x26A0 and 01 01 is product 0x0101,
        // the same as the in-process backend reports.
        const std::vector<uint8_t> head{'K', 'V', 'H', 'I', 'D', '1', 0xA0, 0x26, 0x01, 0x01, 'A', 'P'};
        ASSERT_GE(descriptor.size(), head.size() + 2);
        EXPECT_TRUE(std::equal(head.begin(), head.end(), descriptor.begin()));
        // Then indexed string 4 and the serial number, each zero-terminated.
        const std::string strings(descriptor.begin() + 10, descriptor.end());
        const auto firstEnd = strings.find('\0');
        ASSERT_NE(std::string::npos, firstEnd);
        EXPECT_EQ("AP", strings.substr(0, 2));
        EXPECT_GT(strings.size(), firstEnd + 2) << "a serial number follows";
        EXPECT_EQ(strings.size() - 1, strings.find('\0', firstEnd + 1)) << "and ends the packet";

        // Packets of the wrong size, an empty one too, are dropped; the report
        // after them is answered.
        const uint8_t shortPacket[10] = {0, 8, '/', 'i', 'n', 'f', 'o', 0, 0, 0};
        ASSERT_EQ(ssize_t(sizeof shortPacket), send(fd, shortPacket, sizeof shortPacket, 0));
        // A seqpacket socket really delivers a packet of no bytes, so the program must tell this
        // from a peer that has closed.
        ASSERT_EQ(0, send(fd, shortPacket, 0, 0));
        const auto info = makeSimReport(SimMessage{"/info"}.encode());
        ASSERT_EQ(ssize_t(info.size()), send(fd, info.data(), info.size(), 0));

        const auto answer = receivePacket(fd);
        ASSERT_EQ(64u, answer.size());
        EXPECT_EQ(0, answer[0]);
        const auto message = SimMessage::decode(answer.data() + 2, answer[1]);
        ASSERT_TRUE(message);
        EXPECT_EQ("/info \"Stage\" \"V2.20\" 9", message->toText());
        // Also shows that neither of the dropped packets got a late answer.
        EXPECT_TRUE(receivePacket(fd, 100).empty()) << "one answer only";
        close(fd); // the next connection is served after this one closed
    }

    EXPECT_EQ(0, program.stop());
    struct stat info;
    EXPECT_NE(0, lstat(path.c_str(), &info)) << "the socket file is removed on exit";
}

TEST_F(SpeakerProgramTest, APeerThatShutsItsSideDownIsLetGoAndTheNextOneServed)
{
    SpeakerProgram program({"--listen", path, "--log"});
    ASSERT_NE(std::string::npos, program.firstLine().find("listening"));

    const int first = connectTo(path);
    ASSERT_GE(first, 0);
    ASSERT_FALSE(receivePacket(first).empty()) << "no descriptor";
    ASSERT_EQ(0, shutdown(first, SHUT_WR)); // a half-close: it reads as empty packets for ever
    EXPECT_TRUE(peerEnds(first, 2000)) << "the connection was not ended";
    close(first);

    const int second = connectTo(path);
    ASSERT_GE(second, 0);
    EXPECT_FALSE(receivePacket(second).empty()) << "the next peer is not served";
    close(second);

    EXPECT_EQ(0, program.stop());
    // Read only after the stop, when the program can add nothing more.
    const auto log = program.restOfOutput();
    // The empty reads that follow a half-close must not be taken for dropped packets of 0 bytes.
    EXPECT_EQ(std::string::npos, log.find("dropped")) << log.substr(0, 300);
    EXPECT_NE(std::string::npos, log.find("disconnected\nconnected\n")) << log.substr(0, 300);
}

TEST_F(SpeakerProgramTest, TheLogGivesADroppedPacketsTrueSize)
{
    SpeakerProgram program({"--listen", path, "--log"});
    ASSERT_NE(std::string::npos, program.firstLine().find("listening"));
    const int fd = connectTo(path);
    ASSERT_GE(fd, 0);
    ASSERT_FALSE(receivePacket(fd).empty());

    // None of these is the 64 bytes of a report: 65 is one too many, 5000 far larger and 0 the
    // empty packet.
    for (const size_t size : {300u, 5000u, 65u, 0u})
    {
        const std::vector<uint8_t> packet(size, 0);
        ASSERT_EQ(ssize_t(size), send(fd, packet.data(), size, 0));
    }
    const auto info = makeSimReport(SimMessage{"/info"}.encode());
    ASSERT_EQ(ssize_t(info.size()), send(fd, info.data(), info.size(), 0));

    std::vector<std::string> dropped;
    // Collects "dropped" lines until the good report shows up, passing over other log lines. That
    // report was sent last, so by then the four dropped packets have been logged.
    for (std::string line = program.nextLine(3000); line.rfind("<- /info", 0) != 0;
         line = program.nextLine(3000))
    {
        ASSERT_FALSE(line.empty()) << "the report after the dropped packets was not logged";
        if (line.find("dropped") != std::string::npos)
            dropped.push_back(line);
    }
    const std::vector<std::string> expected = {
        "<- (dropped a packet of 300 bytes)", "<- (dropped a packet of 5000 bytes)",
        "<- (dropped a packet of 65 bytes)", "<- (dropped a packet of 0 bytes)"};
    EXPECT_EQ(expected, dropped);
    close(fd);
}

TEST_F(SpeakerProgramTest, KeepsNoMemoryOfWhatItReceived)
{
    // AddressSanitizer holds freed memory back for a while; here it must not,
    // so that only memory kept counts.
    const char* asanOptions = std::getenv("ASAN_OPTIONS");
    // The added options come last because AddressSanitizer lets a later setting win over an
    // earlier one; the test's own options stay in force otherwise.
    SpeakerProgram program({"--listen", path},
                           {"ASAN_OPTIONS=" + std::string(asanOptions != nullptr ? asanOptions : "") +
                            ":quarantine_size_mb=0:thread_local_quarantine_size_kb=0"});
    ASSERT_NE(std::string::npos, program.firstLine().find("listening"));
    const std::string status = "/proc/" + std::to_string(program.id()) + "/status";
    if (access(status.c_str(), R_OK) != 0)
        GTEST_SKIP() << "no " << status << " here";
    // Looks for the word "VmRSS:" and returns the number after it, in KiB; -1 when there is none,
    // which the check of the first reading catches.
    const auto residentKiB = [&]
    {
        std::ifstream in(status);
        std::string key;
        long value = 0;
        while (in >> key)
            if (key == "VmRSS:" && in >> value)
                return value;
        return -1L;
    };

    const int fd = connectTo(path);
    ASSERT_GE(fd, 0);
    ASSERT_FALSE(receivePacket(fd).empty());
    const auto report = makeSimReport(SimMessage{"/delay", {2.5f, int32_t(0)}}.encode());
    const auto exchange = [&](int count)
    {
        uint8_t answer[256];
        for (int i = 0; i < count; ++i)
        {
            ASSERT_EQ(ssize_t(report.size()), send(fd, report.data(), report.size(), 0));
            // Takes whatever answers are there without waiting, so that they do not fill the
            // socket while thousands of reports go out.
            while (recv(fd, answer, sizeof answer, MSG_DONTWAIT) > 0)
            {
            }
        }
        // The last one answered: everything sent has been taken in.
        ASSERT_EQ(64u, receivePacket(fd).size());
    };
    exchange(2000); // buffers at their working size
    const long before = residentKiB();
    exchange(50000);
    const long after = residentKiB();
    ASSERT_GT(before, 0);
    // Kept, these messages would take 8 MB at least.
    EXPECT_LT(after - before, 1024) << before << " KiB before, " << after << " KiB after";
    close(fd);
}

TEST_F(SpeakerProgramTest, TheEditorsTransportTalksToItAcrossProcesses)
{
    SpeakerProgram program({"--listen", path, "--name", "Remote"});
    ASSERT_NE(std::string::npos, program.firstLine().find("listening"));

    struct Collector : juce::MessageListener
    {
        void handleMessage(const juce::Message& message) override
        {
            if (const auto* m = dynamic_cast<const MyMessage*>(&message))
                if (auto decoded =
                        SimMessage::decode(static_cast<const uint8_t*>(m->data.getData()), m->data.getSize()))
                    received.push_back(decoded->toText());
        }
        std::vector<std::string> received;
    } collector;

    auto backend = createHidBackend(juce::String("unix:") + path);
    ASSERT_TRUE(backend);
    {
        // Lives in an inner block so that the transport is gone before the program is stopped.
        UsbConnection connection(collector, 0x13467925, *backend);
        ASSERT_TRUE(testing_support::pumpUntil([&] { return !collector.received.empty(); }, 3000));
        EXPECT_EQ("/info \"Remote\" \"V1.11\" 2", collector.received[0]);

        const auto request = SimMessage{"/lanecast", {int32_t(2), int32_t(20)}}.encode();
        // The outgoing slot may still be taken, so queueing is tried again until it succeeds once.
        ASSERT_TRUE(testing_support::pumpUntil(
            [&] { return connection.tryQueueReport(request.data(), int(request.size())); }, 1000));
        ASSERT_TRUE(testing_support::pumpUntil([&] { return collector.received.size() >= 3; }, 2000));
        // The 20 asked for is clamped to 16, and the input source follows it in a message of its
        // own.
        EXPECT_EQ("/lanecast 2 16", collector.received[1]);
        EXPECT_EQ("/input 16 -30 0", collector.received[2]);
    }
    EXPECT_EQ(0, program.stop());
}

#endif
