/*
 * Lets a later start pass its text to the process already running: a file lock decides which one
 * is first, and a Unix socket carries the text. claim() prepares the folder, takes the lock and
 * only then binds the socket; the instance it makes owns both descriptors until its destructor.
 * That instance's thread accepts one connection at a time, reads to the end of the stream, posts
 * the text to the message thread and answers with one byte. handTo() is the other end, and counts
 * only that byte as success.
 */
#include "app/InstanceHandOver.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace
{
juce::String systemError(int error)
{
    return juce::String(std::strerror(error));
}

const char* const lockName = "lock";
const char* const socketName = "socket";
constexpr int pollMs = 100;
constexpr int readTimeoutMs = 2000;
constexpr char acknowledgement = 1;

bool socketAddress(const juce::File& file, sockaddr_un& address)
{
    const auto path = file.getFullPathName();
    std::memset(&address, 0, sizeof(address));
    address.sun_family = AF_UNIX;
    // The byte count leaves out the closing zero, so an equal length is refused too: with Linux's
    // 108-byte sun_path the longest path is 107 bytes, and the memset supplies the zero.
    if ((size_t) path.getNumBytesAsUTF8() >= sizeof(address.sun_path))
        return false;
    std::memcpy(address.sun_path, path.toRawUTF8(), (size_t) path.getNumBytesAsUTF8());
    return true;
}

/** The folder exists, is a real folder (not a link), belongs to this user and
    is private to them; made so when missing. */
juce::String preparePrivateFolder(const juce::File& folder)
{
    const auto path = folder.getFullPathName();
    if (mkdir(path.toRawUTF8(), 0700) != 0 && errno != EEXIST)
    {
        // Kept at once, since building the message may change errno.
        const int error = errno;
        return "cannot create " + path + ": " + systemError(error);
    }
    struct stat info = {};
    // lstat looks at a link itself, not its target, so a link fails the folder test below.
    if (lstat(path.toRawUTF8(), &info) != 0)
    {
        const int error = errno;
        return "cannot read " + path + ": " + systemError(error);
    }
    if (!S_ISDIR(info.st_mode) || info.st_uid != getuid())
        return path + " is not a folder of this user";
    // The mask picks out the group and other bits: 0755 leaves 0055 and is narrowed to 0700, while
    // 0700 leaves 0 and needs no chmod.
    if ((info.st_mode & 0077) != 0 && chmod(path.toRawUTF8(), 0700) != 0)
    {
        const int error = errno;
        return "cannot make " + path + " private: " + systemError(error);
    }
    return {};
}

/** Waits for `fd` to be ready for `events`, at most `ms`. */
bool waitFor(int fd, short events, int ms)
{
    pollfd p{fd, events, 0};
    int result;
    do
        result = poll(&p, 1, ms);
    while (result < 0 && errno == EINTR);
    return result > 0;
}

bool writeAll(int fd, const char* data, size_t size, int timeoutMs)
{
    while (size > 0)
    {
        if (!waitFor(fd, POLLOUT, timeoutMs))
            return false;
        // MSG_NOSIGNAL turns a write to a closed connection into an error return; otherwise
        // SIGPIPE would by default end the whole process.
        const auto written = send(fd, data, size, MSG_NOSIGNAL);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        size -= (size_t) written;
    }
    return true;
}
} // namespace

/** The receiver, shared with the calls posted to the message thread, which
    may run after the listener is gone (the receiver is cleared then). */
struct InstanceHandOver::Delivery
{
    Receiver receiver;
};

juce::File InstanceHandOver::defaultFolder()
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime != nullptr && juce::File::isAbsolutePath(runtime) && juce::File(runtime).isDirectory())
        return juce::File(runtime).getChildFile("korvane-edit");
    // The user id keeps users apart in the shared /tmp: user 1000 gets /tmp/korvane-edit-1000.
    return juce::File("/tmp").getChildFile("korvane-edit-" + juce::String((int) getuid()));
}

