/*
 * Runs the preset tool's init, show, check and curve commands, mostly by calling PresetTool::run
 * in process and judging the exit status, standard output and standard error it hands back. Input
 * is the fixture preset or a temporary file written just before the call; the expected text is
 * often the output of another run or the bytes the editor's document class saves. The tests hold
 * the tool to status 0 for success, 1 for a file that was read but whose content was refused (or,
 * by check, found in need of repair), and 2 for bad arguments or a file that can't be loaded. The
 * last test starts the built executable instead, so that what surrounds run is covered too.
 */
#include "tools/preset/PresetTool.h"
#include "TreeTestSupport.h"
#include "model/ModelCatalogue.h"
#include "presets/AppSettings.h"
#include "presets/SimplePresetHost.h"
#include "presets/presetDocument.h"
#include "support/TestSeed.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// Both streams are kept apart, so a test can demand that one of them stayed empty while the other
// spoke.
struct Outcome
{
    int status;
    std::string out;
    std::string err;
};

// `args` are the words after the program's name, so an empty vector is a call without a command.
// Each call gets fresh streams, which lets the outputs of two runs be compared directly.
Outcome runTool(const std::vector<std::string>& args)
{
    juce::StringArray a;
    for (const auto& s : args)
        a.add(juce::String::fromUTF8(s.c_str()));
    std::ostringstream out, err;
    const int status = PresetTool::run(a, out, err);
    return {status, out.str(), err.str()};
}

// Built from KORVANE_SOURCE_DIR rather than the working directory, so the tests can be started
// from anywhere.
std::string fixturePath()
{
    return juce::File(KORVANE_SOURCE_DIR)
        .getChildFile("tests/fixtures/stage-left.vpr")
        .getFullPathName()
        .toStdString();
}

// Reads raw bytes rather than text: line ends, byte-order marks and NUL bytes must survive, since
// the results are compared exactly.
std::string bytesOf(const juce::File& f)
{
    juce::MemoryBlock block;
    f.loadFileAsData(block);
    return std::string(static_cast<const char*>(block.getData()), block.getSize());
}

struct TempPreset
{
    // The stream is a local variable so that its destructor flushes and closes the file before the
    // constructor returns; a run started afterwards sees the whole text. Writing by size rather
    // than up to a terminator keeps NUL bytes, which the random presets further down contain.
    explicit TempPreset(const std::string& text)
    {
        juce::FileOutputStream out(file.getFile());
        out.write(text.data(), text.size());
    }
    std::string path() const { return file.getFile().getFullPathName().toStdString(); }
    // Picks an unused name and deletes the file on destruction, so a TempPreset must outlive the
    // runs that read it.
    juce::TemporaryFile file{".vpr"};
};

/** Bytes with everything but printable ASCII as \\xNN, for messages. */
std::string escaped(const std::string& bytes)
{
    std::string text;
    for (const char byte : bytes)
    {
        // Without the cast, a byte from 0x80 up would be negative where char is signed: it would
        // count as below 0x20 and be sign-extended by the hex format. With it, the byte 0xC3
        // becomes the four characters \xC3, while "A" stays as it is.
        const auto c = static_cast<unsigned char>(byte);
        char hex[8];
        std::snprintf(hex, sizeof(hex), "\\x%02X", c);
        text += c >= 0x20 && c < 0x7F ? std::string(1, (char) c) : std::string(hex);
    }
    return text;
}

/** The gain printed for `hz` by a curve output. */
double gainAt(const std::string& curve, const std::string& hz)
{
    // A line counts only if it starts with `hz` and a tab, so "100" doesn't pick the line for
    // 1000. `hz` must be spelt as the tool prints it, "1000" and not "1k".
    std::istringstream lines(curve);
    std::string line;
    while (std::getline(lines, line))
        if (line.rfind(hz + "\t", 0) == 0)
            return std::stod(line.substr(hz.size() + 1));
    // Marks the test as failed but lets it go on; the 0.0 below is only there to return something.
    ADD_FAILURE() << "no line for " << hz;
    return 0.0;
}
} // namespace

