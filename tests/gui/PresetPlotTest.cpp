// korvane-preset plot draws a preset's curves where the editor's equaliser
// page draws them: the tool's picture against the real page's, tab by tab.
#include "EqualiserRig.h"

#include "display/GraphFrame.h"
#include "pages/CSetupPage.h"
#include "presets/AppSettings.h"
#include "presets/presetDocument.h"
#include "support/GraphPixels.h"
#include "tools/preset/PresetTool.h"

#include <gtest/gtest.h>

#include <sstream>

using testing_support::dispatchPending;
using testing_support::nearestRow;

namespace
{
// Only ever read: the changed presets the tests need are written as new files in a temporary
// folder.
const juce::File fixture = juce::File(KORVANE_SOURCE_DIR).getChildFile("tests/fixtures/stage-left.vpr");

/** The fixture with the lines starting like `edits`' first texts replaced. */
juce::File edited(const juce::File& folder, const char* name,
                  const std::vector<std::pair<const char*, const char*>>& edits)
{
    // Each line is tested against every edit in turn by its prefix, so "/peq/01" replaces the
    // whole of that band's line whatever values follow. An edit whose prefix starts no line
    // changes nothing, and lines without an edit keep the fixture's text.
    auto lines = juce::StringArray::fromLines(fixture.loadFileAsString());
    for (auto& line : lines)
        for (const auto& [start, replacement] : edits)
            if (line.startsWith(start))
                line = replacement;
    const auto file = folder.getChildFile(name);
    file.replaceWithText(lines.joinIntoString("\n"));
    return file;
}

/** The editor, offline, with `preset` loaded as Load does: what each filter
    tab shows above the tabs, and the curve's colour there. */
struct EditorView
{
    // Both arrays are indexed by filter tab, 0 to 2, the same order in which the tool stacks the
    // banks with "--bank all".
    juce::Image picture[3];
    juce::Colour stroke[3];
};

/** The user EQ mode (orange), steep bands, a subwoofer's crossover, one deep feedback filter. */
juce::File userModePreset(const juce::File& folder)
{
    return edited(folder, "user.vpr",
                  {{"KVMODELCODE", "KVMODELCODE 7"},
                   {"/peq/01", "/peq/01,sfff LC12 60.0 +0.0 1.00"},
                   {"/peq/03", "/peq/03,sfff PEQ 1200.0 +12.0 8.00"},
                   {"/peq/04", "/peq/04,sfff HC12 9000.0 +0.0 1.00"},
                   {"/eqmode", "/eqmode,i 1"},
                   {"/xover", "/xover,ifi 1 90.0 0"},
                   {"/hwl/02", "/hwl/02,sfff SNGL 300.0 -30.0 10.0"}});
}

EditorView editorShowing(const juce::File& preset)
{
    EditorView view;
    EqualiserRig rig;
    AppSettings settings{juce::File()};
    presetDocument document(*theSetupPage, rig.root(), settings);
    theSetupPage->setPresetDocument(&document);
    theSetupPage->loadPresetFile(preset);
    // Runs what the load left in the message queue, so that the snapshots show the loaded preset.
    dispatchPending();
    for (int tab = 0; tab < 3; ++tab)
    {
        rig.showFilterTab(tab);
        // The area starts at the page's top left corner and is one GraphFrame in size, so a pixel
        // here has the same coordinates as in one bank of the tool's picture. The stroke colour is
        // read while its tab shows, as the one graph serves all three.
        view.picture[tab] = rig.page().createComponentSnapshot({0, 0, GraphFrame::width, GraphFrame::height});
        view.stroke[tab] = rig.graph().getStrokeColour();
    }
    // The document is a local and is destroyed before the rig, so the page must let go of it first
    // or it would hold a dangling pointer while the rig closes.
    theSetupPage->setPresetDocument(nullptr);
    return view;
}

// Runs the tool inside the test process. A failed run is recorded with the tool's error text but
// does not stop the test, so callers must check that the returned image is valid before they use
// it.
juce::Image plotted(const juce::File& preset, const juce::File& png, const juce::StringArray& more = {})
{
    juce::StringArray args{"plot", preset.getFullPathName(), "-o", png.getFullPathName()};
    args.addArray(more);
    std::ostringstream out, err;
    EXPECT_EQ(PresetTool::run(args, out, err), 0) << err.str();
    return juce::ImageFileFormat::loadFrom(png);
}
} // namespace

