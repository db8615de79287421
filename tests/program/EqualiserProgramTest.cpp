// The equaliser page of the real editor, against the speaker program: a band
// handle dragged on the graph reaches the speaker with its new frequency and gain.
#include "ProgramRig.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace program_rig;

namespace
{
// The window's content starts 1 pixel in and 27 down; the pages 8 pixels in
// and 8 + 30 down from there; the graph at (50, 10) of its page.
constexpr int graphX = 1 + 8 + 50, graphY = 27 + 8 + 30 + 10;

/** The frequency, gain and Q of the last "/peq/03" the speaker logged, or
    nothing. Lines read `<- /peq/03 "PEQ" 500 0 1`. */
juce::StringArray lastBand3(const juce::String& log)
{
    juce::String last;
    for (const auto& line : juce::StringArray::fromLines(log))
        if (line.startsWith("<- /peq/03 ") && line.contains("\""))
            last = line;
    juce::StringArray fields;
    fields.addTokens(last.fromLastOccurrenceOf("\"", false, false).trim(), " ", {});
    return fields;
}
} // namespace

TEST(EqualiserProgram, ADraggedBandHandleReachesTheSpeaker)
{
    if (!haveXdotool())
        GTEST_SKIP() << "xdotool is not installed (scripts/install-deps.sh installs it)";

    const PrivateRuntimeFolder runtime;
    const SpeakerProgram speaker({"--name", "EqProg", "--latency", "20"});
    ASSERT_TRUE(speaker.ready);
    const auto speakerLog = [&] { return speaker.logText(); };

    RunningProgram editor(editorProgram, {"--device", speaker.device()});
    ASSERT_TRUE(editor.started);
    const juce::String question = "^EqProg Speaker connected!$";
    const bool asked = waitFor([&] { return !windowsNamed(question).isEmpty(); }, 10000);
    ASSERT_TRUE(asked) << "the connect question did not appear";
    ASSERT_TRUE(answerWithReturn(question));

    const juce::String title = "^KORVANE Edit  \\[connected: KX12\\]$";
    ASSERT_TRUE(waitFor([&] { return !windowsNamed(title).isEmpty(); }, 10000));
    const juce::String window = windowsNamed(title)[0];
    // Band 3 ("PEQ 1") of the speaker's starting values, at 500 Hz and 0 dB.
    ASSERT_TRUE(waitFor(
        [&] { return lastBand3(speakerLog()).size() == 0 && speakerLog().contains("<- /devname"); }, 5000));
    ASSERT_TRUE(speakerLog().contains("-> /peq/03 \"PEQ\" 500 0"));

    // The "  Equaliser  " tab.
    clickAt(window, 1 + 8 + 219, 27 + 8 + 15);
    juce::Thread::sleep(300);

    // The handle's centre sits over the band's frequency, 11 pixels down.
    const int x = graphX + (int) std::lround(660.0 * std::log(500.0 / 20.0) / std::log(1000.0));
    const int y = graphY + 11;
    run({"xdotool", "mousemove", "--window", window, juce::String(x), juce::String(y)});
    run({"xdotool", "mousedown", "1"});
    // 40 pixels to the right, then 20 up, in steps as a hand makes them.
    for (int i = 0; i < 10; ++i)
    {
        run({"xdotool", "mousemove_relative", "--", "4", "0"});
        juce::Thread::sleep(20);
    }
    for (int i = 0; i < 5; ++i)
    {
        run({"xdotool", "mousemove_relative", "--", "0", "-4"});
        juce::Thread::sleep(20);
    }
    run({"xdotool", "mouseup", "1"});

    // The pointer ended 40 pixels right of 500 Hz (about 760 Hz) and 20 up (+5 dB).
    ASSERT_TRUE(waitFor(
        [&] { return lastBand3(speakerLog()).size() == 3 && lastBand3(speakerLog())[1] == "5"; }, 5000))
        << speakerLog().getLastCharacters(2000);
    const auto band = lastBand3(speakerLog());
    EXPECT_GT(band[0].getDoubleValue(), 650.0) << band.joinIntoString(" ");
    EXPECT_LT(band[0].getDoubleValue(), 900.0) << band.joinIntoString(" ");
    EXPECT_EQ(band[2], "1");
}
