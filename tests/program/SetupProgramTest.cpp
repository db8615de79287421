// The setup page of the real editor: a preset stored to the speaker program
// comes back as the slot's name, and preset files named on the command line
// load at start-up or go to the editor already running.
#include "ProgramRig.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <cstdlib>

using namespace program_rig;

namespace
{
// The window draws its own title bar: its content starts 1 pixel in and 27
// down; the pages start below the tabs, 8 pixels in and 8 + 30 down from there.
constexpr int pageX = 1 + 8, pageY = 27 + 8 + 30;

juce::File fixture(const char* name)
{
    return juce::File(KORVANE_SOURCE_DIR).getChildFile("tests/fixtures").getChildFile(name);
}

/** A folder of the test's own holding a copy of the fixture preset, and a
    socket there that no speaker serves. */
struct PresetFolder
{
    PresetFolder()
    {
        EXPECT_TRUE(folder.getFile().createDirectory());
        EXPECT_TRUE(fixture("stage-left.vpr").copyFileTo(preset));
    }
    /** The --device argument of the speaker that is not there. */
    juce::String noSpeaker() const
    {
        return "unix:" + folder.getFile().getChildFile("none.sock").getFullPathName();
    }

    const juce::TemporaryFile folder;
    const juce::File preset = folder.getFile().getChildFile("stage left.vpr");
};

juce::String titlePattern(const char* state, const char* model)
{
    return juce::String("^KORVANE Edit  \\[") + state + ": " + model + "\\]$";
}
} // namespace

TEST(SetupProgram, APresetStoredInSlotTwoComesBackAsTheSlotsName)
{
    if (!haveXdotool())
        GTEST_SKIP() << "xdotool is not installed (scripts/install-deps.sh installs it)";
    const PrivateRuntimeFolder runtime;

    const SpeakerProgram speaker({"--model", "9", "--name", "SetupProg"});
    ASSERT_TRUE(speaker.ready);
    RunningProgram editor(editorProgram, {"--device", speaker.device()});
    ASSERT_TRUE(editor.started);
    const juce::String question = "^SetupProg Speaker connected!$";
    ASSERT_TRUE(waitFor([&] { return !windowsNamed(question).isEmpty(); }, 10000))
        << "the connect question did not appear";
    ASSERT_TRUE(answerWithReturn(question));

    const auto title = titlePattern("connected", "MR152-P");
    ASSERT_TRUE(waitFor([&] { return !windowsNamed(title).isEmpty(); }, 10000));
    const juce::String window = windowsNamed(title)[0];
    ASSERT_TRUE(waitFor([&] { return speaker.said("<- /preset/name 20 0"); }, 5000))
        << "slot names not requested";

    // Slot 2, a preset name typed, Store: as many times as it takes the window to have the keyboard.
    const bool stored = waitFor(
        [&]
        {
            clickAt(window, pageX + 372 + 10, pageY + 202 + 24 + 10);
            clickAt(window, pageX + 412 + 48, pageY + 126 + 12);
            pressKeys(window, "ctrl+a shift+g i g space 2");
            clickAt(window, pageX + 336 + 28, pageY + 158 + 12);
            return waitFor([&] { return speaker.said("<- /preset/save 2 0 \"Gig 2\""); }, 1000);
        },
        15000);
    ASSERT_TRUE(stored) << speaker.lastLines();
    ASSERT_TRUE(waitFor([&] { return speaker.said("-> /preset/save 2 0 \"Gig 2\""); }, 3000));

    // The slot's name box shows what the speaker answered: copied out of it as a user would.
    juce::String copied;
    const bool shown = waitFor(
        [&]
        {
            clickAt(window, pageX + 412 + 50, pageY + 202 + 24 + 10);
            pressKeys(window, "ctrl+a ctrl+c");
            return waitFor(
                [&]
                {
                    copied = juce::SystemClipboard::getTextFromClipboard();
                    return copied == "Gig 2";
                },
                1000);
        },
        10000);
    EXPECT_TRUE(shown) << "slot 2 shows \"" << copied << "\"";
}

TEST(SetupProgram, APresetFileOnTheCommandLineSetsTheModelAndASecondStartHandsItsFileOver)
{
    if (!haveXdotool())
        GTEST_SKIP() << "xdotool is not installed (scripts/install-deps.sh installs it)";
    const PrivateRuntimeFolder runtime;
    const PresetFolder files;
    const auto& folder = files.folder;
    const auto& preset = files.preset;

    // No speaker: the editor stays offline, and the file's model (KX12) becomes the editor's.
    RunningProgram editor(editorProgram, {"--device", files.noSpeaker(), preset.getFullPathName()});
    ASSERT_TRUE(editor.started);
    EXPECT_TRUE(waitFor([&] { return !windowsNamed(titlePattern("offline", "KX12")).isEmpty(); }, 10000))
        << "the title did not show the file's model";

    // A second start with a file that is not there, named relative to its own folder: it
    // ends at once, and the running editor shows the Load button's alert and goes on.
    RunningProgram second("/bin/sh", {"-c", "cd \"$0\" && exec \"$1\" missing.vpr",
                                      folder.getFile().getFullPathName(), editorProgram});
    ASSERT_TRUE(second.started);
    EXPECT_TRUE(second.process.waitForProcessToFinish(10000));
    EXPECT_EQ(second.process.getExitCode(), 0u);
    const juce::String alert = "^Failed to open file\\.\\.\\.$";
    EXPECT_TRUE(waitFor([&] { return !windowsNamed(alert).isEmpty(); }, 10000))
        << "no alert for the missing file";
    EXPECT_TRUE(answerWithReturn(alert));
    EXPECT_TRUE(editor.process.isRunning());
    EXPECT_FALSE(windowsNamed(titlePattern("offline", "KX12")).isEmpty());
}