TEST(PresetTool, InitPrintsWhatSaveWritesAfterStartUp)
{
    std::string saved;
    {
        // The inner block destroys the tree, host and document before the tool runs; only the
        // saved bytes are carried out of it.
        tree_test::ScopedTree tree;
        SimplePresetHost host;
        AppSettings settings{juce::File()};
        presetDocument document(host, tree.root, settings);
        const juce::TemporaryFile temp(".vpr");
        // An ASSERT, because after a failed save there is nothing worth comparing.
        ASSERT_TRUE(document.saveWithoutDialogs(temp.getFile()).wasOk());
        saved = bytesOf(temp.getFile());
    }
    const auto r = runTool({"init"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, saved);
    // rfind from position 0 can match only at the start, so a result of 0 means "begins with";
    // later tests use the same idiom. The header is spelt out because the comparison above would
    // still pass if both sides changed together.
    EXPECT_EQ(r.out.rfind("INIT DATA  \nKVMODELCODE 44\n", 0), 0u);
    EXPECT_EQ(r.err, "");
}

TEST(PresetTool, ShowLoadsAsTheEditorDoesOffline)
{
    // Loading the fixture and writing it out must lose nothing: show gives back the file's bytes
    // and one newline more.
    const auto fixture = runTool({"show", fixturePath()});
    EXPECT_EQ(fixture.status, 0);
    EXPECT_EQ(fixture.out, bytesOf(juce::File(fixturePath())) + "\n");
    EXPECT_EQ(fixture.err, "");

    // A model out of range leaves the page's 44; the node lines still apply.
    const TempPreset outOfRange("Odd\nKVMODELCODE 77\nBEGIN_OSC_DATA\n/delay,fi 2.5 0\nEND_OSC_DATA");
    const auto odd = runTool({"show", outOfRange.path()});
    EXPECT_EQ(odd.status, 0);
    EXPECT_EQ(odd.out.rfind("Odd\nKVMODELCODE 44\n", 0), 0u);
    EXPECT_NE(odd.out.find("/delay,fi   2.50 0\n"), std::string::npos);

    const TempPreset bad(
        "Bad\nKVMODELCODE 3\nBEGIN_OSC_DATA\n/delay,fi 2.5 0\n/limiter,f loud\n/model,i 5\nEND_OSC_DATA");
    const auto stopped = runTool({"show", bad.path()});
    EXPECT_EQ(stopped.status, 1);
    EXPECT_NE(stopped.err.find("line 5"), std::string::npos) << stopped.err;
    EXPECT_NE(stopped.err.find("/limiter"), std::string::npos) << stopped.err;
    EXPECT_NE(stopped.err.find("nothing loaded"), std::string::npos) << stopped.err;
    // As in the editor, nothing of the file applies, not even the lines before the bad one.
    EXPECT_EQ(stopped.out, runTool({"init"}).out);

    // The name is bounded as the editor bounds it.
    const TempPreset longName(std::string(700000, 'W') + "\nBEGIN_OSC_DATA\n/delay,fi 2.5 0\nEND_OSC_DATA");
    // 700000 letters are far over the limit, yet the run must succeed and still find the node line
    // after the name. The newline straight after the expected letters proves that the name was cut
    // at exactly maxNameLength.
    const auto bounded = runTool({"show", longName.path()});
    EXPECT_EQ(bounded.status, 0);
    EXPECT_EQ(
        bounded.out.rfind(std::string((size_t) presetDocument::maxNameLength, 'W') + "\nKVMODELCODE", 0), 0u);
    EXPECT_NE(bounded.out.find("/delay,fi   2.50 0\n"), std::string::npos);

    const TempPreset unknown("U\nBEGIN_OSC_DATA\n/woofer,i 1\nEND_OSC_DATA");
    const auto nowhere = runTool({"show", unknown.path()});
    EXPECT_EQ(nowhere.status, 1);
    EXPECT_NE(nowhere.err.find("line 3"), std::string::npos) << nowhere.err;
    EXPECT_NE(nowhere.err.find("/woofer"), std::string::npos) << nowhere.err;
}

TEST(PresetTool, ShowWarnsOfEveryReplacedValueAndCheckTellsCleanFromRepaired)
{
    struct Case
    {
        const char* lines;    // between the model line and the end marker
        const char* model;    // the model code
        const char* warnings; // what stderr names, one per warning, "|" between; "" for none
        const char* shown;    // a line of what show prints (the value as the editor clamps it)
    } cases[] = {
        {"/delay,fi 2.5 0\n", "2", "", "/delay,fi   2.50 0\n"},
        {"/delay,fi 2.5 999\n", "2", "line 4: /delay pol \"999\" is beyond 0 to 180; read as 180",
         "/delay,fi   2.50 180\n"},
        {"/limiter,f -99\n", "2", "line 4: /limiter thres \"-99\" is beyond -30.0 to 0.0; read as -30.0",
         "/limiter,f -30.0\n"},
        {"/limiter,f 0.04\n", "2", "", "/limiter,f  0.0\n"}, // rounds to the end: nothing lost
        {"/peq/01,sfff XYZ\n", "2", "line 4: /peq/01 type \"XYZ\" is none of its choices; kept LS6",
         "/peq/01,sfff LS6"},
        {"/devname,s Balcony Left\n", "2",
         "line 4: /devname speakername \"Balcony Left\" is longer than 10 bytes; read as \"Balcony Le\"",
         "/devname,s Balcony Le\n"},
        {"/devname,s Balcony L  \n", "2", "", "/devname,s Balcony L"}, // blanks after a name are no loss
        {"/delay,fi 2.5 0\n", "77",
         "line 2: model code \"77\" is not a known model (0 to 42, 44 for none); the model stays as it was",
         "KVMODELCODE 44\n"},
        {"/delay,fi 2.5 0\n", "44", "", "KVMODELCODE 44\n"},
        {"/delay,fi 2.5 -5\n/xover,ifi 99 100 0\n", "x",
         "line 2: model code \"x\"|line 4: /delay pol|line 5: /xover type \"99\" is beyond 0 to 6",
         "/xover,ifi 6 100.0 0\n"},
        // A file with a bad line loads nothing, so replaces nothing.
        {"/delay,fi 2.5 999\n/limiter,f loud\n/xover,ifi 99 100 0\n", "2", "", "/xover,ifi 0 100.0 0\n"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.lines);
        // `lines` must end with a newline, as the end marker is appended straight after it.
        const TempPreset file(std::string("Name\nKVMODELCODE ") + c.model + "\nBEGIN_OSC_DATA\n" + c.lines +
                              "END_OSC_DATA\n");
        const auto shown = runTool({"show", file.path()});
        const auto checked = runTool({"check", file.path()});
        EXPECT_NE(shown.out.find(c.shown), std::string::npos) << shown.out;
        EXPECT_EQ(checked.out, "");
        const auto expected = juce::StringArray::fromTokens(c.warnings, "|", "");
        // Sorts stderr into repairs, marked ": warning: ", and everything else, which is an error
        // that stops the load. The two kinds must be told apart because they lead to different
        // statuses below.
        juce::StringArray warnings, others;
        for (const auto& line : juce::StringArray::fromLines(juce::String(shown.err)))
            if (line.contains(": warning: "))
                warnings.add(line);
            else if (line.isNotEmpty())
                others.add(line);
        // With a wrong count the pairing by index below would only add misleading failures, so the
        // test ends here.
        ASSERT_EQ(warnings.size(), expected.size()) << shown.err;
        for (int i = 0; i < expected.size(); ++i)
        {
            EXPECT_TRUE(
                warnings[i].startsWith("korvane-preset: " + juce::String(file.path()) + ": warning: "))
                << warnings[i];
            // The expected text may be just a part of the warning, but the order of the warnings
            // has to match.
            EXPECT_TRUE(warnings[i].contains(expected[i])) << warnings[i];
        }
        // check says the same on stderr; only a clean file passes.
        EXPECT_EQ(checked.err, shown.err);
        // check fails on warnings and errors alike, show only on errors. The pol of 999 is
        // repaired, so check gives 1 and show 0; the limiter value "loud" stops the load, so both
        // give 1 without any warning.
        EXPECT_EQ(checked.status, expected.isEmpty() && others.isEmpty() ? 0 : 1) << checked.err;
        EXPECT_EQ(shown.status, others.isEmpty() ? 0 : 1);
    }

    // The name a file keeps is bounded too.
    const TempPreset longName(std::string(70, 'N') + "\nBEGIN_OSC_DATA\nEND_OSC_DATA\n");
    // The name has 70 letters against a limit of 64. The closing quote straight after 64 letters
    // in the expected message shows that the cut is exact, and as a repair it is enough to make
    // check fail.
    const auto cut = runTool({"check", longName.path()});
    EXPECT_EQ(cut.status, 1);
    EXPECT_NE(cut.err.find("line 1: the preset name is longer than 64 characters; cut to \"" +
                           std::string(64, 'N') + "\"\n"),
              std::string::npos)
        << cut.err;

    // What Save writes passes the check: the editor's own output is clean.
    const auto fresh = runTool({"init"});
    // The output of init can stand for a saved file, because the first test shows the two to be
    // the same bytes.
    const TempPreset saved(fresh.out);
    EXPECT_EQ(runTool({"check", saved.path()}).status, 0);
    EXPECT_EQ(runTool({"check", fixturePath()}).status, 0);
}

TEST(PresetTool, LoadFailuresExitWithTwoAndTheReason)
{
    // TemporaryFile only picks a name here; createDirectory makes a folder of it. That gives both
    // a path that exists but is no file and an empty place where absent.vpr is sure to be missing.
    const juce::TemporaryFile folder;
    folder.getFile().createDirectory();
    struct Case
    {
        std::vector<std::string> args;
        const char* message;
    };
    // A missing file, a folder and an empty path each have their own message. They share the
    // status 2 and an empty standard output, so a script can't mistake a failed load for a preset.
    const Case cases[] = {
        {{"show", folder.getFile().getChildFile("absent.vpr").getFullPathName().toStdString()},
         "The file doesn't exist"},
        {{"show", folder.getFile().getFullPathName().toStdString()}, "is a folder, not a preset file"},
        {{"check", folder.getFile().getFullPathName().toStdString()}, "is a folder, not a preset file"},
        {{"show", ""}, "Not a valid Preset (.vpr) file"},
        {{"curve", "", "--bank", "hwl"}, "Not a valid Preset (.vpr) file"},
    };
    for (const auto& c : cases)
    {
        const auto r = runTool(c.args);
        // Each case has its FILE as the second argument, so args[1] can be used as the label
        // without a check.
        EXPECT_EQ(r.status, 2) << c.args[1];
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "");
    }
}

