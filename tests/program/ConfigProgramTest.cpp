// The configuration page of the real editor, against the speaker program:
// a position button clicked and a delay typed reach the speaker.
#include "ProgramRig.h"

#include <gtest/gtest.h>

using namespace program_rig;

namespace
{
// The window draws its own title bar: its content starts 1 pixel in and 27
// down; the pages start below the tabs, 8 pixels in and 8 + 30 down from there.
constexpr int pageX = 1 + 8, pageY = 27 + 8 + 30;
} // namespace

TEST(ConfigProgram, APositionClickedAndADelayTypedReachTheSpeaker)
{
    if (!haveXdotool())
        GTEST_SKIP() << "xdotool is not installed (scripts/install-deps.sh installs it)";

    const PrivateRuntimeFolder runtime;
    const SpeakerProgram speaker({"--model", "9", "--name", "CfgProg"});
    ASSERT_TRUE(speaker.ready);
    const auto speakerSaid = [&](const juce::String& line) { return speaker.said(line); };

    RunningProgram editor(editorProgram, {"--device", speaker.device()});
    ASSERT_TRUE(editor.started);
    const juce::String question = "^CfgProg Speaker connected!$";
    const bool asked = waitFor([&] { return !windowsNamed(question).isEmpty(); }, 10000);
    ASSERT_TRUE(asked) << "the connect question did not appear";
    ASSERT_TRUE(answerWithReturn(question));

    const juce::String title = "^KORVANE Edit  \\[connected: MR152-P\\]$";
    ASSERT_TRUE(waitFor([&] { return !windowsNamed(title).isEmpty(); }, 10000));
    const juce::String window = windowsNamed(title)[0];
    ASSERT_TRUE(waitFor([&] { return speakerSaid("<- /model"); }, 5000)) << "the values were not requested";

    // The "  Configuration  " tab, then "Floor", the third position button of this model.
    clickAt(window, 8 + 1 + 115, 27 + 8 + 15);
    const bool positionSent = waitFor(
        [&]
        {
            clickAt(window, pageX + 466 + 40, pageY + 228 + 2 * 30 + 12);
            return waitFor([&] { return speakerSaid("<- /position 2"); }, 1000);
        },
        10000);
    EXPECT_TRUE(positionSent) << speaker.lastLines();

    // 12.5 typed into the ms box, as many times as it takes the window to have the keyboard.
    const bool delaySent = waitFor(
        [&]
        {
            clickAt(window, pageX + 180 + 30, pageY + 348 + 10);
            pressKeys(window, "ctrl+a 1 2 period 5 Return");
            return waitFor([&] { return speakerSaid("<- /delay 12.5 0"); }, 1000);
        },
        15000);
    EXPECT_TRUE(delaySent) << speaker.lastLines();
}
