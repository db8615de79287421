#include "presets/PresetFileIO.h"

#if defined(__unix__) || defined(__APPLE__)
#define KORVANE_POSIX_FILES 1
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#endif

namespace PresetFileIO
{
#if KORVANE_POSIX_FILES
namespace
{
/** Retries a call that a signal interrupted. */
template <typename Call> auto retried(Call&& call)
{
    for (;;)
    {
        const auto result = call();
        if (result >= 0 || errno != EINTR)
            return result;
    }
}

std::string folderOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

/** Follows symbolic links to the path a write should go to, as the kernel
    would: a relative link is taken from the link's own folder, which is not
    resolved lexically here (its ".." means what the kernel says it means).
    Empty for a loop of links or an unreadable link. */
std::string writtenPath(std::string path)
{
    for (int hops = 0;; ++hops)
    {
        struct stat info;
        if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            return path;
        if (hops == 40) // the kernel's own limit (ELOOP)
            return {};
        char link[4096];
        const auto length = readlink(path.c_str(), link, sizeof(link));
        if (length <= 0 || (size_t) length >= sizeof(link))
            return {};
        const std::string named(link, (size_t) length);
        path = named[0] == '/' ? named : folderOf(path) + "/" + named;
    }
}

bool writeAll(int fd, const char* data, size_t size)
{
    while (size > 0)
    {
        const auto written = retried([&] { return ::write(fd, data, size); });
        if (written <= 0)
            return false;
        data += written;
        size -= (size_t) written;
    }
    return true;
}

/** Makes a rename in `folder` durable: without it the old name can come back
    after a power cut. */
bool syncFolder(const std::string& folder)
{
#ifdef O_DIRECTORY
    const int flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
#else
    const int flags = O_RDONLY | O_CLOEXEC;
#endif
    const int fd = retried([&] { return ::open(folder.c_str(), flags); });
    if (fd < 0)
        return false;
    // Some file systems cannot sync a folder and say so with EINVAL; there is
    // nothing more to do for them.
    const bool synced = ::fsync(fd) == 0 || errno == EINVAL;
    ::close(fd);
    return synced;
}
} // namespace

ReadOutcome readRegularFile(const juce::File& file, size_t limit, juce::MemoryBlock& bytes)
{
    bytes.reset();
    const auto path = file.getFullPathName().toStdString();
    // The type is checked before opening: opening a FIFO waits for a writer,
    // and opening a device can have effects of its own.
    struct stat info;
    if (::stat(path.c_str(), &info) != 0)
        return errno == ENOENT || errno == ENOTDIR ? ReadOutcome::missing : ReadOutcome::unreadable;
    if (!S_ISREG(info.st_mode))
        return ReadOutcome::notRegular;
    if ((unsigned long long) info.st_size > limit)
        return ReadOutcome::tooLarge;

    // Non-blocking and checked again, in case another kind of file took its
    // place meanwhile.
    const int fd =
        retried([&] { return ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC); });
    if (fd < 0)
        return errno == ENOENT ? ReadOutcome::missing : ReadOutcome::unreadable;
    auto outcome = ReadOutcome::read;
    if (::fstat(fd, &info) != 0)
        outcome = ReadOutcome::unreadable;
    else if (!S_ISREG(info.st_mode))
        outcome = ReadOutcome::notRegular;
    else
    {
        // One byte beyond the limit tells a file that grew since the check.
        bytes.setSize(limit + 1);
        size_t total = 0;
        for (;;)
        {
            const auto n = retried(
                [&] { return ::read(fd, static_cast<char*>(bytes.getData()) + total, limit + 1 - total); });
            if (n < 0)
            {
                outcome = ReadOutcome::unreadable;
                break;
            }
            total += (size_t) n;
            if (n == 0 || total > limit)
                break;
        }
        if (outcome == ReadOutcome::read && total > limit)
            outcome = ReadOutcome::tooLarge;
        bytes.setSize(outcome == ReadOutcome::read ? total : 0);
    }
    ::close(fd);
    return outcome;
}

