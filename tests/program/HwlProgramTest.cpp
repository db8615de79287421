// The feedback tab of the real editor, against the speaker program: "Learn"
// started with the mouse shows its progress window, and the filters the
// speaker finds light up on the tab.
#include "ProgramRig.h"

#include <gtest/gtest.h>
#include <juce_graphics/juce_graphics.h>

using namespace program_rig;

namespace
{
// The window's content starts 1 pixel in and 27 down; the pages 8 pixels in
// and 8 + 30 down from there; the filter tabs 176 + 30 down in their page.
constexpr int tabX = 1 + 8, tabY = 27 + 8 + 30 + 176 + 30;

/** What window `id` shows now, or a null image. */
juce::Image capture(const juce::String& id)
{
    const juce::TemporaryFile shot(".png");
    run({"import", "-window", id, shot.getFile().getFullPathName()});
    return juce::ImageFileFormat::loadFrom(shot.getFile());
}

/** Which of the eight active indicators differ from the last one, which no
    learn run here reaches: "11111000" for the first five. */
juce::String litIndicators(const juce::Image& window)
{
    juce::String lit;
    const auto area = [](int i) { return juce::Rectangle<int>(tabX + 190 + 50 * i, tabY + 34, 24, 24); };
    for (int i = 0; i < 8; ++i)
    {
        int difference = 0;
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 24; ++x)
            {
                const auto a = window.getPixelAt(area(i).getX() + x, area(i).getY() + y);
                const auto b = window.getPixelAt(area(7).getX() + x, area(7).getY() + y);
                difference += std::abs(a.getRed() - b.getRed()) + std::abs(a.getGreen() - b.getGreen()) +
                              std::abs(a.getBlue() - b.getBlue());
            }
        lit << (difference > 200 ? "1" : "0");
    }
    return lit;
}
} // namespace

TEST(HwlProgram, LearnShowsItsProgressAndLightsTheFiltersFound)
{
    if (!haveXdotool() || run({"import", "-version"}).isEmpty())
        GTEST_SKIP() << "xdotool or imagemagick is not installed (scripts/install-deps.sh installs them)";

    // A learn run of 2 s in which the speaker finds five filters.
    const PrivateRuntimeFolder runtime;
    const SpeakerProgram speaker({"--name", "HwlProg", "--latency", "20", "--learn-ms", "2000"});
    ASSERT_TRUE(speaker.ready);
    const auto speakerLog = [&] { return speaker.logText(); };

    RunningProgram editor(editorProgram, {"--device", speaker.device()});
    ASSERT_TRUE(editor.started);
    const juce::String question = "^HwlProg Speaker connected!$";
    const bool asked = waitFor([&] { return !windowsNamed(question).isEmpty(); }, 10000);
    ASSERT_TRUE(asked) << "the connect question did not appear";
    ASSERT_TRUE(answerWithReturn(question));

    const juce::String title = "^KORVANE Edit  \\[connected: KX12\\]$";
    ASSERT_TRUE(waitFor([&] { return !windowsNamed(title).isEmpty(); }, 10000));
    const juce::String window = windowsNamed(title)[0];
    ASSERT_TRUE(waitFor([&] { return speakerLog().contains("<- /devname"); }, 5000));

    // "  Equaliser  ", then its "HWL" tab: no filter is active yet.
    clickAt(window, 1 + 8 + 219, 27 + 8 + 15);
    juce::Thread::sleep(300);
    clickAt(window, tabX + 155, tabY - 15);
    ASSERT_TRUE(waitFor([&] { return litIndicators(capture(window)) == "00000000"; }, 3000));

    // "Learn", then "Start" (its shortcut s) in the question. The progress
    // window has the question's title: the key goes to the question only
    // until the speaker is in learn mode.
    clickAt(window, tabX + 16 + 40, tabY + 76 + 12);
    // The window manager numbers a second window of the same title ("... <2>").
    const juce::String learnTitle = "^HWL Learn Function( <[0-9]+>)?$";
    ASSERT_TRUE(waitFor([&] { return !windowsNamed(learnTitle).isEmpty(); }, 5000)) << "no question";
    const juce::String learnQuestion = windowsNamed(learnTitle)[0];
    const auto learning = [&] { return speakerLog().contains("<- /hwlmode 3"); };
    for (int attempt = 0; attempt < 10 && !learning(); ++attempt)
    {
        run({"xdotool", "windowactivate", "--sync", learnQuestion});
        run({"xdotool", "key", "--window", learnQuestion, "s"});
        waitFor(learning, 1000);
    }
    ASSERT_TRUE(learning()) << speakerLog().getLastCharacters(1000);

    // The progress window: a window of that title other than the question.
    const auto progressWindow = [&]
    {
        for (const auto& id : windowsNamed(learnTitle))
            if (id != learnQuestion)
                return id;
        return juce::String();
    };
    ASSERT_TRUE(waitFor([&] { return progressWindow().isNotEmpty(); }, 3000)) << "no progress window";

    // The speaker reports what it found and leaves learn mode; the editor's
    // window counts on (it runs at the speaker's usual pace) until cancelled.
    ASSERT_TRUE(waitFor([&] { return speakerLog().contains("-> /hwlmode 2"); }, 10000))
        << speakerLog().getLastCharacters(1000);
    const juce::String progress = progressWindow();
    ASSERT_TRUE(progress.isNotEmpty()) << "the progress window closed before its 32 steps";
    for (int attempt = 0; attempt < 10 && !speakerLog().contains("<- /hwlmode 0"); ++attempt)
    {
        run({"xdotool", "windowactivate", "--sync", progress});
        // Escape, a shortcut of its "Cancel" that is harmless should it reach the main window.
        run({"xdotool", "key", "--window", progress, "Escape"});
        waitFor([&] { return speakerLog().contains("<- /hwlmode 0"); }, 1000);
    }
    EXPECT_TRUE(speakerLog().contains("<- /hwlmode 0")) << "Cancel sent no mode 0";
    ASSERT_TRUE(waitFor([&] { return windowsNamed(learnTitle).isEmpty(); }, 3000));

    juce::String lit;
    EXPECT_TRUE(waitFor(
        [&]
        {
            lit = litIndicators(capture(window));
            return lit == "11111000";
        },
        5000))
        << lit;
}