TEST(PresetTool, BadArgumentsPrintTheUsage)
{
    const auto f = fixturePath();
    struct Case
    {
        std::vector<std::string> args;
        const char* says; // what the line before the usage says ("" for nothing)
    };
    // 0.999 and 48001 lie just outside the range, so they pin its ends. "1e9" must be refused as
    // no frequency at all rather than as out of range, so exponents aren't read. An option in the
    // place of FILE isn't taken for a file name, and an unknown option is reported as such even
    // when its value is missing too.
    const Case cases[] = {
        {{}, ""},
        {{"frob"}, "unknown command \"frob\""},
        {{"init", "extra"}, "unknown argument \"extra\""},
        {{"show"}, "show needs a FILE"},
        {{"show", f, "extra"}, "unknown argument \"extra\""},
        {{"check"}, "check needs a FILE"},
        {{"check", f, "extra"}, "unknown argument \"extra\""},
        {{"--helpful"}, "unknown command \"--helpful\""},
        {{"curve"}, "curve needs a FILE"},
        {{"curve", "--bank", "peq"}, "curve needs a FILE"},
        {{"curve", f, "--bank"}, "--bank needs a value"},
        {{"curve", f, "--bank", "crossover"}, "unknown bank \"crossover\""},
        {{"curve", f, "--level", "3"}, "unknown argument \"--level\""},
        {{"curve", f, "--level"}, "unknown argument \"--level\""},
        {{"curve", f, "--freq", "100", "stray"}, "unknown argument \"stray\""},
        {{"curve", f, "stray", "--freq", "100"}, "unknown argument \"stray\""},
        {{"curve", f, "--freq", "abc"}, "not a frequency: \"abc\""},
        {{"curve", f, "--freq", "100Hz"}, "not a frequency"},
        {{"curve", f, "--freq", ""}, "not a frequency"},
        {{"curve", f, "--freq", "0"}, "out of range (1 Hz to 48 kHz): \"0\""},
        {{"curve", f, "--freq", "-5"}, "out of range"},
        {{"curve", f, "--freq", "0.000001"}, "out of range"},
        {{"curve", f, "--freq", "0.999"}, "out of range"},
        {{"curve", f, "--freq", "48001"}, "out of range"},
        {{"curve", f, "--freq", "96k"}, "out of range"},
        {{"curve", f, "--freq", "1e9"}, "not a frequency"},
    };
    for (const auto& c : cases)
    {
        const auto r = runTool(c.args);
        // An empty list has no back(), so the call without arguments gets a label of its own.
        const std::string what = c.args.empty() ? "(none)" : c.args.back();
        EXPECT_EQ(r.status, 2) << what;
        // Searching for an empty text succeeds at position 0, so the case without a message passes
        // here and is judged by the usage check alone.
        EXPECT_NE(r.err.find(c.says), std::string::npos) << what << ": " << r.err;
        EXPECT_NE(r.err.find("usage: korvane-preset"), std::string::npos) << what;
        EXPECT_EQ(r.out, "") << what;
    }

    // The ends of the range are frequencies.
    const auto ends = runTool({"curve", f, "--freq", "1", "--freq", "48k"});
    EXPECT_EQ(ends.status, 0) << ends.err;
    EXPECT_EQ(ends.out.rfind("1\t", 0), 0u) << ends.out;
    // The k form is accepted as input, but the output is in plain hertz: 48k comes back as 48000.
    EXPECT_NE(ends.out.find("\n48000\t"), std::string::npos) << ends.out;
}

