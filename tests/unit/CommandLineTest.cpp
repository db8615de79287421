/*
 * Checks how launch arguments turn into options, and how a later start passes its preset file to
 * an editor already running. Most tests walk a table of command lines through parse() and compare
 * the options or the refusal. The hand-over is tested in both directions: handOverText() makes the
 * text from the options, and presetFileFromHandOver() turns it back into a file. A second route,
 * presetFileFromStartCommand(), starts from the raw command line instead and does its own
 * splitting.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>

namespace
{
CommandLineResult parse(const char* line)
{
    // Splits at spaces and knows no quotes, so a path with a space cannot be written in these
    // lines. An empty line gives no arguments at all.
    return parseCommandLine(juce::StringArray::fromTokens(line, " ", ""));
}
} // namespace

TEST(CommandLine, ReadsEveryAcceptedForm)
{
    using Link = LaunchOptions::Link;
    struct Case
    {
        const char* line;
        Link link;
        // Rows without a model number expect 2, the default, even where no speaker is simulated.
        int model;
        // The device arguments as given, joined by spaces. Naming hidapi alone keeps the hidapi
        // link but still lists it here, while no --device leaves this empty.
        const char* device;
        const char* log;
        // The fields from here on have defaults, so a row stops at the last one it needs.
        const char* preset = "";
        const char* serial = "";
        bool loud = false;
    } cases[] = {
        {"", Link::hidapi, 2, "", ""},
        {"--simulate", Link::simulate, 2, "", ""},
        {"--simulate 0", Link::simulate, 0, "", ""},
        {"--simulate 42", Link::simulate, 42, "", ""},
        {"--simulate --log-osc osc.txt", Link::simulate, 2, "", "osc.txt"},
        {"--log-osc osc.txt --simulate 7", Link::simulate, 7, "", "osc.txt"},
        {"--device unix:/tmp/speaker", Link::device, 2, "unix:/tmp/speaker", ""},
        {"--device hidapi", Link::hidapi, 2, "hidapi", ""},
        {"live.vpr", Link::hidapi, 2, "", "", "live.vpr"},
        {"--simulate live.vpr", Link::simulate, 2, "", "", "live.vpr"},
        {"--simulate 5 /home/u/a.vpr --log-osc osc.txt", Link::simulate, 5, "", "osc.txt", "/home/u/a.vpr"},
        {"-- -odd.vpr", Link::hidapi, 2, "", "", "-odd.vpr"},
        // Several devices: the speakers of all of them, one chosen by serial number.
        {"--device unix:/a --device hidapi --serial KV7", Link::device, 2, "unix:/a hidapi", "", "", "KV7"},
        {"--serial KV7", Link::hidapi, 2, "", "", "", "KV7"},
        {"--simulate 3 --loud", Link::simulate, 3, "", "", "", "", true},
        {"--loud --simulate", Link::simulate, 2, "", "", "", "", true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.line);
        const auto result = parse(c.line);
        // Stops the whole test at the first refused line, since its options would say nothing
        // useful in the checks below.
        ASSERT_TRUE(result.ok) << result.error;
        EXPECT_EQ(result.options.link, c.link);
        EXPECT_EQ(result.options.simulatedModel, c.model);
        EXPECT_EQ(result.options.deviceSpecs.joinIntoString(" "), juce::String(c.device));
        EXPECT_EQ(result.options.serial, juce::String(c.serial));
        EXPECT_EQ(result.options.oscLogPath, juce::String(c.log));
        EXPECT_EQ(result.options.presetPath, juce::String(c.preset));
        EXPECT_EQ(result.options.loudSimulation, c.loud);
        EXPECT_FALSE(result.options.showHelp);
    }
}

TEST(CommandLine, RefusesBadArgumentsWithAReason)
{
    // The model must lie in 0 to 42, so 43 and -1 fall just outside, and 007 is refused although
    // its value would fit. --loud needs --simulate: it fails alone and with a device.
    for (const char* line :
         {"--simulate 43", "--simulate -1", "--simulate two", "--simulate 007", "--device",
          "--device /dev/hidraw0", "--device unix:", "--log-osc", "--simulate --device unix:/x",
          "--device unix:/x --simulate", "--simulate --simulate", "--device unix:/x --device unix:/x",
          "--serial", "--serial a --serial b", "--frobnicate", "a.vpr b.vpr", "--loud",
          "--device unix:/x --loud"})
    {
        SCOPED_TRACE(line);
        const auto result = parse(line);
        EXPECT_FALSE(result.ok);
        EXPECT_TRUE(result.error.isNotEmpty());
    }
}

TEST(CommandLine, ThePresetFileReachesARunningEditorAsAWholePath)
{
    // Absolute paths as this system writes them ("/home/..." is no whole path on Windows).
    const auto temp = juce::File::getSpecialLocation(juce::File::tempDirectory);
    const auto folder = temp.getChildFile("presets");
    const auto gig = folder.getChildFile("show").getChildFile("gig.vpr");
    // The relative path is resolved against the folder passed in: show/gig.vpr under presets
    // becomes presets/show/gig.vpr. It has to happen before the hand-over, as the running editor
    // may have another working folder.
    const auto relative = parse("--simulate show/gig.vpr").options;
    EXPECT_EQ(relative.presetFile(folder), gig);
    EXPECT_EQ(handOverText(relative, folder), gig.getFullPathName());
    EXPECT_EQ(presetFileFromHandOver(handOverText(relative, folder)), gig);
    // Passed as one ready argument, because parse() would cut it at the space into two files.
    // Being absolute, it ignores the folder.
    const auto spaced = temp.getChildFile("a b.vpr");
    EXPECT_EQ(parseCommandLine({spaced.getFullPathName()}).options.presetFile(folder), spaced);

    // A start without a file only brings the running editor to the front.
    EXPECT_EQ(handOverText(parse("--simulate").options, folder), "");
    // The receiving side takes whole paths only; empty or relative text gives no file rather than
    // a guess at the folder.
    for (const char* text : {"", "gig.vpr", "show/gig.vpr"})
        EXPECT_EQ(presetFileFromHandOver(text), juce::File()) << text;
}

TEST(CommandLine, ARunningEditorTakesOnlyAPresetFile)
{
    struct Case
    {
        const char* line;
        // The names of the options that cannot be taken over, without their values. --device
        // hidapi is among them although it selects the default link, so comparing the link alone
        // would not find it.
        const char* refused;
    } cases[] = {
        {"", ""},
        {"gig.vpr", ""},
        {"--simulate 5 gig.vpr", "--simulate"},
        {"--device unix:/s", "--device"},
        {"--device hidapi", "--device"},
        {"--serial KV7 --log-osc osc.txt gig.vpr", "--serial --log-osc"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(optionsARunningEditorCannotTake(parse(c.line).options).joinIntoString(" "), c.refused)
            << c.line;
}

TEST(CommandLine, TheFrameworksHandOverNamesTheFileOfTheLaterStartsCommandLine)
{
    // Where JUCE hands a later start's command line over, quoted as Windows
    // quotes it; only a whole path can be opened by the running editor.
    const auto gig = juce::File::getSpecialLocation(juce::File::tempDirectory)
                         .getChildFile(juce::String::fromUTF8("Live \xc3\xa9t\xc3\xa9"))
                         .getChildFile("gig.vpr");
    // The folder's name holds a space and accented letters, so the path survives only if the
    // quotes are honoured and the text is kept as Unicode.
    const auto quoted = "\"" + gig.getFullPathName() + "\"";
    const struct
    {
        juce::String commandLine;
        // An empty file means that nothing is opened. Options that belong to a link or log,
        // unknown options, relative paths and two files at once all end so, even when a valid path
        // is present.
        juce::File expected;
    } cases[] = {
        {quoted, gig},
        {" " + quoted + " ", gig},
        {"-- " + quoted, gig},
        // As a second start on Linux is refused: the running editor keeps its link and log.
        {"--simulate 3 " + quoted, {}},
        {"--log-osc osc.txt " + quoted, {}},
        {"", {}},
        {"--simulate", {}},
        {"gig.vpr", {}},
        {"\"show/gig.vpr\"", {}},
        {"--bogus " + quoted, {}},
        {quoted + " " + quoted, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(presetFileFromStartCommand(c.commandLine), c.expected) << c.commandLine;
}

// The usage text is checked by fragments: its wording is free to change, but these spellings must
// stay in it.
TEST(CommandLine, HelpAndUsage)
{
    EXPECT_TRUE(parse("--help").options.showHelp);
    EXPECT_TRUE(usageText().contains("--simulate [MODEL]"));
    EXPECT_TRUE(usageText().contains("--device unix:PATH"));
    EXPECT_TRUE(usageText().contains("--log-osc FILE"));
    EXPECT_TRUE(usageText().contains("--serial S"));
    EXPECT_TRUE(usageText().contains("FILE.vpr"));
}
