#pragma once

// Helpers for driving the real programs on the test's X display, as a user
// would: through their windows, with xdotool.

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <cstdio>
#include <cstdlib>
#include <functional>

namespace program_rig
{
const juce::String editorProgram = juce::String(KORVANE_BINARY_DIR) + "/bin/korvane-edit";
const juce::String speakerProgram = juce::String(KORVANE_BINARY_DIR) + "/bin/korvane-speaker-sim";

/** One editor per user: each test gets a folder of its own for the editor's
    lock, so that editors of other test runs on this machine neither take
    this test's files nor make its editor step aside. Programs started while
    it exists inherit it. */
struct PrivateRuntimeFolder
{
    PrivateRuntimeFolder()
    {
        folder.createDirectory();
        setenv("XDG_RUNTIME_DIR", folder.getFullPathName().toRawUTF8(), 1);
    }
    ~PrivateRuntimeFolder()
    {
        unsetenv("XDG_RUNTIME_DIR");
        folder.deleteRecursively();
    }
    PrivateRuntimeFolder(const PrivateRuntimeFolder&) = delete;
    PrivateRuntimeFolder& operator=(const PrivateRuntimeFolder&) = delete;

    juce::File folder = juce::File::createTempFile("runtime");
};

/** Runs a command to its end and returns what it printed. */
inline juce::String run(const juce::StringArray& command)
{
    juce::ChildProcess child;
    if (!child.start(command))
        return {};
    const juce::String output = child.readAllProcessOutput();
    child.waitForProcessToFinish(5000);
    return output;
}

inline bool haveXdotool()
{
    return run({"xdotool", "version"}).isNotEmpty();
}

/** Releases the keys the helpers press. A key whose release never reached the
    X server (an xdotool stopped half-way, a window gone between press and
    release) stays down there and repeats into every later window: the next
    test's connect question would be answered before anyone looks at it. */
inline void releaseKeys()
{
    run({"xdotool", "keyup", "Return", "ctrl", "shift", "Escape"});
}

/** Releases the keys again when a test program ends: the window tests that
    run on this display after it would get a key left down as theirs (one
    repeating Return closes their alert boxes). */
struct KeysReleasedAtEnd final : ::testing::Environment
{
    void TearDown() override { releaseKeys(); }
};
inline ::testing::Environment* const keysReleasedAtEnd =
    ::testing::AddGlobalTestEnvironment(new KeysReleasedAtEnd);

/** Ids of the visible windows whose title matches `pattern` (a regex). */
inline juce::StringArray windowsNamed(const juce::String& pattern)
{
    juce::StringArray ids;
    // xdotool's complaints (a window vanishing while it looks) are no ids.
    for (const auto& line :
         juce::StringArray::fromLines(run({"xdotool", "search", "--onlyvisible", "--name", pattern})))
        if (line.isNotEmpty() && line.containsOnly("0123456789"))
            ids.add(line);
    return ids;
}

/** Polls `done` every 50 ms for at most `timeoutMs`; whether it became true. */
inline bool waitFor(const std::function<bool()>& done, int timeoutMs)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    while (!done())
    {
        if (juce::Time::getMillisecondCounter() > end)
            return done();
        juce::Thread::sleep(50);
    }
    return true;
}

/** A program started for the test and killed when the test ends. With a log
    file, its standard output goes there (the speaker program flushes every line). */
struct RunningProgram
{
    RunningProgram(const juce::String& program, const juce::StringArray& args, const juce::File& log = {})
    {
        // Whatever an earlier test left pressed must not reach this program.
        releaseKeys();
        juce::StringArray command;
        if (log != juce::File())
            command.addArray(
                {"/bin/sh", "-c", "log=$1; shift; exec \"$@\" >\"$log\" 2>&1", "sh", log.getFullPathName()});
        command.add(program);
        command.addArray(args);
        started = process.start(command, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr);
    }
    ~RunningProgram()
    {
        if (process.isRunning())
            process.kill();
    }
    juce::ChildProcess process;
    bool started = false;
};

/** The speaker program on a socket of its own, logging what it receives and
    sends, ready once it listens. */
struct SpeakerProgram
{
    explicit SpeakerProgram(const juce::StringArray& args)
        : program(speakerProgram, withListen(args), log.getFile())
    {
        ready = program.started && waitFor([&] { return said("listening on"); }, 5000);
    }

    ~SpeakerProgram()
    {
        if (program.process.isRunning())
            program.process.kill();
        // Killed, the speaker leaves its socket behind; JUCE takes a socket
        // file for a folder and cannot delete it.
        std::remove(socket.getFullPathName().toRawUTF8());
    }

    /** The editor's --device argument for this speaker. */
    juce::String device() const { return "unix:" + socket.getFullPathName(); }

    /** Everything the speaker has logged so far. */
    juce::String logText() const { return log.getFile().loadFileAsString(); }

    /** Whether the speaker's log holds `line` (e.g. "<- /delay 12.5 0"). */
    bool said(const juce::String& line) const { return logText().contains(line); }

    juce::String lastLines() const { return logText().getLastCharacters(2000); }

    const juce::File socket = juce::File::createTempFile(".sock"); ///< a name; the speaker makes the file
    const juce::TemporaryFile log{".txt"};
    RunningProgram program;
    bool ready = false;

private:
    juce::StringArray withListen(const juce::StringArray& args) const
    {
        juce::StringArray all{"--listen", socket.getFullPathName(), "--log"};
        all.addArray(args);
        return all;
    }
};

/** Presses Return, the shortcut of "Connect", in the window titled
    `questionPattern` until it goes. A key that arrives before the box has
    taken the keyboard focus is lost, so it is sent to the box's window or
    typed (XTEST) after giving it the focus, in turn, since under load the
    window manager may hand the focus back to the main window between the two
    steps. Whether the question went. */
inline bool answerWithReturn(const juce::String& questionPattern)
{
    const auto shown = [&] { return !windowsNamed(questionPattern).isEmpty(); };
    for (int attempt = 0; attempt < 10 && shown(); ++attempt)
    {
        const juce::String question = windowsNamed(questionPattern)[0];
        run({"xdotool", "windowactivate", "--sync", question});
        if (attempt % 2 == 0)
            run({"xdotool", "key", "--window", question, "Return"});
        else
        {
            run({"xdotool", "windowfocus", "--sync", question});
            run({"xdotool", "key", "Return"});
        }
        waitFor([&] { return !shown(); }, 1000);
    }
    const bool went = waitFor([&] { return !shown(); }, 5000);
    releaseKeys();
    return went;
}

/** Clicks at (x, y) of window `id`. */
inline void clickAt(const juce::String& id, int x, int y)
{
    run({"xdotool", "mousemove", "--window", id, juce::String(x), juce::String(y)});
    run({"xdotool", "click", "1"});
}

/** Gives window `id` the keyboard focus and presses `keys` (xdotool key names,
    such as "ctrl+a 1 2 period 5 Return"), typed through XTEST. Key names
    rather than text: text that needs a key outside the keyboard map makes
    xdotool remap one, which a program may read as another key. */
inline void pressKeys(const juce::String& id, const juce::String& keys)
{
    run({"xdotool", "windowactivate", "--sync", id});
    run({"xdotool", "windowfocus", "--sync", id});
    juce::StringArray command{"xdotool", "key", "--delay", "30"};
    command.addTokens(keys, " ", {});
    run(command);
    releaseKeys();
}
} // namespace program_rig