TEST(PresetTool, CurvePrintsTheBankGainPerFrequency)
{
    const auto peq = runTool({"curve", fixturePath()});
    ASSERT_EQ(peq.status, 0) << peq.err;
    std::istringstream lines(peq.out);
    std::string line;
    int n = 0;
    while (std::getline(lines, line))
    {
        // Ends the test at a 32nd line, before `n` is used as an index into defaultFrequencies.
        // Too few lines are caught by the count after the loop.
        ASSERT_LT(n, 31);
        const auto tab = line.find('\t');
        ASSERT_NE(tab, std::string::npos) << line;
        EXPECT_EQ(line.substr(0, tab),
                  PresetTool::formatFrequency(PresetTool::defaultFrequencies[n]).toStdString());
        const auto gain = line.substr(tab + 1);
        // The dot and four digits make five characters: in "-6.1000" the size is 7 and the dot is
        // at 2, and 7 - 2 = 5.
        EXPECT_EQ(gain.size() - gain.find('.'), 5u) << line; // four decimals
        ++n;
    }
    EXPECT_EQ(n, 31);
    EXPECT_EQ(peq.out.rfind("20\t", 0), 0u);
    EXPECT_NE(peq.out.find("\n31.5\t"), std::string::npos);
    // The fixture's third band is a -6.1 dB peak at 500 Hz; its first a -3.5 dB low shelf.
    EXPECT_NEAR(gainAt(peq.out, "500"), -6.1, 0.1);
    // Far below its corner a low shelf has its full gain, so 20 Hz reads close to -3.5 dB. The
    // tolerance leaves room for the little the other bands add there.
    EXPECT_NEAR(gainAt(peq.out, "20"), -3.5, 0.1);

    // In "3k15" the k takes the place of the decimal point, so it means 3150 Hz and is printed as
    // "3150". The frequencies are deliberately not ascending, so that sorting would be noticed.
    const auto hwl = runTool(
        {"curve", fixturePath(), "--bank", "hwl", "--freq", "1250", "--freq", "3k15", "--freq", "1k"});
    ASSERT_EQ(hwl.status, 0) << hwl.err;
    EXPECT_NEAR(gainAt(hwl.out, "1250"), -9.0, 0.05);
    EXPECT_NEAR(gainAt(hwl.out, "3150"), -12.0, 0.05);
    EXPECT_EQ(hwl.out.find("1250\t"), 0u); // in the order given
    EXPECT_NE(hwl.out.find("\n1000\t"), std::string::npos);

    // After start-up every band is at 0 dB and the feedback filters are flat.
    const TempPreset nameOnly("Nothing\nBEGIN_OSC_DATA\nEND_OSC_DATA");
    for (const char* bank : {"peq", "hwl"})
    {
        const auto flat = runTool({"curve", nameOnly.path(), "--bank", bank});
        ASSERT_EQ(flat.status, 0);
        std::istringstream flatLines(flat.out);
        // The text is compared, not the number, so even a tiny remainder that printed as "-0.0000"
        // would fail.
        while (std::getline(flatLines, line))
            EXPECT_EQ(line.substr(line.find('\t') + 1), "0.0000") << bank << " " << line;
    }

    // A bad line is reported and nothing of the file applies: the curve is the flat one of start-up.
    const TempPreset bad("B\nBEGIN_OSC_DATA\n/peq/03,sfff PEQ 1k -12 2\n/peq/04,sfff PEQ what\nEND_OSC_DATA");
    const auto partial = runTool({"curve", bad.path(), "--freq", "1000"});
    EXPECT_EQ(partial.status, 1);
    EXPECT_NE(partial.err.find("line 4"), std::string::npos);
    EXPECT_EQ(partial.out, "1000\t0.0000\n");
}