TEST(SetupProgram, ASecondStartWithOptionsTheRunningEditorCannotTakeSaysSoAndFails)
{
    if (!haveXdotool())
        GTEST_SKIP() << "xdotool is not installed (scripts/install-deps.sh installs it)";
    const PrivateRuntimeFolder runtime;
    const PresetFolder files;
    const auto& folder = files.folder;
    const auto& preset = files.preset;
    const auto noSpeaker = files.noSpeaker();
    RunningProgram editor(editorProgram, {"--device", noSpeaker});
    ASSERT_TRUE(editor.started);
    const juce::String noModel = "^KORVANE Edit  \\[not connected!\\]$";
    ASSERT_TRUE(waitFor([&] { return !windowsNamed(noModel).isEmpty(); }, 10000));

    struct Case
    {
        juce::StringArray args;
        const char* named; ///< what the message names
    } cases[] = {
        {{"--simulate", "5"}, "--simulate"},
        {{"--device", noSpeaker, preset.getFullPathName()}, "--device"},
        {{"--log-osc", folder.getFile().getChildFile("osc.txt").getFullPathName()}, "--log-osc"},
        {{"--serial", "KV7", preset.getFullPathName()}, "--serial"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.named);
        juce::ChildProcess second;
        juce::StringArray command{editorProgram};
        command.addArray(c.args);
        ASSERT_TRUE(second.start(command, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr));
        const auto said = second.readAllProcessOutput();
        ASSERT_TRUE(second.waitForProcessToFinish(10000));
        EXPECT_EQ(second.getExitCode(), 1u);
        EXPECT_TRUE(said.contains("already running") && said.contains(c.named)) << said;
    }
    // The file named beside them was not handed over: the editor still has no model.
    EXPECT_TRUE(editor.process.isRunning());
    EXPECT_FALSE(windowsNamed(noModel).isEmpty());
    EXPECT_TRUE(windowsNamed(titlePattern("offline", "KX12")).isEmpty());
}

TEST(SetupProgram, OfSeveralSpeakersTheSerialNumberChoosesOneAndSearchMovesToTheNext)
{
    if (!haveXdotool())
        GTEST_SKIP() << "xdotool is not installed (scripts/install-deps.sh installs it)";
    const PrivateRuntimeFolder runtime;
    const SpeakerProgram left({"--name", "Left", "--serial", "KV-L"});
    const SpeakerProgram right({"--name", "Right", "--serial", "KV-R", "--model", "9"});
    ASSERT_TRUE(left.ready && right.ready);
    RunningProgram editor(editorProgram,
                          {"--device", left.device(), "--device", right.device(), "--serial", "KV-R"});
    ASSERT_TRUE(editor.started);

    // The one asked for, though another comes first.
    ASSERT_TRUE(waitFor([&] { return !windowsNamed("^Right Speaker connected!$").isEmpty(); }, 10000))
        << "the speaker with the serial number asked for was not asked about";
    EXPECT_TRUE(windowsNamed("^Left Speaker connected!$").isEmpty());
    ASSERT_TRUE(answerWithReturn("^Right Speaker connected!$"));
    const auto online = titlePattern("connected", "MR152-P");
    ASSERT_TRUE(waitFor([&] { return !windowsNamed(online).isEmpty(); }, 10000));
    const juce::String window = windowsNamed(online)[0];

    // Connect (offline), then Search: the next speaker, around to the first.
    clickAt(window, pageX + 24 + 60, pageY + 30 + 12);
    ASSERT_TRUE(waitFor([&] { return windowsNamed(online).isEmpty(); }, 10000)) << "still online";
    // Once: every click moves on.
    clickAt(window, pageX + 24 + 60, pageY + 62 + 12);
    const bool asked = waitFor([&] { return !windowsNamed("^Left Speaker connected!$").isEmpty(); }, 10000);
    ASSERT_TRUE(asked) << "Search did not move to the other speaker";
    ASSERT_TRUE(answerWithReturn("^Left Speaker connected!$"));
    EXPECT_TRUE(waitFor([&] { return !windowsNamed(titlePattern("connected", "KX12")).isEmpty(); }, 10000));
    EXPECT_TRUE(left.said("<- /online"));
}
