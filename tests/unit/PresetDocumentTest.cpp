/*
 * Exercises reading and writing presets, from the rules for a single line to permission bits and
 * links in the file system. Most tests start from a Fresh tree, host and document: a load takes
 * bytes through the document into the tree and the host's model, and a save turns these back into
 * bytes. Where a save is checked by loading, a second Fresh does the reading, so nothing can come
 * from memory. Files are made in temporary places. The tests that need POSIX calls are compiled
 * only on Unix and macOS.
 */
#include "presets/presetDocument.h"
#include "TreeTestSupport.h"
#include "model/Utf8.h"
#include "presets/AppSettings.h"
#include "presets/SimplePresetHost.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

using tree_test::ScopedTree;
using tree_test::textOf;

namespace
{
/** A fresh tree, host and document, as the editor has them after start-up. */
struct Fresh
{
    ScopedTree tree;
    SimplePresetHost host;
    AppSettings settings{juce::File()};
    // Built from the three members above, so it has to stay the last: members are constructed in
    // this order and destroyed in reverse.
    presetDocument document{host, tree.root, settings};
};

juce::File fixture(const char* name)
{
    return juce::File(KORVANE_SOURCE_DIR).getChildFile("tests/fixtures").getChildFile(name);
}

/** Writes the file in place (replaceWithData would need a sibling name and
    deletes the file for no bytes). */
void writeBytes(const juce::File& f, const std::string& bytes)
{
    // FileOutputStream appends to a file that is already there, so the old bytes have to go first.
    f.deleteFile();
    juce::FileOutputStream out(f);
    // A failed ASSERT leaves only this helper; the calling test carries on.
    ASSERT_TRUE(out.openedOk()) << f.getFullPathName();
    ASSERT_TRUE(out.write(bytes.data(), bytes.size()));
}

// A missing file gives an empty string, just like an empty one.
std::string readBytes(const juce::File& f)
{
    juce::MemoryBlock block;
    f.loadFileAsData(block);
    return std::string(static_cast<const char*>(block.getData()), block.getSize());
}

/** Every node's text, one line each, to compare whole trees. */
std::string treeText(Croot& root)
{
    // The text form has few decimals, so two trees count as equal here when they would be saved
    // alike, even if stored steps differ slightly.
    std::string all;
    root.forEachMessageNode([&](Cnode& n) { all += std::string(n.address) + textOf(n) + "\n"; });
    return all;
}

// The model line comes from the host. Blanks count in the comparison: a value follows one blank
// and is padded to its width, so a delay of 0.00 has three blanks before it, and the name itself
// ends in two.
const char* const freshPreset = "INIT DATA  \n"
                                "KVMODELCODE 44\n"
                                "BEGIN_OSC_DATA\n"
                                "/peq/01,sfff LS6 100.0  +0.0 1.00\n"
                                "/peq/02,sfff HS6 10000.0  +0.0 1.00\n"
                                "/peq/03,sfff PEQ 500.0  +0.0 1.00\n"
                                "/peq/04,sfff PEQ 2000.0  +0.0 1.00\n"
                                "/hwl/01,sfff OFF  40.0  +0.0 10.0\n"
                                "/hwl/02,sfff OFF 100.0  +0.0 10.0\n"
                                "/hwl/03,sfff OFF 200.0  +0.0 10.0\n"
                                "/hwl/04,sfff OFF 400.0  +0.0 10.0\n"
                                "/hwl/05,sfff OFF 1000.0  +0.0 10.0\n"
                                "/hwl/06,sfff OFF 2000.0  +0.0 10.0\n"
                                "/hwl/07,sfff OFF 4000.0  +0.0 10.0\n"
                                "/hwl/08,sfff OFF 10000.0  +0.0 10.0\n"
                                "/delay,fi   0.00 0\n"
                                "/limiter,f  0.0\n"
                                "/xover,ifi 0 100.0 0\n"
                                "/input,ifi 0 -30.0 0\n"
                                "/position,i 0\n"
                                "/eqmode,i 0\n"
                                "/hwlmode,i 0\n"
                                "/setup,ii 0 0\n"
                                "/lanecast,ii 0 1\n"
                                "/model,i 0\n"
                                "/devname,s \n"
                                "END_OSC_DATA\n";

/** A preset around the given node lines. */
std::string preset(const std::string& nodeLines, const std::string& modelLine = "KVMODELCODE 2\n")
{
    return "Test\n" + modelLine + "BEGIN_OSC_DATA\n" + nodeLines + "END_OSC_DATA";
}
} // namespace

// Constructing the document already reads a preset, so lastRead has a result and the tree has its
// values before any file is opened.
TEST(PresetDocument, StartsFromTheBuiltInPreset)
{
    Fresh f;
    auto& r = f.tree.root;
    EXPECT_EQ(f.document.getDocumentTitle(), "INIT DATA  ");
    EXPECT_EQ(f.document.lastRead().result, presetDocument::presetRead);
    EXPECT_EQ(r.peq.bands[0]->type.value, 2); // LS6
    EXPECT_NEAR(r.peq.bands[0]->freq.getFloat(), 100.0f, 0.01f);
    EXPECT_FLOAT_EQ(r.peq.bands[0]->gain.getFloat(), 0.0f);
    EXPECT_NEAR(r.peq.bands[0]->qual.getFloat(), 1.0f, 1e-4f);
    EXPECT_EQ(r.lanecast.channel.getValue(), 1);
    EXPECT_FLOAT_EQ(r.hwl.bands[0]->qual.getFloat(), 10.0f); // 1.0 clamps to the range
    EXPECT_EQ(f.host.pageModel, 44);                         // no model line, no model change

    // The built-in text: padded to 38 characters between its first and last lines.
    juce::StringArray lines;
    lines.addLines(presetDocument::initialPresetText());
    ASSERT_EQ(lines.size(), 24);
    EXPECT_EQ(lines[0], "INIT DATA  ");
    EXPECT_EQ(lines[23], "END_OSC_DATA");
    for (int i = 1; i < 23; ++i)
        EXPECT_EQ(lines[i].length(), 38) << lines[i];

    // What Save writes right after start-up.
    EXPECT_EQ(f.document.presetText().toStdString(), freshPreset);
}

