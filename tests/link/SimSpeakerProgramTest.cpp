#include "sim/SimMessage.h"

#include "device/HidBackendFactory.h"
#include "device/MyMessage.h"
#include "device/UsbConnection.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

#if defined(__unix__) || defined(__APPLE__)

#include <signal.h>
#include <spawn.h>
#include <sys/select.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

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
    timeval timeout{timeoutMs / 1000, (timeoutMs % 1000) * 1000};
    if (select(fd + 1, &readable, nullptr, nullptr, &timeout) <= 0)
        return {};
    uint8_t buffer[256];
    const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
    return n > 0 ? std::vector<uint8_t>(buffer, buffer + n) : std::vector<uint8_t>{};
}

int connectTo(const std::string& path)
{
    const int fd = socket(AF_UNIX, SOCK_SEQPACKET, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
    {
        close(fd);
        return -1;
    }
    return fd;
}

/** The program, started with its output on a pipe; stopped with SIGTERM. */
class SpeakerProgram
{
public:
    explicit SpeakerProgram(std::vector<std::string> args)
    {
        int out[2];
        if (pipe(out) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        args.insert(args.begin(), programPath);
        std::vector<char*> argv;
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawn(&pid, programPath.c_str(), &actions, nullptr, argv.data(), environ) != 0)
            pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        output = fdopen(out[0], "r");
    }

    ~SpeakerProgram()
    {
        stop();
        if (output != nullptr)
            fclose(output);
    }

    /** The first line the program prints (it prints it once it listens). */
    std::string firstLine()
    {
        char line[512] = {};
        return output != nullptr && fgets(line, sizeof line, output) != nullptr ? line : "";
    }

    /** Sends SIGTERM and returns the exit status (-1 when it did not exit normally). */
    int stop()
    {
        if (pid <= 0)
            return -1;
        kill(pid, SIGTERM);
        int status = 0;
        waitpid(pid, &status, 0);
        pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    pid_t pid = -1;
    FILE* output = nullptr;
};
} // namespace

/** A private folder for the program's socket, removed again after the test. */
class SpeakerProgramTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (access(programPath.c_str(), X_OK) != 0)
            GTEST_SKIP() << "not built here: " << programPath;
        ASSERT_NE(nullptr, mkdtemp(folder));
        path = std::string(folder) + "/speaker";
    }
    void TearDown() override { rmdir(folder); }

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
        close(stale);
    }

    SpeakerProgram program({"--listen", path, "--model", "9", "--firmware", "V2.20", "--name", "Stage"});
    ASSERT_NE(std::string::npos, program.firstLine().find("listening")) << "the program did not start";

    for (int connection = 0; connection < 2; ++connection)
    {
        const int fd = connectTo(path);
        ASSERT_GE(fd, 0);
        const auto descriptor = receivePacket(fd);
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
        ASSERT_EQ(0, send(fd, shortPacket, 0, 0));
        const auto info = makeSimReport(SimMessage{"/info"}.encode());
        ASSERT_EQ(ssize_t(info.size()), send(fd, info.data(), info.size(), 0));

        const auto answer = receivePacket(fd);
        ASSERT_EQ(64u, answer.size());
        EXPECT_EQ(0, answer[0]);
        const auto message = SimMessage::decode(answer.data() + 2, answer[1]);
        ASSERT_TRUE(message);
        EXPECT_EQ("/info \"Stage\" \"V2.20\" 9", message->toText());
        EXPECT_TRUE(receivePacket(fd, 100).empty()) << "one answer only";
        close(fd); // the next connection is served after this one closed
    }

    EXPECT_EQ(0, program.stop());
    struct stat info;
    EXPECT_NE(0, lstat(path.c_str(), &info)) << "the socket file is removed on exit";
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
        UsbConnection connection(collector, 0x13467925, *backend);
        ASSERT_TRUE(testing_support::pumpUntil([&] { return !collector.received.empty(); }, 3000));
        EXPECT_EQ("/info \"Remote\" \"V1.11\" 2", collector.received[0]);

        const auto request = SimMessage{"/lanecast", {int32_t(2), int32_t(20)}}.encode();
        ASSERT_TRUE(testing_support::pumpUntil(
            [&] { return connection.tryQueueReport(request.data(), int(request.size())); }, 1000));
        ASSERT_TRUE(testing_support::pumpUntil([&] { return collector.received.size() >= 3; }, 2000));
        EXPECT_EQ("/lanecast 2 16", collector.received[1]);
        EXPECT_EQ("/input 16 -30 0", collector.received[2]);
    }
    EXPECT_EQ(0, program.stop());
}

#endif
