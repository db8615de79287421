// korvane-preset diff: what differs between two presets, in the user's words.
#include "tools/preset/PresetTool.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace
{
const juce::File fixture = juce::File(KORVANE_SOURCE_DIR).getChildFile("tests/fixtures/stage-left.vpr");

/** The fixture with each `from` line replaced by its `to`, written to a file. */
struct Edited
{
    using Edits = std::vector<std::pair<std::string, std::string>>;
    // An edit has to name a whole line exactly, and one that matches nothing is reported as a
    // failure. The lines lose their line ends when they are split, so the copy gets the ones asked
    // for.
    explicit Edited(const Edits& edits, const char* newline = "\n")
    {
        auto lines = juce::StringArray::fromLines(fixture.loadFileAsString());
        for (const auto& [from, to] : edits)
        {
            const int i = lines.indexOf(juce::String::fromUTF8(from.c_str()));
            EXPECT_GE(i, 0) << from;
            lines.set(i, juce::String::fromUTF8(to.c_str()));
        }
        file.getFile().replaceWithText(lines.joinIntoString(newline));
    }
    juce::String path() const { return file.getFile().getFullPathName(); }
    // The file is deleted along with this object, so the object has to live until the tool has
    // read it.
    juce::TemporaryFile file{".vpr"};
};

struct Outcome
{
    int status;
    std::string out;
    std::string err;
};

// Runs the tool within the test, with string streams in place of the standard ones, so that
// output, errors and status can be checked apart.
Outcome diff(const juce::String& a, const juce::String& b)
{
    std::ostringstream out, err;
    const int status = PresetTool::run({"diff", a, b}, out, err);
    return {status, out.str(), err.str()};
}
} // namespace

TEST(PresetDiff, NamesEverySettingThatDiffersInTreeOrderAndIsEmptyForEqualSettings)
{
    // Settings are compared as values, not as text: 8k equals 8000.0, so the edited EQ line
    // reports only its gain.
    struct Case
    {
        const char* what;
        std::vector<std::pair<std::string, std::string>> edits;
        std::string expected; ///< the whole output
    } cases[] = {
        {"equal", {}, ""},
        // The name line is a label, and the values' spacing and line ends are the file's, not settings.
        {"another name, other spacing",
         {{"Stage L", "Bühne links"}, {"/delay,fi   4.36 180", "/delay,fi 4.36   180"}},
         ""},
        {"an EQ gain",
         {{"/peq/02,sfff HS6 8000.0  +2.0 1.00", "/peq/02,sfff HS6 8k -1.5 1.00"}},
         "EQ band 2 gain: +2.0 dB \xe2\x86\x92 -1.5 dB\n"},
        {"a feedback filter's type and width",
         {{"/hwl/03,sfff LOCK 200.0  +0.0 10.0", "/hwl/03,sfff OFF 200.0  +0.0 18.3"}},
         "Feedback filter 3 type: LOCK \xe2\x86\x92 OFF\nFeedback filter 3 Q: 10.0 \xe2\x86\x92 18.3\n"},
        {"model first, then the settings in tree order",
         {{"/devname,s Stage Left", "/devname,s FOH"},
          {"/setup,ii 1 2", "/setup,ii 1 1"},
          {"KVMODELCODE 2", "KVMODELCODE 11"},
          {"/delay,fi   4.36 180", "/delay,fi   4.36 0"}},
         "Model: KX12 (2) \xe2\x86\x92 GD82-P (11)\n"
         "Delay polarity: 180\xc2\xb0 \xe2\x86\x92 0\xc2\xb0\n"
         "Front logo: Limiter \xe2\x86\x92 On\n"
         "Device name: \"Stage Left\" \xe2\x86\x92 \"FOH\"\n"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The copies get CR LF line ends while the fixture has others, which would show up as
        // differences if whole lines were compared.
        const Edited edited(c.edits, "\r\n");
        const auto outcome = diff(fixture.getFullPathName(), edited.path());
        EXPECT_EQ(outcome.out, c.expected);
        // The status is 0 for equal settings and 1 for a difference; 2 is kept for trouble, as the
        // next test shows.
        EXPECT_EQ(outcome.status, c.expected.empty() ? 0 : 1) << outcome.err;
        EXPECT_EQ(outcome.err, "");
    }
}

TEST(PresetDiff, TroubleIsStatusTwoWithTheReason)
{
    const Edited badLine(Edited::Edits{{"/limiter,f -6.5", "/nosuch,f -6.5"}});
    struct Case
    {
        juce::StringArray args;
        const char* reason;
    } cases[] = {
        {{"diff", fixture.getFullPathName()}, "diff needs two preset files"},
        {{"diff", fixture.getFullPathName(), "/no/such.vpr"}, "/no/such.vpr"},
        // Half a preset would be compared against values it never read.
        {{"diff", badLine.path(), fixture.getFullPathName()}, "line 17"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.reason);
        std::ostringstream out, err;
        EXPECT_EQ(PresetTool::run(c.args, out, err), 2);
        // Nothing may be printed until both presets have been read in full, or a caller could take
        // part of a list for the answer.
        EXPECT_EQ(out.str(), "");
        EXPECT_NE(err.str().find(c.reason), std::string::npos) << err.str();
    }
}