// The six nodes changed here get values unlike those at start-up, so a node that the save left out
// or the load skipped would show in the comparison.
TEST(PresetDocument, SaveAndLoadReproduceTheNameAndEveryValue)
{
    const juce::TemporaryFile temp(".vpr");
    std::string saved;
    {
        Fresh f;
        // The model line of the file is written from this field of the host, not from the tree's
        // own model node.
        f.host.pageModel = 2;
        auto& r = f.tree.root;
        r.delay.parseText("123.46 90");
        r.xover.parseText("3 250 180");
        r.input.parseText("5 +7.5 1");
        r.peq.bands[2]->parseText("HC12 15k -14.9 7.7");
        r.hwl.bands[6]->parseText("LOCK 63 -30 43.3");
        r.devname.parseText("Balcony R");
        f.document.currentPresetName = "Balcony";
        ASSERT_TRUE(f.document.saveWithoutDialogs(temp.getFile()).wasOk());
        // Kept as text because f ends with this block; g below has seen nothing but the file.
        saved = treeText(r);
        // Saving does not make the file a recent one; only loading does.
        EXPECT_EQ(f.settings.recentFiles.getNumFiles(), 0);
    }

    const auto bytes = readBytes(temp.getFile());
    // The bytes are read raw, so a line feed turned into CR LF by the platform would show here.
    EXPECT_EQ(bytes.find('\r'), std::string::npos);
    EXPECT_EQ(bytes.back(), '\n'); // the last line ends as every other
    // With position 0, rfind can match only at the very start, so this is a starts-with test.
    EXPECT_EQ(bytes.rfind("Balcony\nKVMODELCODE 2\nBEGIN_OSC_DATA\n", 0), 0u);

    Fresh g;
    const auto result = g.document.loadWithoutDialogs(temp.getFile());
    ASSERT_TRUE(result.wasOk()) << result.getErrorMessage();
    EXPECT_EQ(g.document.getDocumentTitle(), "Balcony");
    EXPECT_EQ(g.host.pageModel, 2);
    EXPECT_EQ(treeText(g.tree.root), saved);
    EXPECT_STREQ(g.tree.root.devname.speakername.getText(), "Balcony R");
    EXPECT_EQ(g.document.lastRead().result, presetDocument::presetRead);
    EXPECT_EQ(g.document.getFile(), temp.getFile());
    EXPECT_EQ(g.document.getLastDocumentOpened(), temp.getFile());
}

// A save followed by a load cannot notice a change made to reader and writer alike, since both
// sides would move together. A stored file does.
TEST(PresetDocument, CommittedFixtureStillLoads)
{
    Fresh f;
    const auto file = fixture("stage-left.vpr");
    const auto result = f.document.loadWithoutDialogs(file);
    ASSERT_TRUE(result.wasOk()) << result.getErrorMessage();
    EXPECT_EQ(f.document.lastRead().result, presetDocument::presetRead);
    auto& r = f.tree.root;
    EXPECT_EQ(f.document.getDocumentTitle(), "Stage L");
    // This is the number in the KVMODELCODE line. The /model node checked below is a separate
    // setting and holds 3 in the same file.
    EXPECT_EQ(f.host.pageModel, 2);
    EXPECT_EQ(r.peq.bands[0]->type.value, 3); // LS12
    EXPECT_NEAR(r.peq.bands[0]->freq.getFloat(), 120.2f, 0.01f);
    EXPECT_FLOAT_EQ(r.peq.bands[0]->gain.getFloat(), -3.5f);
    EXPECT_EQ(r.hwl.bands[1]->type.value, 2); // SNGL
    EXPECT_FLOAT_EQ(r.hwl.bands[1]->qual.getFloat(), 60.0f);
    // 4.36 ms at 50 steps per millisecond.
    EXPECT_EQ(r.delay.del.value, 218);
    EXPECT_EQ(r.delay.pol.getValue(), 180);
    EXPECT_FLOAT_EQ(r.limiter.thres.getFloat(), -6.5f);
    EXPECT_EQ(r.lanecast.channel.getValue(), 12);
    EXPECT_EQ(r.model.model.getValue(), 3);
    EXPECT_STREQ(r.devname.speakername.getText(), "Stage Left");

    // Today's code writes the fixture byte for byte, with the final line feed
    // that the older code which wrote it left out.
    EXPECT_EQ(f.document.presetText().toStdString(), readBytes(file) + "\n");
}

// The text asks for HC12, type 7. The host looks at the tree at the moment of the switch and must
// still find LS6, type 2; if the node lines were applied first, it would record 7.
TEST(PresetDocument, OfflineLoadSwitchesTheModelBeforeTheNodeLines)
{
    struct RecordingHost : SimplePresetHost
    {
        bool setModelFromCode(const juce::String& code) override
        {
            // The base class switches first, so the type is looked at when the new model is
            // already in place.
            const bool switched = SimplePresetHost::setModelFromCode(code);
            typeWhenSwitched = theRoot->peq.bands[0]->type.value;
            return switched;
        }
        // No type has this index, so the check also fails if the switch never takes place.
        int typeWhenSwitched = -1;
    };
    ScopedTree tree;
    RecordingHost host;
    AppSettings settings{juce::File()};
    presetDocument document{host, tree.root, settings};
    EXPECT_EQ(document.readPresetText(preset("/peq/01,sfff HC12 100 0 1\n")), presetDocument::presetRead);
    EXPECT_EQ(host.pageModel, 2);
    EXPECT_EQ(host.typeWhenSwitched, 2); // still the initial LS6
    EXPECT_EQ(tree.root.peq.bands[0]->type.value, 7);
}