TEST(PresetTool, ShowOfShowsOutputIsTheSame)
{
    // Hostile presets built from the pieces that matter to the reader; what show
    // prints must read back as itself, byte for byte.
    const std::vector<std::string> pieces = {"\xEF\xBB\xBF",
                                             "\n",
                                             "\r",
                                             "\r\n",
                                             " ",
                                             "\t",
                                             "BEGIN_OSC_DATA",
                                             "END_OSC_DATA",
                                             "KVMODELCODE ",
                                             "7",
                                             "-1",
                                             "1k",
                                             "abc",
                                             "LS6",
                                             "/peq/01,sfff ",
                                             "/hwl/03,sfff ",
                                             "/delay,fi ",
                                             "/devname,s ",
                                             "/model,i ",
                                             "/peq/01/freq,f ",
                                             "/peq,",
                                             ",",
                                             "/",
                                             "\xFF",
                                             "\xC3",
                                             std::string(1, '\0'),
                                             "\xC3\xA9",
                                             "\xEF\xBF\xBD"};
    // The seed goes into the failure trace, so that a failing sequence can be tied to the seed
    // that produced it.
    const auto seed = testing_support::testSeed();
    SCOPED_TRACE(testing_support::seedTrace(seed));
    juce::Random random(static_cast<juce::int64>(seed));
    // nextInt(n) yields 0 to n - 1, hence the + 1 to make `most` reachable; zero pieces give an
    // empty text. Every call draws from the one generator, so an added or moved call changes all
    // later inputs.
    const auto some = [&](int most)
    {
        std::string text;
        for (int n = random.nextInt(most + 1); n > 0; --n)
            text += pieces[(size_t) random.nextInt((int) pieces.size())];
        return text;
    };
    int shown = 0;
    for (int i = 0; i < 400; ++i)
    {
        // A file may start with byte-order marks, which the reader treats apart.
        std::string marks;
        for (int n = random.nextInt(3); n > 0; --n)
            marks += "\xEF\xBB\xBF";
        // The model line and both markers are put in every time, so that junk reaches the parts of
        // the reader behind them. The random pieces may add markers and model lines of their own
        // on top.
        const auto input = marks + some(6) + "\nKVMODELCODE " + some(2) + "\nBEGIN_OSC_DATA\n" + some(30) +
                           "\nEND_OSC_DATA" + some(4);
        const TempPreset first(input);
        const auto once = runTool({"show", first.path()});
        // With status 2 nothing was loaded and there is no output to feed back. Status 1 stays in
        // the test, as a refused file still prints the start-up preset, which must read back too.
        if (once.status == 2)
            continue;
        ++shown;
        const TempPreset second(once.out);
        const auto twice = runTool({"show", second.path()});
        // The second run must give 0 even where the first gave 1: whatever show prints may not
        // contain a line it would refuse itself.
        ASSERT_EQ(twice.status, 0) << twice.err;
        ASSERT_EQ(twice.out, once.out) << "input: " << escaped(input);
    }
    // Keeps the test from passing with little compared: at least 301 of the 400 inputs must have
    // got past the status check.
    EXPECT_GT(shown, 300);
}

