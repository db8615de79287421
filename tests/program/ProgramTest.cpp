// The real program on the test's X display, driven as a user would: through
// its windows, with xdotool.
#include "ProgramRig.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>
#include <juce_graphics/juce_graphics.h>

#include <sstream>
#include <vector>

namespace
{
juce::String run(const juce::StringArray& command)
{
    juce::ChildProcess child;
    if (!child.start(command))
        return {};
    const juce::String output = child.readAllProcessOutput();
    child.waitForProcessToFinish(5000);
    return output;
}

/** Ids of the visible windows whose title matches `pattern` (a regex). */
juce::StringArray windowsNamed(const juce::String& pattern)
{
    juce::StringArray ids;
    // xdotool's complaints (a window vanishing while it looks) are no ids.
    for (const auto& line :
         juce::StringArray::fromLines(run({"xdotool", "search", "--onlyvisible", "--name", pattern})))
        if (line.isNotEmpty() && line.containsOnly("0123456789"))
            ids.add(line);
    return ids;
}

bool waitFor(const std::function<bool()>& done, int timeoutMs)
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

const juce::String program = juce::String(KORVANE_BINARY_DIR) + "/bin/korvane-edit";

/** The editor, started with nothing an earlier test left pressed. */
struct RunningEditor : program_rig::RunningProgram
{
    explicit RunningEditor(const juce::StringArray& args) : RunningProgram(program, args) {}
};
} // namespace

// One test: a second instance of the program would not start while another runs.
TEST(Program, StartsAloneAndConnectsWhenTheUserSaysConnect)
{
    if (run({"xdotool", "version"}).isEmpty())
        GTEST_SKIP() << "xdotool is not installed (scripts/install-deps.sh installs it)";
    const program_rig::PrivateRuntimeFolder runtime;

    // Bad arguments: the usage, and no window.
    {
        juce::ChildProcess child;
        ASSERT_TRUE(child.start(juce::StringArray{program, "--simulate", "99"},
                                juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr));
        const juce::String output = child.readAllProcessOutput();
        ASSERT_TRUE(child.waitForProcessToFinish(10000));
        EXPECT_EQ(child.getExitCode(), 2u);
        EXPECT_TRUE(output.contains("usage: korvane-edit")) << output;
        EXPECT_TRUE(output.contains("0 to 42")) << output;
    }

    // Model 11: other tests on this display show KX12 (model 2) windows.
    const juce::TemporaryFile log(".txt");
    RunningEditor editor({"--simulate", "11", "--log-osc", log.getFile().getFullPathName()});
    ASSERT_TRUE(editor.started);
    const auto questionShown = [] { return !windowsNamed("^GD82-P Speaker connected!$").isEmpty(); };
    // The window manager may unmap a window for a moment while it takes it
    // over: every look at the screen waits rather than samples once.
    const bool shown = waitFor(questionShown, 10000);
    ASSERT_TRUE(shown) << "the connect question did not appear";

    // A second start opens no second editor: it hands over and ends.
    {
        RunningEditor second({"--simulate", "11"});
        ASSERT_TRUE(second.started);
        EXPECT_TRUE(second.process.waitForProcessToFinish(10000));
        EXPECT_TRUE(waitFor(questionShown, 3000));
        EXPECT_TRUE(editor.process.isRunning());
    }

    // Return is the shortcut of "Connect"; the helper lets go of every key
    // it pressed, which would otherwise answer the next program's question.
    EXPECT_TRUE(program_rig::answerWithReturn("^GD82-P Speaker connected!$"));

    EXPECT_TRUE(
        waitFor([] { return !windowsNamed("^KORVANE Edit  \\[connected: GD82-P\\]$").isEmpty(); }, 10000))
        << "the title did not change to connected";
    EXPECT_TRUE(waitFor([] { return windowsNamed("^GD82-P Speaker connected!$").isEmpty(); }, 5000));

    // The link's traffic went to the log the command line named.
    EXPECT_TRUE(waitFor([&] { return log.getFile().loadFileAsString().contains("-> /online"); }, 5000));
    EXPECT_TRUE(log.getFile().loadFileAsString().contains("<- /info"));
}

TEST(Program, WithoutADisplayItSaysSoAndEnds)
{
    const program_rig::PrivateRuntimeFolder runtime;
    // A display no X server serves (without DISPLAY the framework would try
    // ":0", which a test display may be).
    juce::ChildProcess child;
    ASSERT_TRUE(child.start(juce::StringArray{"/usr/bin/env", "DISPLAY=:31999", program, "--simulate"},
                            juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr));
    const juce::String output = child.readAllProcessOutput();
    ASSERT_TRUE(child.waitForProcessToFinish(10000));
    EXPECT_EQ(child.getExitCode(), 1u);
    EXPECT_TRUE(output.contains("korvane-edit: no display could be opened")) << output;
}