// An online host refuses a preset for another model, while an offline one switches to it. A model
// number that is not known, or is no number, does not stop the load: the model stays 44 and the
// node lines apply.
TEST(PresetDocument, ReadingRulesAndFailures)
{
    // Each case starts from the fresh state; "delay" tells whether node lines were applied.
    struct Case
    {
        const char* what;
        std::string text;
        bool online;
        // 0 for a preset that was read, 1 for another model while online, 2 for a text that is no
        // preset, -1 for a line that could not be read.
        int result;
        int model;        // the host's model afterwards
        float delay;      // the delay afterwards
        int badLine;      // line number reported, 0 for none
        const char* name; // preset name afterwards
    };
    const std::string delay5 = "/delay,fi 5.00 0\n";
    const char* const init = "INIT DATA  ";
    const Case cases[] = {
        {"offline, model 2", preset(delay5), false, 0, 2, 5.0f, 0, "Test"},
        {"offline, model 99", preset(delay5, "KVMODELCODE 99\n"), false, 0, 44, 5.0f, 0, "Test"},
        {"offline, model -1", preset(delay5, "KVMODELCODE -1\n"), false, 0, 44, 5.0f, 0, "Test"},
        {"offline, model text", preset(delay5, "KVMODELCODE two\n"), false, 0, 44, 5.0f, 0, "Test"},
        {"no model line", preset(delay5, ""), false, 0, 44, 5.0f, 0, "Test"},
        {"online, same model", preset(delay5, "KVMODELCODE 44\n"), true, 0, 44, 5.0f, 0, "Test"},
        {"online, other model", preset(delay5), true, 1, 44, 0.0f, 2, init},
        // Without both markers a text is no preset: nothing changes, the name and model neither.
        {"no begin", "Test\nKVMODELCODE 2\n" + delay5 + "END_OSC_DATA", false, 2, 44, 0.0f, 0, init},
        {"no end", "Test\nKVMODELCODE 2\nBEGIN_OSC_DATA\n" + delay5, false, 2, 44, 0.0f, 0, init},
        {"cut inside the end line", preset(delay5).substr(0, preset(delay5).size() - 3), false, 2, 44, 0.0f,
         0, init},
        {"end before begin", "Test\nEND_OSC_DATA\n" + delay5 + "BEGIN_OSC_DATA", false, 2, 44, 0.0f, 0, init},
        {"markers only as the name", "BEGIN_OSC_DATA\n" + delay5 + "END_OSC_DATA", false, 2, 44, 0.0f, 0,
         init},
        {"nothing between", "Test\nBEGIN_OSC_DATA\nEND_OSC_DATA", false, 0, 44, 0.0f, 0, "Test"},
        // The name is line 1 and nothing else.
        {"a name like the end marker", "END_OSC_DATA" + preset(delay5).substr(4), false, 0, 2, 5.0f, 0,
         "END_OSC_DATA"},
        {"a name like a model line", "KVMODELCODE 7" + preset(delay5).substr(4), false, 0, 2, 5.0f, 0,
         "KVMODELCODE 7"},
        {"a name like the begin marker, no model line", "BEGIN_OSC_DATA" + preset(delay5, "").substr(4),
         false, 0, 44, 5.0f, 0, "BEGIN_OSC_DATA"},
        // Only the 23 message nodes read a line; any other address is unknown. A line that cannot be
        // read fails the load whole: nothing of the file applies, not the lines before it, nor the
        // model or the name.
        {"a parameter's address", preset("/delay/del,f 5\n/limiter,f -3\n"), false, -1, 44, 0.0f, 4, init},
        {"a parameter's address, no number", preset("/delay/del,f abc\n/limiter,f -3\n"), false, -1, 44, 0.0f,
         4, init},
        {"a section's address", preset("/peq,sfff PEQ 1k -3 2\n/limiter,f -3\n"), false, -1, 44, 0.0f, 4,
         init},
        {"the root's address", preset("/,f 5\n/limiter,f -3\n"), false, -1, 44, 0.0f, 4, init},
        {"unknown address after a good line", preset("/delay,fi 5.00 0\n/nowhere,i 1\n/limiter,f -3\n"),
         false, -1, 44, 0.0f, 5, init},
        {"unreadable values after a good line", preset("/delay,fi 5.00 0\n/limiter,f abc\n/delay,fi 7 0\n"),
         false, -1, 44, 0.0f, 5, init},
        {"blank and tagless lines are skipped", preset("\n/delay,\n/delay,fi\n/delay,fi   \n" + delay5),
         false, 0, 2, 5.0f, 0, "Test"},
        {"any blanks between values", preset("/delay,fi      5.00      0     \n"), false, 0, 2, 5.0f, 0,
         "Test"},
        {"thousands", preset("/delay,fi 0k005 0\n"), false, 0, 2, 5.0f, 0, "Test"},
        {"carriage returns and line feeds",
         "Test\r\nKVMODELCODE 2\r\nBEGIN_OSC_DATA\r\n" + delay5.substr(0, delay5.size() - 1) +
             "\r\nEND_OSC_DATA",
         false, 0, 2, 5.0f, 0, "Test"},
        {"carriage returns only", "Test\rKVMODELCODE 2\rBEGIN_OSC_DATA\r/delay,fi 5.00 0\rEND_OSC_DATA",
         false, 0, 2, 5.0f, 0, "Test"},
        {"byte-order mark", "\xEF\xBB\xBF" + preset(delay5), false, 0, 2, 5.0f, 0, "Test"},
        {"two byte-order marks", "\xEF\xBB\xBF\xEF\xBB\xBF" + preset(delay5), false, 0, 2, 5.0f, 0, "Test"},
        {"empty", "", false, 2, 44, 0.0f, 0, init},
        {"only a name", "Just a name", false, 2, 44, 0.0f, 0, init},
        {"invalid UTF-8 in the name", "Te\xFF\xC3st\n" + preset(delay5).substr(5), false, 0, 2, 5.0f, 0,
         "Te\xEF\xBF\xBD\xEF\xBF\xBDst"},
        {"NUL bytes", std::string("Te\0st\n", 6) + preset(delay5).substr(5), false, 0, 2, 5.0f, 0,
         "Te\xEF\xBF\xBDst"},
        // The name goes into one-line boxes: control characters read as blanks, and it is bounded.
        {"control characters in the name", "T\te\x1bs\x7ft\xC2\x85\n" + preset(delay5).substr(5), false, 0, 2,
         5.0f, 0, "T e s t "},
        {"a name of 700,000 characters", std::string(700000, 'W') + "\n" + preset(delay5).substr(5), false, 0,
         2, 5.0f, 0, "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW"},
    };
    for (const auto& c : cases)
    {
        Fresh f;
        // Set before the load, which decides by it whether another model is switched to or
        // refused.
        f.host.offline = !c.online;
        const juce::TemporaryFile temp(".vpr");
        // The text goes through a file so that byte-order marks, NULs and broken UTF-8 are met by
        // the same decoding as a user's file.
        writeBytes(temp.getFile(), c.text);
        const std::string before = treeText(f.tree.root);
        const auto result = f.document.loadWithoutDialogs(temp.getFile());
        if (c.result != 0)
        {
            const juce::String lineMessage = "Line " + juce::String(c.badLine) + " could not be read (" +
                                             f.document.lastRead().reason + "); nothing was loaded.";
            EXPECT_EQ(result.getErrorMessage(), c.result == 1
                                                    ? "Preset doesn't match to current speaker model!"
                                                : c.result == 2 ? "Not a valid Preset (.vpr) file"
                                                                : lineMessage)
                << c.what;
            // A node stores values while it reads them, so this holds only if the document finds a
            // bad line before it changes this tree.
            EXPECT_EQ(treeText(f.tree.root), before) << c.what;
            // An empty File means that none was recorded: a failed load must not become the last
            // document opened.
            EXPECT_EQ(f.document.getLastDocumentOpened(), juce::File()) << c.what;
        }
        else
        {
            EXPECT_TRUE(result.wasOk()) << c.what << ": " << result.getErrorMessage();
            EXPECT_EQ(f.document.getLastDocumentOpened(), temp.getFile()) << c.what;
        }
        EXPECT_EQ(f.document.lastRead().result, c.result) << c.what;
        EXPECT_EQ(f.document.lastRead().lineNumber, c.badLine) << c.what;
        EXPECT_EQ(f.host.pageModel, c.model) << c.what;
        // The node lines that can be read set 5.00, unlike the 0.00 at start-up, so this one value
        // tells whether they were applied.
        EXPECT_FLOAT_EQ(f.tree.root.delay.del.getFloat(), c.delay) << c.what;
        EXPECT_EQ(f.document.currentPresetName, juce::String::fromUTF8(c.name)) << c.what;
        if (c.result == -1)
        {
            EXPECT_TRUE(f.document.lastRead().reason.isNotEmpty()) << c.what;
        }
    }
}

