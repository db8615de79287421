// What every installed program owes a shell user: --help and --version on
// standard output with status 0, and a manual page and a bash completion that
// know every option and command the program's help lists.
#include "model/AppVersion.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

namespace
{
struct Ran
{
    int status = -1;
    juce::String out;
    juce::String err;
};

/** Runs `program` from the build with `args`, stderr kept apart from stdout. */
Ran runProgram(const juce::String& program, const juce::StringArray& args)
{
    const juce::TemporaryFile errors;
    juce::StringArray command{"sh", "-c", "errors=$1; shift; exec \"$@\" 2>\"$errors\"", "sh",
                              errors.getFile().getFullPathName()};
    command.add(juce::File(KORVANE_BINARY_DIR).getChildFile("bin").getChildFile(program).getFullPathName());
    command.addArray(args);
    Ran ran;
    juce::ChildProcess child;
    if (!child.start(command, juce::ChildProcess::wantStdOut))
        return ran;
    ran.out = child.readAllProcessOutput();
    if (child.waitForProcessToFinish(30000))
        ran.status = (int) child.getExitCode();
    ran.err = errors.getFile().loadFileAsString();
    return ran;
}

const char* const programs[] = {"korvane-edit", "korvane-preset", "korvane-speaker-sim"};

/** Every "--option" a help text names. */
juce::StringArray optionsIn(const juce::String& help)
{
    juce::StringArray options;
    for (auto word : juce::StringArray::fromTokens(help, " \n[]|,()", ""))
        if (word.startsWith("--") && word.length() > 2)
            options.addIfNotAlreadyThere(word.upToFirstOccurrenceOf("=", false, false));
    return options;
}

/** The commands of korvane-preset's usage ("korvane-preset show FILE"). */
juce::StringArray commandsIn(const juce::String& help)
{
    juce::StringArray commands;
    for (const auto& line : juce::StringArray::fromLines(help))
    {
        const auto words = juce::StringArray::fromTokens(
            line.fromFirstOccurrenceOf("korvane-preset ", false, false), " ", "");
        if (line.contains("korvane-preset ") && !words.isEmpty() && !words[0].startsWith("-"))
            commands.addIfNotAlreadyThere(words[0]);
    }
    return commands;
}

juce::File packaging(const juce::String& path)
{
    return juce::File(KORVANE_SOURCE_DIR).getChildFile("packaging").getChildFile(path);
}
} // namespace

TEST(ProgramConventions, HelpAndVersionOnStandardOutput)
{
    for (const juce::String program : programs)
    {
        SCOPED_TRACE(program);
        const auto version = runProgram(program, {"--version"});
        EXPECT_EQ(version.status, 0) << version.err;
        EXPECT_EQ(version.out, program + " " + AppVersion::text + "\n");
        // Nothing of it on stderr (a debug build's framework may log its own banner there).
        EXPECT_FALSE(version.err.contains(AppVersion::text)) << version.err;

        for (const char* help : {"--help", "-h"})
        {
            const auto shown = runProgram(program, {help});
            EXPECT_EQ(shown.status, 0) << help << ": " << shown.err;
            EXPECT_TRUE(shown.out.startsWith("usage: " + program)) << shown.out;
            EXPECT_TRUE(shown.out.contains("--version")) << shown.out;
            EXPECT_FALSE(shown.err.contains("usage:")) << help << ": " << shown.err;
        }

        // A mistake is still reported where scripts look for it.
        const auto wrong = runProgram(program, {"--frobnicate"});
        EXPECT_EQ(wrong.status, 2);
        EXPECT_EQ(wrong.out, "");
        EXPECT_TRUE(wrong.err.contains("usage: " + program)) << wrong.err;
    }
}

TEST(ProgramConventions, ManualPagesAndCompletionsKnowEveryOption)
{
    for (const juce::String program : programs)
    {
        SCOPED_TRACE(program);
        const auto help = runProgram(program, {"--help"}).out;
        const auto manual = packaging("man/" + program + ".1").loadFileAsString();
        const auto completion = packaging("completion/" + program).loadFileAsString();
        ASSERT_TRUE(manual.isNotEmpty());
        ASSERT_TRUE(completion.isNotEmpty());
        EXPECT_TRUE(completion.contains("complete ") && completion.contains(" " + program + "\n"));

        auto words = optionsIn(help);
        if (program == "korvane-preset")
            words.addArray(commandsIn(help));
        EXPECT_GE(words.size(), 3) << help;
        for (const auto& word : words)
        {
            // roff writes a dash as "\-".
            EXPECT_TRUE(manual.contains(word.replace("-", "\\-"))) << word << " is not in the manual page";
            EXPECT_TRUE(completion.contains(word)) << word << " is not completed";
        }
    }
}