TEST(PresetPlot, EachBanksCurveLiesWhereTheEditorsGraphDrawsIt)
{
    const juce::TemporaryFile folder;
    // TemporaryFile only picks an unused name, so the folder has to be made before a preset or
    // picture can be written into it.
    ASSERT_TRUE(folder.getFile().createDirectory());
    const juce::File presets[] = {
        fixture,
        userModePreset(folder.getFile()),
    };
    for (const auto& preset : presets)
    {
        SCOPED_TRACE(preset.getFileName());
        const auto editor = editorShowing(preset);
        const auto png = folder.getFile().getChildFile(preset.getFileNameWithoutExtension() + ".png");
        const auto plot = plotted(preset, png, {"--bank", "all"});
        ASSERT_TRUE(plot.isValid());
        ASSERT_EQ(plot.getWidth(), GraphFrame::width);
        // One frame for each bank, stacked downwards: bank 2 starts at row 2 * GraphFrame::height.
        // The clipping below relies on this size.
        ASSERT_EQ(plot.getHeight(), 3 * GraphFrame::height);

        const auto graph = GraphFrame::graphBounds;
        for (int bank = 0; bank < 3; ++bank)
        {
            SCOPED_TRACE(bank);
            const auto mine =
                plot.getClippedImage({0, bank * GraphFrame::height, GraphFrame::width, GraphFrame::height});
            const auto& theirs = editor.picture[bank];
            int curveColumns = 0;
            for (int x = graph.getX() + 2; x < graph.getRight() - 1; x += 3)
            {
                const int row = nearestRow(theirs, x, editor.stroke[bank], graph.getY());
                if (row >= graph.getBottom() - 1)
                    continue; // below the graph: nothing of the curve to see in this column
                ++curveColumns;
                EXPECT_EQ(nearestRow(mine, x, editor.stroke[bank], graph.getY()), row) << "column " << x;
            }
            // Guards against an empty pass: if the curve were found in no column, each would be
            // skipped above and nothing compared.
            EXPECT_GT(curveColumns, 100);

            // Everything else as well: grid, markers, handles, scale, labels.
            int differing = 0;
            // An exact match with no tolerance, over the whole frame and not just the graph's
            // bounds.
            for (int y = 0; y < GraphFrame::height; ++y)
                for (int x = 0; x < GraphFrame::width; ++x)
                    differing += mine.getPixelAt(x, y) != theirs.getPixelAt(x, y) ? 1 : 0;
            EXPECT_EQ(differing, 0);
        }
    }
}

TEST(PresetPlot, ASizeScalesThePictureAndBadArgumentsWriteNothing)
{
    const juce::TemporaryFile folder;
    ASSERT_TRUE(folder.getFile().createDirectory());
    const auto png = folder.getFile().getChildFile("big.png");
    const auto preset = userModePreset(folder.getFile());
    // No "--bank" is given, and the picture is compared with the editor's first tab below.
    const auto big = plotted(preset, png, {"--size", "1440x400"});
    ASSERT_TRUE(big.isValid());
    EXPECT_EQ(big.getWidth(), 1440);
    EXPECT_EQ(big.getHeight(), 400);
    // Twice the editor's size, centred: the curve's 0 dB line at mid-height of
    // the graph, scaled, 24 rows down from the top (the frame is 352 of 400).
    const auto view = editorShowing(preset);
    for (int x : {150, 300, 420, 600, 700})
    {
        const int row = nearestRow(view.picture[0], x, view.stroke[0], 10);
        // Columns only double, as the width is filled exactly, while rows double and move down by
        // the margin of (400 - 352) / 2 = 24. A curve at the editor's row 100 is expected at 224,
        // give or take 2. The search's first row, 10, moves to 44 in the same way.
        EXPECT_NEAR(nearestRow(big, 2 * x, view.stroke[0], 2 * 10 + 24), 2 * row + 24, 2) << x;
    }

    // In turn: no output file, an unknown bank, a size too small, a size that is no size, and a
    // preset that does not exist.
    for (const auto& args :
         {juce::StringArray{"plot", fixture.getFullPathName()},
          juce::StringArray{"plot", fixture.getFullPathName(), "-o", "x.png", "--bank", "eq"},
          juce::StringArray{"plot", fixture.getFullPathName(), "-o", "x.png", "--size", "10x10"},
          juce::StringArray{"plot", fixture.getFullPathName(), "-o", "x.png", "--size", "wide"},
          juce::StringArray{"plot", "/no/such.vpr", "-o", png.getFullPathName()}})
    {
        SCOPED_TRACE(args.joinIntoString(" "));
        std::ostringstream out, err;
        // The last case names the picture already written above, so an unchanged time shows that a
        // failed run leaves an existing file alone. The relative "x.png" of the others would land
        // in the working directory, which is checked below.
        const auto before = png.getLastModificationTime();
        EXPECT_EQ(PresetTool::run(args, out, err), 2);
        EXPECT_FALSE(err.str().empty());
        EXPECT_EQ(png.getLastModificationTime(), before);
        EXPECT_FALSE(juce::File::getCurrentWorkingDirectory().getChildFile("x.png").exists());
    }
}