// The sizes stay under the limit of one mebibyte for a file; a larger one would be turned away
// before its lines are looked at.
TEST(PresetDocument, FilesOfAnyContentLoadWithoutHarm)
{
    // The fixed seed gives the same bytes in every run, so a failure can be repeated.
    juce::Random random(20261220);
    std::string binary;
    for (int i = 0; i < 100000; ++i)
        binary += (char) random.nextInt(256);
    const std::string randomNodeLines = preset(binary + "\n");
    // The number clamps to the top of the delay's range. Its digits have to be consumed to the
    // last one, or the limiter's line after it would not be reached.
    const std::string longValue = preset("/delay,fi " + std::string(900000, '7') + " 0\n/limiter,f -3\n");
    const std::string longName = std::string(900000, 'n') + "\n" + preset("/limiter,f -3\n").substr(5);
    const std::string manyLines = preset(std::string(200000, '\n') + "/limiter,f -3\n");

    struct Case
    {
        const char* what;
        // Only a reference, so the strings are named locals that outlive the table.
        const std::string& bytes;
        float limiter; // -1 when the content decides nothing in particular
    };
    const Case cases[] = {
        {"random bytes between the markers", randomNodeLines, 1.0f},
        {"a 900-kilobyte number", longValue, -3.0f},
        {"a 900-kilobyte name", longName, -3.0f},
        {"two hundred thousand blank lines", manyLines, -3.0f},
    };
    for (const auto& c : cases)
    {
        Fresh f;
        const juce::TemporaryFile temp(".vpr");
        writeBytes(temp.getFile(), c.bytes);
        const std::string before = treeText(f.tree.root);
        const bool loaded = f.document.loadWithoutDialogs(temp.getFile()).wasOk();
        // Random bytes may load or fail, and both are fine; what counts is that a failure leaves
        // the tree as it was.
        if (!loaded)
        {
            EXPECT_EQ(treeText(f.tree.root), before) << c.what << ": a failed load changed the tree";
        }
        EXPECT_LE(f.document.currentPresetName.length(), presetDocument::maxNameLength) << c.what;
        // The random case carries 1.0 and skips these two checks. The others have to load, and the
        // limiter line at their end shows that reading got that far.
        if (c.limiter <= 0.0f)
        {
            EXPECT_TRUE(loaded) << c.what;
            EXPECT_FLOAT_EQ(f.tree.root.limiter.thres.getFloat(), c.limiter) << c.what;
        }
    }
}

TEST(PresetDocument, LoadFailuresAndTheirMessages)
{
    Fresh f;
    const juce::TemporaryFile folder;
    ASSERT_TRUE(folder.getFile().createDirectory());
    struct Case
    {
        const char* what;
        juce::File file;
        const char* message;
    };
    // A folder gets the same message as a missing file, because only something that can be read as
    // a file counts. The empty path is told apart from both.
    const Case cases[] = {
        {"missing file", folder.getFile().getChildFile("absent.vpr"), "The file doesn't exist"},
        {"a folder", folder.getFile(), "The file doesn't exist"},
        {"empty path", juce::File(), "Not a valid Preset (.vpr) file"},
    };
    for (const auto& c : cases)
    {
        const auto result = f.document.loadWithoutDialogs(c.file);
        EXPECT_EQ(result.getErrorMessage(), c.message) << c.what;
    }
    // Called directly, loadDocument has to turn the empty path away by itself.
    EXPECT_EQ(f.document.loadDocument(juce::File()).getErrorMessage(), "Not a valid Preset (.vpr) file");
}