TEST(PresetTool, CurveOfTheCrossoverFollowsTheFilesModel)
{
    // The fixture: model 2 (a full-range KX12) with type 2, a 100 Hz high pass.
    const auto kx =
        runTool({"curve", fixturePath(), "--bank", "xover", "--freq", "100", "--freq", "50", "--freq", "1k"});
    ASSERT_EQ(kx.status, 0) << kx.err;
    // Half the power at the corner is 10 * log10(1/2) = -3.01 dB. An octave below, a fourth-order
    // slope has fallen by about 24.1 dB, and a decade above the gain is back at 0.
    EXPECT_NEAR(gainAt(kx.out, "100"), -3.01, 0.02);
    EXPECT_NEAR(gainAt(kx.out, "50"), -24.1, 0.5);
    EXPECT_NEAR(gainAt(kx.out, "1000"), 0.0, 0.01);

    struct Case
    {
        const char* model;
        const char* xover;
        // Serves both as the --freq argument and as the key to the printed line, so it must be
        // written in the form the tool prints.
        const char* hz;
        // Includes the level that belongs to the type: at the corner of a low pass lowered by 9
        // dB, -9 - 3.01 = -12.01.
        double dB;
    } cases[] = {
        {"15", "2 100.0 0", "30", -9.0},    // "GD82 ": a 120 Hz low pass 9 dB lower
        {"15", "2 100.0 0", "120", -12.01}, //
        {"15", "6 80.0 0", "80", -3.01},    // "User" at 80 Hz
        {"15", "6 80.0 0", "30", 0.0},      //
        {"44", "1 100.0 0", "100", -3.01},  // no model: "User" after "None"
        {"44", "0 100.0 0", "50", 0.0},     // no model: "None" is flat
    };
    for (const auto& c : cases)
    {
        // The model line matters because the type number means different things per model: type 2
        // is a high pass for the fixture's model 2 but a low pass for model 15.
        const TempPreset preset(std::string("X\nKVMODELCODE ") + c.model + "\nBEGIN_OSC_DATA\n/xover,ifi " +
                                c.xover + "\nEND_OSC_DATA");
        const auto r = runTool({"curve", preset.path(), "--bank", "xover", "--freq", c.hz});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_NEAR(gainAt(r.out, c.hz), c.dB, 0.02) << c.model << " " << c.xover;
    }
    // The tool leaves the editor's model state as it found it.
    EXPECT_FALSE(subwooferFlag);
}