bool replaceFile(const juce::File& target, const char* data, size_t size)
{
    const auto path = writtenPath(target.getFullPathName().toStdString());
    if (path.empty())
        return false;

    struct stat info;
    const bool exists = ::stat(path.c_str(), &info) == 0;
    if (!exists && errno != ENOENT)
        return false;
    // A read-only preset stays as it is: the rename would ignore its
    // permissions. Nor is anything but a regular file replaced by a preset.
    if (exists && (!S_ISREG(info.st_mode) || ::access(path.c_str(), W_OK) != 0))
        return false;

    const auto folder = folderOf(path);
    const auto name = path.substr(path.rfind('/') + 1);
    std::string temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt)
    {
        temporary = folder + "/." + name + "." +
                    juce::String::toHexString(juce::Random::getSystemRandom().nextInt64()).toStdString() +
                    ".tmp";
        // Exclusive and never through a link: whatever already has the name
        // (another save, a planted link) is left alone.
        fd = retried(
            [&] {
                return ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
            });
        if (fd < 0 && errno != EEXIST)
            return false;
    }
    if (fd < 0)
        return false;

    struct stat written;
    bool ok = writeAll(fd, data, size) && (!exists || ::fchmod(fd, info.st_mode & 07777) == 0) &&
              ::fsync(fd) == 0 && ::fstat(fd, &written) == 0 && written.st_size == (off_t) size;
    ok = ::close(fd) == 0 && ok;
    if (!ok || ::rename(temporary.c_str(), path.c_str()) != 0)
    {
        ::unlink(temporary.c_str());
        return false;
    }
    return syncFolder(folder);
}

bool createPrivateFolder(const juce::File& folder)
{
    if (folder.isDirectory())
        return true;
    if (folder.getParentDirectory().createDirectory().failed())
        return false;
    return ::mkdir(folder.getFullPathName().toRawUTF8(), 0700) == 0 || folder.isDirectory();
}

#else // JUCE alone where POSIX calls are not at hand

ReadOutcome readRegularFile(const juce::File& file, size_t limit, juce::MemoryBlock& bytes)
{
    bytes.reset();
    if (!file.exists())
        return ReadOutcome::missing;
    if (!file.existsAsFile())
        return ReadOutcome::notRegular;
    if ((unsigned long long) file.getSize() > limit)
        return ReadOutcome::tooLarge;
    juce::FileInputStream in(file);
    if (!in.openedOk())
        return ReadOutcome::unreadable;
    bytes.setSize(limit + 1);
    const auto n = in.read(bytes.getData(), (int) (limit + 1));
    if (n < 0 || in.getStatus().failed())
        return ReadOutcome::unreadable;
    if ((size_t) n > limit)
        return ReadOutcome::tooLarge;
    bytes.setSize((size_t) n);
    return ReadOutcome::read;
}

bool replaceFile(const juce::File& target, const char* data, size_t size)
{
    const auto file = target.getLinkedTarget();
    if (file.isDirectory() || (file.existsAsFile() && !file.hasWriteAccess()))
        return false;
    // Write a hidden sibling and only replace the target once every byte is
    // known to be on disk: a full disk or a write error leaves the old file.
    juce::TemporaryFile temporary(file, juce::TemporaryFile::useHiddenFile);
    {
        juce::FileOutputStream out(temporary.getFile(), 16384);
        if (!out.openedOk())
            return false;
        const bool written = out.write(data, size);
        out.flush();
        if (!written || out.getStatus().failed() || out.getPosition() != (juce::int64) size)
            return false;
    }
    return temporary.getFile().getSize() == (juce::int64) size &&
           temporary.overwriteTargetFileWithTemporary();
}

bool createPrivateFolder(const juce::File& folder)
{
    // The user's own profile folder already keeps others out here.
    return folder.createDirectory().wasOk();
}
#endif
} // namespace PresetFileIO