// Load opens the file that was chosen, whatever its extension and its bytes;
// Save gives ".vpr" to a name without it (in any case).
TEST(PresetDocument, LoadOpensTheFileChosenAndSaveAddsTheExtension)
{
    const juce::TemporaryFile folder;
    ASSERT_TRUE(folder.getFile().createDirectory());
    struct Case
    {
        std::string name;  // as the file system has it
        const char* saved; // the file that saving to that name writes
    };
    const Case cases[] = {
        {"other.ext", "other.vpr"}, {"UPPER.VPR", "UPPER.VPR"}, {"Mixed.Vpr", "Mixed.Vpr"},
        {"plain", "plain.vpr"},     {"x\xff.vpr", "x\xff.vpr"}, {"two.vpr.txt", "two.vpr.vpr"},
    };
    // Gives each file its own delay from 1 ms up, so a file from an earlier case or the sibling
    // with 99 would be noticed by its value.
    int n = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
#if JUCE_WINDOWS
        // Windows keeps names in UTF-16: a name that is no UTF-8 cannot be made there.
        if (!juce::CharPointer_UTF8::isValidString(c.name.c_str(), (int) c.name.size()))
            continue;
#endif
        // A name as the framework hands it over from the command line or the file chooser.
        const auto path = folder.getFile().getFullPathName().toStdString() + "/" + c.name;
        // The bytes of the path go in as they are: "x\xff.vpr" is no valid UTF-8 and still has to
        // name the same file on disk.
        const juce::File file(juce::String(juce::CharPointer_UTF8(path.c_str())));
        // The unnamed stream is destroyed at the end of the statement, which closes the file
        // before it is loaded.
        std::ofstream(path, std::ios::binary) << preset("/delay,fi " + std::to_string(++n) + " 0\n");
        // A sibling with the extension ".vpr" must not be read instead.
        // (Where names ignore case, "UPPER.vpr" is the file itself.)
        const auto sibling = file.withFileExtension(".vpr");
        if (sibling != file)
            std::ofstream(sibling.getFullPathName().toStdString(), std::ios::binary)
                << preset("/delay,fi 99 0\n");

        Fresh f;
        ASSERT_TRUE(f.document.loadWithoutDialogs(file).wasOk());
        EXPECT_FLOAT_EQ(f.tree.root.delay.del.getFloat(), (float) n);
        EXPECT_EQ(f.document.getLastDocumentOpened(), file);
        // Asks for the name only and writes nothing. Just the last extension is replaced, so
        // "two.vpr.txt" becomes "two.vpr.vpr".
        EXPECT_EQ(presetDocument::savedFile(file).getFileName().toStdString(), c.saved);
    }
}

TEST(PresetDocument, SaveReplacesTheExtensionAndLeavesNoTemporaryFiles)
{
    Fresh f;
    const juce::TemporaryFile folder;
    ASSERT_TRUE(folder.getFile().createDirectory());
    const auto chosen = folder.getFile().getChildFile("live.txt");
    ASSERT_TRUE(f.document.saveWithoutDialogs(chosen).wasOk());
    EXPECT_FALSE(chosen.exists());
    const auto written = folder.getFile().getChildFile("live.vpr");
    EXPECT_EQ(readBytes(written), freshPreset);
    // The document has to keep the name that was written, not the one that was chosen, since
    // nothing exists under the latter.
    EXPECT_EQ(f.document.getFile(), written);
    EXPECT_FALSE(f.document.hasChangedSinceSaved());

    // Saving again over the file replaces it whole.
    f.tree.root.delay.parseText("1.00 0");
    ASSERT_TRUE(f.document.saveDocument(written).wasOk());
    EXPECT_NE(readBytes(written).find("/delay,fi   1.00 0\n"), std::string::npos);

    // Two listings, because a hidden leftover would be missing from the first and show only in the
    // second.
    const auto names = folder.getFile().findChildFiles(
        juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles, false, "*");
    const auto all = folder.getFile().findChildFiles(juce::File::findFilesAndDirectories, false, "*");
    EXPECT_EQ(names.size(), 1);
    EXPECT_EQ(all.size(), 1) << "a temporary file was left behind";
}

TEST(PresetDocument, LineBreaksInTheDeviceNameAreSavedAsBlanks)
{
    // The name comes from the speaker unfiltered; a break would end the line early.
    const juce::TemporaryFile temp(".vpr");
    Fresh f;
    // Nine bytes, so the name is not cut at ten. The carriage return and the line feed turn into
    // one blank each, which is why two blanks appear in the file.
    f.tree.root.devname.speakername.parseText("Up\r\nstage");
    ASSERT_TRUE(f.document.saveWithoutDialogs(temp.getFile()).wasOk());
    const auto bytes = readBytes(temp.getFile());
    EXPECT_EQ(bytes.find('\r'), std::string::npos);
    EXPECT_NE(bytes.find("\n/devname,s Up  stage\n"), std::string::npos);

    Fresh g;
    ASSERT_TRUE(g.document.loadWithoutDialogs(temp.getFile()).wasOk());
    EXPECT_STREQ(g.tree.root.devname.speakername.getText(), "Up  stage");
}