// A task bar ties a window to its desktop entry by the window's class, and
// shows the icon the window carries.
TEST(Program, TheWindowCarriesTheDesktopEntrysClassAndTheEditorsIcon)
{
    if (run({"xprop", "-version"}).isEmpty() || run({"xdotool", "version"}).isEmpty())
        FAIL() << "xprop or xdotool is not installed (scripts/install-deps.sh installs them)";
    const program_rig::PrivateRuntimeFolder runtime;
    const juce::TemporaryFile config;
    ASSERT_TRUE(config.getFile().createDirectory());
    setenv("XDG_CONFIG_HOME", config.getFile().getFullPathName().toRawUTF8(), 1);

    const auto desktopEntry =
        juce::File(KORVANE_SOURCE_DIR).getChildFile("packaging/com.korvane.edit.desktop").loadFileAsString();
    juce::String wantedClass;
    for (const auto& line : juce::StringArray::fromLines(desktopEntry))
        if (line.startsWith("StartupWMClass="))
            wantedClass = line.fromFirstOccurrenceOf("=", false, false);
    ASSERT_TRUE(wantedClass.isNotEmpty()) << "the desktop entry names no StartupWMClass";

    RunningEditor editor(
        {"--device", "unix:" + config.getFile().getChildFile("no-speaker").getFullPathName()});
    unsetenv("XDG_CONFIG_HOME");
    ASSERT_TRUE(editor.started);
    const auto title = "^KORVANE Edit  \\[not connected!\\]$";
    ASSERT_TRUE(waitFor([&] { return !windowsNamed(title).isEmpty(); }, 10000));
    const auto id = windowsNamed(title)[0];

    // WM_CLASS(STRING) = "instance", "class"
    const auto classes = run({"xprop", "-id", id, "WM_CLASS"});
    EXPECT_TRUE(classes.contains("\"" + wantedClass + "\", \"" + wantedClass + "\"")) << classes;
    // For each size: its width and height, then its pixels (non-premultiplied
    // ARGB), the application icon as it is stored in that size.
    const auto icon =
        run({"xprop", "-len", "1000000", "-id", id, "-f", "_NET_WM_ICON", "32c", " $0+\n", "_NET_WM_ICON"});
    std::istringstream numbers(
        icon.fromFirstOccurrenceOf(")", false, false).replaceCharacter(',', ' ').toStdString());
    std::vector<juce::uint32> values;
    for (unsigned long value = 0; numbers >> value;)
        values.push_back((juce::uint32) value);
    size_t at = 0;
    for (const auto& [size, file] :
         {std::pair{48, "resources/app-icon-48.png"}, std::pair{128, "resources/app-icon-128.png"}})
    {
        SCOPED_TRACE(file);
        const auto png = juce::ImageFileFormat::loadFrom(juce::File(KORVANE_SOURCE_DIR).getChildFile(file));
        ASSERT_EQ(png.getWidth(), size);
        ASSERT_GE(values.size(), at + 2u + (size_t) (size * size)) << icon.substring(0, 80);
        EXPECT_EQ(values[at], (juce::uint32) size);
        EXPECT_EQ(values[at + 1], (juce::uint32) size);
        int wrong = 0;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                if (values[at + 2 + (size_t) (y * size + x)] != png.getPixelAt(x, y).getARGB())
                    ++wrong;
        EXPECT_EQ(wrong, 0);
        at += 2u + (size_t) (size * size);
    }
    EXPECT_EQ(values.size(), at) << "an icon more than the two sizes";
}

// Told whose dialog a window is, the window manager shows the connect
// question at its own size over the editor's window, not over the whole screen.
TEST(Program, ItsQuestionIsADialogOfItsWindow)
{
    if (run({"xprop", "-version"}).isEmpty() || run({"xdotool", "version"}).isEmpty())
        FAIL() << "xprop or xdotool is not installed (scripts/install-deps.sh installs them)";
    const program_rig::PrivateRuntimeFolder runtime;
    RunningEditor editor({"--simulate", "11"});
    ASSERT_TRUE(editor.started);
    const auto question = "^GD82-P Speaker connected!$";
    ASSERT_TRUE(waitFor([&] { return !windowsNamed(question).isEmpty(); }, 10000));
    const auto main = windowsNamed("^KORVANE Edit  \\[not connected!\\]$");
    ASSERT_EQ(main.size(), 1);
    const auto id = windowsNamed(question)[0];

    const auto owner = run({"xprop", "-id", id, "WM_TRANSIENT_FOR", "_NET_WM_WINDOW_TYPE"});
    EXPECT_TRUE(owner.contains("window id # 0x" + juce::String::toHexString(main[0].getLargeIntValue())))
        << owner << "(the editor's window: " << main[0] << ")";
    EXPECT_TRUE(owner.contains("_NET_WM_WINDOW_TYPE_DIALOG")) << owner;

    // The window manager may take a moment to place the box it was handed.
    const auto widthIn = [](const juce::String& xwininfoOutput)
    {
        return xwininfoOutput.fromFirstOccurrenceOf("Width:", false, false)
            .upToFirstOccurrenceOf("\n", false, false)
            .getIntValue();
    };
    const int screenWidth = widthIn(run({"xwininfo", "-root"}));
    int width = 0;
    EXPECT_TRUE(waitFor(
        [&]
        {
            width = widthIn(run({"xwininfo", "-id", id}));
            return width > 0 && width < screenWidth / 2;
        },
        5000))
        << "the question is " << width << " pixels wide on a screen of " << screenWidth;
}
