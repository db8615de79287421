#pragma once

#include <juce_core/juce_core.h>

/** Reading and replacing preset files safely: what the preset document needs
    beyond JUCE's File calls. */
namespace PresetFileIO
{
/** How reading a file ended. */
enum class ReadOutcome
{
    read,       ///< the bytes are in the block
    missing,    ///< no such file
    notRegular, ///< a folder, FIFO, device or socket: never opened for reading
    tooLarge,   ///< more bytes than the limit
    unreadable  ///< it exists but could not be opened or read
};

/** Reads a whole regular file of at most `limit` bytes into `bytes`. Never
    blocks on a FIFO or device: anything but a regular file is refused without
    reading from it. A link is followed to the file it names. */
ReadOutcome readRegularFile(const juce::File& file, size_t limit, juce::MemoryBlock& bytes);

/** Replaces `target` with `size` bytes as one step: they go into a new hidden
    file in the target's folder (created exclusively, never through a link),
    which is synced and checked, gets the target's permission bits when the
    target exists, and is then renamed over the target; the folder is synced
    after the rename. A symbolic link is written through, to the file it names.
    On failure the target is as it was and no temporary file is left. A target
    that exists but is not a regular file is refused. */
bool replaceFile(const juce::File& target, const char* data, size_t size);

/** Creates `folder` (and the folders above it that are missing) unless it is
    there; the folder itself is made private to the user (0700 where files
    have permission bits), since what it holds says what the user worked on.
    A folder already there is left as it is. True when it exists after. */
bool createPrivateFolder(const juce::File& folder);
} // namespace PresetFileIO