InstanceHandOver::Claim InstanceHandOver::claim(const juce::File& folder, Receiver receiver)
{
    Claim claim;
    claim.problem = preparePrivateFolder(folder);
    if (claim.problem.isNotEmpty())
        return claim;

    const auto lockPath = folder.getChildFile(lockName).getFullPathName();
    // O_CLOEXEC keeps the descriptor out of programs started from here; one that inherited it
    // could hold the lock after the editor has ended.
    const int lockFd = open(lockPath.toRawUTF8(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (lockFd < 0)
    {
        const int error = errno;
        claim.problem = "cannot open " + lockPath + ": " + systemError(error);
        return claim;
    }
    // The kernel drops this lock when its holder ends, even by a crash, so a leftover lock file
    // blocks nobody. LOCK_NB makes a second start return at once instead of waiting.
    if (flock(lockFd, LOCK_EX | LOCK_NB) != 0)
    {
        const int error = errno;
        close(lockFd);
        if (error == EWOULDBLOCK)
            claim.state = Claim::State::anotherRuns;
        else
            claim.problem = "cannot lock " + lockPath + ": " + systemError(error);
        return claim;
    }

    // With the lock held no other editor listens: a socket file left here is
    // from one that ended without removing it.
    const auto socketFile = folder.getChildFile(socketName);
    sockaddr_un address;
    const int listenFd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    unlink(socketFile.getFullPathName().toRawUTF8());
    if (listenFd < 0 || !socketAddress(socketFile, address) ||
        bind(listenFd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0 ||
        listen(listenFd, 4) != 0)
    {
        const int error = errno;
        claim.problem = "cannot listen on " + socketFile.getFullPathName() + ": " + systemError(error);
        if (listenFd >= 0)
            close(listenFd);
        close(lockFd);
        return claim;
    }

    claim.state = Claim::State::claimed;
    // From here the instance closes both descriptors; the failure paths above must do it
    // themselves.
    claim.instance.reset(new InstanceHandOver(lockFd, listenFd, socketFile, std::move(receiver)));
    return claim;
}

InstanceHandOver::InstanceHandOver(int lock, int listening, juce::File socketPath, Receiver receiver)
    : juce::Thread("instance hand-over"), lockFd(lock), listenFd(listening),
      socketFile(std::move(socketPath)), delivery(std::make_shared<Delivery>())
{
    delivery->receiver = std::move(receiver);
    // Last, because run() uses the members set before it.
    startThread();
}

InstanceHandOver::~InstanceHandOver()
{
    // The thread looks for the stop request between its short waits.
    stopThread(2000);
    // Must happen on the message thread, where the posted calls test the receiver, so that the two
    // cannot overlap.
    delivery->receiver = nullptr;
    // The socket goes before the lock, so the next editor finds neither.
    unlink(socketFile.getFullPathName().toRawUTF8());
    close(listenFd);
    close(lockFd);
}

void InstanceHandOver::run()
{
    while (!threadShouldExit())
    {
        if (!waitFor(listenFd, POLLIN, pollMs))
            continue;
        const int connection = accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0)
            continue;
        serve(connection);
        close(connection);
    }
}

void InstanceHandOver::serve(int connection)
{
    juce::MemoryBlock bytes;
    char buffer[4096];
    for (;;)
    {
        if (threadShouldExit() || !waitFor(connection, POLLIN, readTimeoutMs))
            return;
        const auto received = recv(connection, buffer, sizeof(buffer), 0);
        if (received < 0 && errno == EINTR)
            continue;
        if (received < 0)
            return;
        // The sender has shut its writing side, so the text is complete. Each early return in this
        // loop sends no answer, which handTo() reports as false.
        if (received == 0)
            break;
        if (bytes.getSize() + (size_t) received > (size_t) maxTextBytes)
            return;
        bytes.append(buffer, (size_t) received);
    }
    const auto text =
        juce::String::fromUTF8(static_cast<const char*>(bytes.getData()), (int) bytes.getSize());
    // The call holds its own share of the delivery and not `this`, which may be gone by then.
    juce::MessageManager::callAsync(
        [delivery = delivery, text]
        {
            if (delivery->receiver)
                delivery->receiver(text);
        });
    // Says the text was read and posted, not that the receiver has acted on it.
    writeAll(connection, &acknowledgement, 1, readTimeoutMs);
}

bool InstanceHandOver::handTo(const juce::File& folder, const juce::String& text, int timeoutMs)
{
    sockaddr_un address;
    if (!socketAddress(folder.getChildFile(socketName), address))
        return false;

    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    int fd = -1;
    // The running editor may hold the lock a moment before it listens.
    while (fd < 0)
    {
        // A fresh socket for each try, as one whose connect failed cannot portably be used again.
        fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0)
            return false;
        if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0)
            break;
        close(fd);
        fd = -1;
        if (juce::Time::getMillisecondCounter() >= end)
            return false;
        juce::Thread::sleep(50);
    }

    // Never below 1, because poll takes a negative time as no limit: 10 ms past the end gives -10,
    // which becomes 1.
    const auto remaining = [&] { return juce::jmax(1, (int) (end - juce::Time::getMillisecondCounter())); };
    // The shutdown is what ends the read loop in serve(); without it the receiver would time out
    // and send no answer.
    bool taken =
        writeAll(fd, text.toRawUTF8(), text.getNumBytesAsUTF8(), remaining()) && shutdown(fd, SHUT_WR) == 0;
    char answer = 0;
    taken = taken && waitFor(fd, POLLIN, remaining()) && recv(fd, &answer, 1, 0) == 1 &&
            answer == acknowledgement;
    close(fd);
    return taken;
}