TEST(PresetTool, NumberFormsOfTheOutput)
{
    struct Gain
    {
        float dB;
        const char* text;
    };
    // -0.00001 rounds to zero and must lose its sign, where plain formatting would give "-0.0000".
    // The fourth decimal is rounded, not cut: 1.23456 becomes 1.2346.
    for (const auto& c : {Gain{0.0f, "0.0000"}, Gain{-0.00001f, "0.0000"}, Gain{1.23456f, "1.2346"},
                          Gain{-3.48654f, "-3.4865"}, Gain{-120.5f, "-120.5000"}, Gain{0.5f, "0.5000"}})
        EXPECT_EQ(PresetTool::formatGain(c.dB), c.text) << c.dB;
    // Values that aren't finite print as words; minus infinity is what a gain of zero comes to in
    // decibels.
    EXPECT_EQ(PresetTool::formatGain(std::numeric_limits<float>::quiet_NaN()), "nan");
    EXPECT_EQ(PresetTool::formatGain(-std::numeric_limits<float>::infinity()), "-inf");

    struct Freq
    {
        float hz;
        const char* text;
    };
    // No trailing zeros and no bare dot: 20 prints as "20". 0.1 has no exact float, but the digits
    // of that error must not show.
    for (const auto& c : {Freq{20.0f, "20"}, Freq{31.5f, "31.5"}, Freq{12500.0f, "12500"},
                          Freq{0.25f, "0.25"}, Freq{1234.5f, "1234.5"}, Freq{0.1f, "0.1"}})
        EXPECT_EQ(PresetTool::formatFrequency(c.hz), c.text) << c.hz;
}