// The device name keeps the speaker's bytes, which need not be UTF-8: a
// preset is saved with the name as the editor shows it, so the file is valid
// UTF-8 and reads back to that.
TEST(PresetDocument, DeviceNamesOfAnyBytesAreSavedAsShown)
{
    struct Case
    {
        const char* what;
        const char* bytes; // from the speaker
        const char* saved; // UTF-8, in the file and read back
    };
    // In a name that is no UTF-8, a byte stands for the character with its number: FF is U+00FF,
    // written as C3 BF. Overlong forms, surrogates and sequences cut short count as no UTF-8. The
    // saved forms are all within ten bytes, so nothing is cut when they are read back.
    const Case cases[] = {
        {"UTF-8", "B\xC3\xBChne", "B\xC3\xBChne"},
        {"bytes that are no UTF-8", "\xFF\xFE", "\xC3\xBF\xC3\xBE"},
        {"an overlong NUL", "\xC0\x80", "\xC3\x80\xC2\x80"},
        {"a cut-off character", "A\xE2\x82", "A\xC3\xA2\xC2\x82"},
        {"a surrogate", "\xED\xA0\x80\x41", "\xC3\xAD\xC2\xA0\xC2\x80\x41"},
        {"a control character", "Up\x1bstage", "Up\x1bstage"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const juce::TemporaryFile first(".vpr"), second(".vpr");
        Fresh f;
        f.tree.root.devname.speakername.parseText(c.bytes);
        ASSERT_TRUE(f.document.saveWithoutDialogs(first.getFile()).wasOk());
        const auto bytes = readBytes(first.getFile());
        const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
        for (size_t i = 0; i < bytes.size();)
        {
            // Gives the length of the sequence that starts here, or 0 if none does. The ASSERT
            // then ends the test, as i would no longer advance.
            const size_t n = utf8SequenceLength(p + i, bytes.size() - i);
            ASSERT_GT(n, 0u) << "not UTF-8 at byte " << i;
            i += n;
        }
        EXPECT_NE(bytes.find("\n/devname,s " + std::string(c.saved) + "\n"), std::string::npos);

        Fresh g;
        ASSERT_TRUE(g.document.loadWithoutDialogs(first.getFile()).wasOk());
        EXPECT_STREQ(g.tree.root.devname.speakername.getText(), c.saved);
        ASSERT_TRUE(g.document.saveWithoutDialogs(second.getFile()).wasOk());
        // After the first save the name is valid UTF-8 and must not be converted a second time, or
        // it would grow with each save.
        EXPECT_EQ(readBytes(second.getFile()), bytes);
    }
}

// The old file may be replaced only once the new text has been written completely, so a failure at
// any point before that has to leave its bytes alone.
TEST(PresetDocument, FailedSaveLeavesTheOldFileByteForByte)
{
    Fresh f;
    const juce::TemporaryFile folder;
    ASSERT_TRUE(folder.getFile().createDirectory());
    const std::string old = "Old preset\nKVMODELCODE 1\nBEGIN_OSC_DATA\n/delay,fi 1.00 0\nEND_OSC_DATA";

    // A name so long that no sibling can be created next to it.
    const auto crowded = folder.getFile().getChildFile(juce::String::repeatedString("p", 240) + ".vpr");
    writeBytes(crowded, old);
    ASSERT_EQ(readBytes(crowded), old);

    // A file in its place, where a folder should be.
    const auto blocked = folder.getFile().getChildFile("blocked");
    writeBytes(blocked, old);

    const auto target = folder.getFile().getChildFile("target.vpr");
    ASSERT_TRUE(target.createDirectory());

    struct Case
    {
        const char* what;
        juce::File file;
    };
    const Case cases[] = {
        {"no room for a sibling's name", crowded},
        {"a folder that does not exist", folder.getFile().getChildFile("absent").getChildFile("x.vpr")},
        {"a file where the folder should be", blocked.getChildFile("x.vpr")},
        {"a folder in the target's place", target},
        {"empty path", juce::File()},
    };
    std::vector<Case> all(std::begin(cases), std::end(cases));
    // A read-only preset (only where permissions bind: not for root).
    const auto readOnly = folder.getFile().getChildFile("kept.vpr");
    writeBytes(readOnly, old);
    readOnly.setReadOnly(true);
    if (!readOnly.hasWriteAccess())
        all.push_back({"a read-only preset", readOnly});

    for (const auto& c : all)
    {
        // Both ways to save are tried on the same target, so the first failure must not leave
        // anything behind that lets the second succeed.
        const auto result = f.document.saveDocument(c.file);
        EXPECT_EQ(result.getErrorMessage(), "Couldn't write to the file.") << c.what;
        EXPECT_FALSE(f.document.saveWithoutDialogs(c.file).wasOk()) << c.what;
    }
    EXPECT_EQ(readBytes(crowded), old);
    EXPECT_EQ(readBytes(blocked), old);
    EXPECT_EQ(readBytes(readOnly), old);
    EXPECT_TRUE(target.isDirectory());
    // A failed save does not create the folder it was missing.
    EXPECT_FALSE(folder.getFile().getChildFile("absent").exists());
    // The long-named preset, blocked, target.vpr and kept.vpr make four; hidden files are counted
    // too, so a leftover would make five.
    EXPECT_EQ(folder.getFile().findChildFiles(juce::File::findFilesAndDirectories, false, "*").size(), 4);
    // Makes the file writable again so that it can be deleted; Windows refuses that for a
    // read-only file.
    readOnly.setReadOnly(false);
}

TEST(PresetDocument, NamesReadBackAsTheyWereSaved)
{
    // Each name goes through Save and Load twice; the second file must be the first byte for byte.
    const juce::juce_wchar bom = 0xFEFF;
    struct Case
    {
        const char* what;
        juce::String name;
        juce::String read; // the name after loading
    };
    const Case cases[] = {
        {"plain", "Balcony", "Balcony"},
        {"empty", "", ""},
        {"one byte-order mark", juce::String::charToString(bom) + "Stage", "Stage"},
        {"two byte-order marks", juce::String::charToString(bom) + juce::String::charToString(bom) + "Stage",
         "Stage"},
        {"a byte-order mark inside", "St" + juce::String::charToString(bom) + "age",
         "St" + juce::String::charToString(bom) + "age"},
        {"a line break", "Up\nstage", "Up stage"},
        {"the end marker", "END_OSC_DATA", "END_OSC_DATA"},
        {"the begin marker", "BEGIN_OSC_DATA", "BEGIN_OSC_DATA"},
        {"a model line", "KVMODELCODE 7", "KVMODELCODE 7"},
    };
    for (const auto& c : cases)
    {
        const juce::TemporaryFile first(".vpr"), second(".vpr");
        Fresh f;
        f.document.currentPresetName = c.name;
        ASSERT_TRUE(f.document.saveWithoutDialogs(first.getFile()).wasOk()) << c.what;
        Fresh g;
        ASSERT_TRUE(g.document.loadWithoutDialogs(first.getFile()).wasOk()) << c.what;
        EXPECT_EQ(g.document.currentPresetName, c.read) << c.what;
        ASSERT_TRUE(g.document.saveWithoutDialogs(second.getFile()).wasOk()) << c.what;
        EXPECT_EQ(readBytes(second.getFile()), readBytes(first.getFile())) << c.what;
        // Anything but 0 from rfind at position 0 means that the file does not begin with these
        // three bytes.
        EXPECT_NE(readBytes(first.getFile()).rfind("\xEF\xBB\xBF", 0), 0u)
            << c.what << ": no byte-order mark";
    }
}

#if defined(__unix__) || defined(__APPLE__)

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace
{
std::string pathOf(const juce::File& f)
{
    return f.getFullPathName().toStdString();
}

// stat follows links, so for a link this gives the bits of the file it names. The mask drops the
// file type and keeps the permission, set-id and sticky bits; 0 stands for a file that could not
// be looked up.
mode_t modeOf(const juce::File& f)
{
    struct stat info;
    return ::stat(pathOf(f).c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

// lstat looks at the link itself, where stat would go on to its target and never report a link.
bool isLink(const juce::File& f)
{
    struct stat info;
    return ::lstat(pathOf(f).c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

/** Opens a FIFO's writing end once `after` has passed, so that a reader that
    blocks in open() is let go and the test fails instead of hanging. */
struct FifoRescue
{
    FifoRescue(const juce::File& fifo, std::chrono::milliseconds after)
        : thread(
              [this, path = pathOf(fifo), after]
              {
                  const auto start = std::chrono::steady_clock::now();
                  while (!done)
                  {
                      if (std::chrono::steady_clock::now() - start > after)
                      {
                          // With O_NONBLOCK this open fails while no reader has the FIFO open, so
                          // the thread does not get stuck itself. Once it succeeds, the reader's
                          // open returns, and closing the only writing end gives that reader the
                          // end of the file.
                          const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK);
                          if (fd >= 0)
                              ::close(fd);
                      }
                      std::this_thread::sleep_for(std::chrono::milliseconds(20));
                  }
              })
    {
    }
    ~FifoRescue()
    {
        // Has to come before the join: the loop in the thread runs until it sees this flag.
        done = true;
        thread.join();
    }
    // Declared before the thread, because members are built in this order and the thread reads the
    // flag as soon as it starts.
    std::atomic<bool> done{false};
    std::thread thread;
};
} // namespace

// Opening a FIFO without a writer blocks, and /dev/zero never comes to an end, so the kind of file
// has to be known before its content is read. A link counts as what it leads to.
TEST(PresetDocument, ReadsOnlyRegularFilesOfAtMostOneMebibyte)
{
    const juce::TemporaryFile folder;
    ASSERT_TRUE(folder.getFile().createDirectory());
    const auto in = [&](const char* name) { return folder.getFile().getChildFile(name); };

    const std::string valid = preset("/delay,fi 5.00 0\n");
    // Blank lines between the markers are skipped: a valid preset of any size.
    const auto ofSize = [&](size_t size)
    { return valid.substr(0, valid.size() - 12) + std::string(size - valid.size(), '\n') + "END_OSC_DATA"; };
    writeBytes(in("real.vpr"), valid);
    // ofSize takes off the 12 characters of the end marker, adds line feeds and puts the marker
    // back, which makes exactly the size asked for. The two files lie on either side of the limit:
    // maxFileBytes still loads, one byte more does not.
    writeBytes(in("limit.vpr"), ofSize(presetDocument::maxFileBytes));
    writeBytes(in("over.vpr"), ofSize(presetDocument::maxFileBytes + 1));
    ASSERT_EQ(::mkfifo(pathOf(in("pipe.vpr")).c_str(), 0600), 0);
    ASSERT_EQ(::symlink("real.vpr", pathOf(in("link.vpr")).c_str()), 0);
    ASSERT_EQ(::symlink("/dev/zero", pathOf(in("zero.vpr")).c_str()), 0);
    ASSERT_EQ(::symlink("/dev/null", pathOf(in("null.vpr")).c_str()), 0);

    struct Case
    {
        const char* file;
        const char* message; // nullptr: loads
    };
    const char* const invalid = "Not a valid Preset (.vpr) file";
    const Case cases[] = {
        {"link.vpr", nullptr},
        {"limit.vpr", nullptr},
        {"over.vpr", invalid},
        {"pipe.vpr", invalid},
        {"zero.vpr", invalid},
        {"null.vpr", invalid},
        {"dangling.vpr", "The file doesn't exist"},
    };
    // Made before the loop loads it. No absent.vpr is ever created, so the link exists but leads
    // to nothing.
    ASSERT_EQ(::symlink("absent.vpr", pathOf(in("dangling.vpr")).c_str()), 0);
    for (const auto& c : cases)
    {
        Fresh f;
        // The rescue after 3 seconds comes later than the 2 seconds allowed below, so a load that
        // blocks is released and then fails the time check.
        const FifoRescue rescue(in("pipe.vpr"), std::chrono::milliseconds(3000));
        const auto start = std::chrono::steady_clock::now();
        const auto result = f.document.loadWithoutDialogs(in(c.file));
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2)) << c.file;
        if (c.message == nullptr)
        {
            EXPECT_TRUE(result.wasOk()) << c.file << ": " << result.getErrorMessage();
            EXPECT_FLOAT_EQ(f.tree.root.delay.del.getFloat(), 5.0f) << c.file;
        }
        else
        {
            EXPECT_EQ(result.getErrorMessage(), c.message) << c.file;
            EXPECT_FLOAT_EQ(f.tree.root.delay.del.getFloat(), 0.0f) << c.file;
            EXPECT_EQ(f.document.getDocumentTitle(), "INIT DATA  ") << c.file;
        }
    }
}

TEST(PresetDocument, SaveKeepsThePermissionBitsAndWritesThroughLinks)
{
    const juce::TemporaryFile folder;
    ASSERT_TRUE(folder.getFile().createDirectory());
    const auto in = [&](const char* name) { return folder.getFile().getChildFile(name); };
    ASSERT_TRUE(in("sub").createDirectory());
    const std::string old = preset("/delay,fi 1.00 0\n");

    Fresh f;
    f.document.currentPresetName = "New";
    // The document and tree are not changed after this, so the same text is expected from each
    // save below.
    const auto saved = f.document.presetText().toStdString();

    // The permission bits of the file replaced stay, whoever saves it.
    for (const mode_t mode : {0600u, 0640u, 0604u, 0660u})
    {
        // writeBytes deletes the file and creates it anew with default bits, so the mode has to be
        // set after it, for each round.
        writeBytes(in("private.vpr"), old);
        ASSERT_EQ(::chmod(pathOf(in("private.vpr")).c_str(), mode), 0);
        ASSERT_TRUE(f.document.saveDocument(in("private.vpr")).wasOk());
        EXPECT_EQ(readBytes(in("private.vpr")), saved);
        // None of the four modes is the common default of 0644, so a replacement that simply took
        // the default bits would be noticed.
        EXPECT_EQ(modeOf(in("private.vpr")), mode) << std::oct << mode;
    }
    // A new file gets what the user's umask leaves of 0666.
    const mode_t mask = ::umask(022);
    ::umask(mask);
    // The umask can be read only by setting it, so it was changed and put back just above. With a
    // umask of 022 the new file gets 0644.
    ASSERT_TRUE(f.document.saveDocument(in("fresh.vpr")).wasOk());
    EXPECT_EQ(modeOf(in("fresh.vpr")), 0666 & ~mask);

    // A link is written through: it stays a link, and the file it names changes.
    struct Case
    {
        const char* what;
        const char* link;
        const char* names; // the link's text
        const char* file;  // the file written
    };
    // The order counts: the chain goes through link.vpr, which the first case makes and which the
    // saves must have left a link. "../private.vpr" is looked up from sub, the folder of the link.
    // The last target does not exist yet and has to appear in sub, not next to the link.
    const Case cases[] = {
        {"relative", "link.vpr", "private.vpr", "private.vpr"},
        {"absolute", "absolute.vpr", nullptr, "private.vpr"},
        {"a chain", "chain.vpr", "link.vpr", "private.vpr"},
        {"up a folder", "sub/up.vpr", "../private.vpr", "private.vpr"},
        {"to a file not there yet", "ahead.vpr", "sub/later.vpr", "sub/later.vpr"},
    };
    for (const auto& c : cases)
    {
        // Puts the old text back, so finding the new one afterwards proves that this case wrote
        // it.
        writeBytes(in("private.vpr"), old);
        ASSERT_EQ(::chmod(pathOf(in("private.vpr")).c_str(), 0600), 0);
        const auto names = c.names != nullptr ? std::string(c.names) : pathOf(in("private.vpr"));
        ASSERT_EQ(::symlink(names.c_str(), pathOf(in(c.link)).c_str()), 0) << c.what;
        ASSERT_TRUE(f.document.saveDocument(in(c.link)).wasOk()) << c.what;
        EXPECT_TRUE(isLink(in(c.link))) << c.what;
        EXPECT_EQ(readBytes(in(c.file)), saved) << c.what;
        // sub/later.vpr is a new file and gets its bits from the umask, so it is left out of this
        // check.
        if (std::string(c.file) == "private.vpr")
        {
            EXPECT_EQ(modeOf(in(c.file)), 0600u) << c.what;
        }
    }

    // A loop of links is no file to write.
    ASSERT_EQ(::symlink("loop-b.vpr", pathOf(in("loop-a.vpr")).c_str()), 0);
    ASSERT_EQ(::symlink("loop-a.vpr", pathOf(in("loop-b.vpr")).c_str()), 0);
    // The two links name each other, so following them never reaches a file, and the save has to
    // give up after a limited number of steps.
    EXPECT_EQ(f.document.saveDocument(in("loop-a.vpr")).getErrorMessage(), "Couldn't write to the file.");
    EXPECT_TRUE(isLink(in("loop-a.vpr")));

    // Nothing temporary is left in either folder.
    const auto hidden = [](const juce::File& dir)
    {
        // The dot is checked again on the name itself, so only hidden entries count, whatever the
        // pattern lets through.
        int n = 0;
        for (const auto& child : dir.findChildFiles(juce::File::findFilesAndDirectories, false, ".*"))
            n += child.getFileName().startsWithChar('.') ? 1 : 0;
        return n;
    };
    EXPECT_EQ(hidden(folder.getFile()), 0);
    // sub is looked at as well because the last case wrote its file there.
    EXPECT_EQ(hidden(in("sub")), 0);
}

// Replacing the target by a rename would put a regular file in the place of the pipe, and opening
// the pipe for writing would wait for a reader. The save has to look at the kind of target first
// and do neither.
TEST(PresetDocument, SaveRefusesATargetThatIsNoRegularFile)
{
    const juce::TemporaryFile folder;
    ASSERT_TRUE(folder.getFile().createDirectory());
    const auto pipe = folder.getFile().getChildFile("pipe.vpr");
    ASSERT_EQ(::mkfifo(pathOf(pipe).c_str(), 0600), 0);
    Fresh f;
    EXPECT_EQ(f.document.saveDocument(pipe).getErrorMessage(), "Couldn't write to the file.");
    struct stat info;
    ASSERT_EQ(::lstat(pathOf(pipe).c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
    // The one entry is the pipe itself, so no temporary file stayed behind.
    EXPECT_EQ(folder.getFile().findChildFiles(juce::File::findFilesAndDirectories, false, "*").size(), 1);
}

#endif