TEST(PresetTool, TheBuiltProgramBehavesTheSame)
{
    // Built beside the tests, with this system's suffix for programs.
    const auto self = juce::File::getSpecialLocation(juce::File::currentExecutableFile);
    const auto program = self.getSiblingFile("korvane-preset").withFileExtension(self.getFileExtension());
    ASSERT_TRUE(program.existsAsFile()) << program.getFullPathName();

    juce::ChildProcess show;
    ASSERT_TRUE(show.start(juce::StringArray{program.getFullPathName(), "show", juce::String(fixturePath())},
                           juce::ChildProcess::wantStdOut));
    // The output is read to its end before waiting: a child that fills its pipe would block and
    // never finish. The exit code is asked for only once the process has ended.
    const auto out = show.readAllProcessOutput();
    ASSERT_TRUE(show.waitForProcessToFinish(10000));
    EXPECT_EQ(show.getExitCode(), 0u);
    EXPECT_EQ(out.toStdString(), bytesOf(juce::File(fixturePath())) + "\n");

    juce::ChildProcess missing;
    const auto absent = juce::File::getSpecialLocation(juce::File::tempDirectory)
                            .getChildFile("no-such-folder")
                            .getChildFile("file.vpr");
    // Only standard error is captured this time, as that is where the reason for a failed load
    // goes.
    ASSERT_TRUE(missing.start(juce::StringArray{program.getFullPathName(), "show", absent.getFullPathName()},
                              juce::ChildProcess::wantStdErr));
    EXPECT_TRUE(missing.readAllProcessOutput().contains("The file doesn't exist"));
    ASSERT_TRUE(missing.waitForProcessToFinish(10000));
    // The status that run returns has to reach the shell as the exit code of the process.
    EXPECT_EQ(missing.getExitCode(), 2u);
}
