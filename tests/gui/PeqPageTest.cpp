#include "EqualiserRig.h"

#include "display/Cscale.h"
#include "display/ResponseMath.h"
#include "model/Croot.h"
#include "pages/CHwlTab.h"
#include "pages/CPeqPage.h"
#include "pages/CPeqTab.h"
#include "pages/CXoverTab.h"
#include "support/GraphPixels.h"
#include "support/PageFakes.h"
#include "support/RepaintRecorder.h"
#include "support/RepaintedScreen.h"

#include "support/ValueBoxTyping.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

using testing_support::dispatchPending;
using testing_support::nearestRow;
using testing_support::pumpFor;
using testing_support::pumpUntil;

namespace
{
const juce::Colour orange{0xfff37c21};
const juce::Colour userGrey{0xff555555};
const juce::Colour blue{0xff104879};
const juce::Colour green{0xff4aae63};
const juce::Colour red{0xffef464e};
const juce::Colour background{0xff161616};
const juce::Colour markerGrey{0xff808080};
const juce::Colour white{0xffffffff};

bool near(juce::Colour actual, juce::Colour expected, int tolerance = 8)
{
    return std::abs(actual.getRed() - expected.getRed()) <= tolerance &&
           std::abs(actual.getGreen() - expected.getGreen()) <= tolerance &&
           std::abs(actual.getBlue() - expected.getBlue()) <= tolerance;
}

/** `colour` drawn over the graph's background. */
juce::Colour over(juce::Colour colour)
{
    return background.overlaidWith(colour);
}

juce::String describe(juce::Colour c)
{
    return c.toDisplayString(false);
}

/** Whether `shot` of the graph shows every opaque pixel of `handle`'s
    picture where the handle stands. */
bool showsPicture(const juce::Image& shot, const filter_drag& handle)
{
    const auto& picture = handle.getPicture();
    const auto at = handle.getBounds().getPosition();
    int opaque = 0;
    for (int y = 0; y < picture.getHeight(); ++y)
        for (int x = 0; x < picture.getWidth(); ++x)
            if (const auto p = picture.getPixelAt(x, y); p.getAlpha() == 255)
            {
                ++opaque;
                if (shot.getPixelAt(at.x + x, at.y + y) != p)
                    return false;
            }
    return opaque > 0;
}

/** The x of band `i`'s handle where a marker at `freqHz` puts it. */
int handleXFor(float freqHz)
{
    return (int) (freqToPosition(freqHz) * 660.0f - 8.0f);
}
} // namespace

TEST(PeqPage, HoldsAndPublishesTheThreeFilterTabs)
{
    {
        Croot root;
        page_fakes::FakePageLink link;
        CPeqPage page(root, link);
        EXPECT_EQ(page.getName(), "PeqPage");
        EXPECT_EQ(page.getBounds(), juce::Rectangle<int>(0, 0, 720, 470));

        auto& tabs = page.getTabs();
        EXPECT_EQ(tabs.getBounds(), juce::Rectangle<int>(0, 176, 720, 296));
        EXPECT_EQ(tabs.getTabBarDepth(), 30);
        EXPECT_EQ(tabs.getOrientation(), juce::TabbedButtonBar::TabsAtTop);
        EXPECT_EQ(tabs.getTabNames(), juce::StringArray({"EQ", "X-Over", "HWL"}));
        EXPECT_EQ(tabs.getCurrentTabIndex(), 0);

        const juce::Component* published[] = {thePeqTab, theXoverTab, theHwlTab};
        const char* names[] = {"PeqTab", "XoverTab", "HwlTab"};
        for (int i = 0; i < 3; ++i)
        {
            SCOPED_TRACE(names[i]);
            ASSERT_NE(published[i], nullptr);
            EXPECT_EQ(tabs.getTabContentComponent(i), published[i]);
            EXPECT_EQ(published[i]->getName(), names[i]);
            EXPECT_EQ(tabs.getTabBackgroundColour(i), juce::Colour(0xff666767));
        }

        // The graph with four 16-pixel handles, and the scale beside it.
        auto& graph = page.getGraph();
        EXPECT_EQ(graph.getBounds(), juce::Rectangle<int>(50, 10, 660, 150));
        EXPECT_EQ(page.getScale().getBounds(), juce::Rectangle<int>(16, 22, 30, 123));
        EXPECT_EQ(page.getScale().getMode(), (unsigned) eqScale);
        EXPECT_EQ(graph.getNumHandles(), 4u);
        EXPECT_EQ(graph.getMarkerLineColour(), markerGrey);
        for (int i = 0; i < 4; ++i)
        {
            ASSERT_NE(graph.getHandle(i), nullptr);
            EXPECT_EQ(graph.getHandle(i)->getBandIndex(), i);
            EXPECT_EQ(graph.getHandle(i)->getBounds().getHeight(), 16);
            EXPECT_EQ(graph.getHandle(i)->getBounds().getY(), 3);
            EXPECT_FALSE(graph.getHandle(i)->isInactive());
        }
        // The graph draws them: a drag moves no component.
        EXPECT_EQ(graph.getNumChildComponents(), 0);
    }
    // The tabs went with the page; nothing points at them any more.
    EXPECT_EQ(thePeqTab, nullptr);
    EXPECT_EQ(theXoverTab, nullptr);
    EXPECT_EQ(theHwlTab, nullptr);
}

TEST(PeqPage, TheGraphFollowsTheCurrentTab)
{
    EqualiserRig rig;
    rig.setBand(0, "LS6 100 0 1");
    rig.setBand(1, "HS6 10000 0 1");
    rig.setBand(2, "PEQ 1000 6 1");
    rig.setBand(3, "PEQ 4000 -6 2");
    setXoverSections(200.0f, 0.0f);
    setHwlSection(0, 1000.0f, -20.0f, 10.0f);
    auto& graph = rig.graph();
    auto& scale = rig.page().getScale();

    struct Case
    {
        int tab;
        int mode;
        ResponseFunction response;
        unsigned scaleMode;
        bool handles;
        float zeroFraction;
    } cases[] = {
        {1, xoverCurve, xoverResponse, eqScale, false, 0.5f},
        {2, hwlCurve, hwlResponse, hwlScale, false, 0.875f},
        {0, eqCurve, peqResponse, eqScale, true, 0.5f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.tab);
        rig.showFilterTab(c.tab);
        EXPECT_EQ(graph.getMode(), c.mode);
        EXPECT_EQ(graph.getResponseFunction(), c.response);
        EXPECT_EQ(scale.getMode(), c.scaleMode);
        EXPECT_EQ(scale.getDivisions(), 6);
        EXPECT_EQ(graph.getZeroFraction(), c.zeroFraction);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(rig.handle(i).isVisible(), c.handles) << "handle " << i;
        EXPECT_EQ(graph.getFillColour().getAlpha(), 127);

        const auto shot = graph.createComponentSnapshot(graph.getLocalBounds());
        switch (c.mode)
        {
        case xoverCurve:
        {
            // High pass at 200 Hz: at 2 kHz the curve is at the 0 line and the
            // whole area below it is filled; no markers.
            const int x = (int) (freqToPosition(2000.0f) * 660.0f) + 2;
            EXPECT_TRUE(near(shot.getPixelAt(x, 140), over(blue.withAlpha((juce::uint8) 127)), 3))
                << describe(shot.getPixelAt(x, 140));
            EXPECT_TRUE(near(shot.getPixelAt(x, 60), background, 2)) << describe(shot.getPixelAt(x, 60));
            const int marker = (int) (freqToPosition(1000.0f) * 660.0f);
            EXPECT_FALSE(near(shot.getPixelAt(marker, 31), white, 40));
            break;
        }
        case hwlCurve:
        {
            // The 0 line an eighth from the top; no fill under the curve.
            const int x = (int) (freqToPosition(100.0f) * 660.0f) + 3;
            EXPECT_TRUE(near(shot.getPixelAt(x, 18), red, 30)) << describe(shot.getPixelAt(x, 18));
            EXPECT_TRUE(near(shot.getPixelAt(x, 92), background, 2)) << describe(shot.getPixelAt(x, 92));
            break;
        }
        default:
        {
            // Back in the EQ mode the markers stand at the bands' frequencies.
            const float freqs[] = {100.0f, 10000.0f, 1000.0f, 4000.0f};
            for (int i = 0; i < 4; ++i)
                EXPECT_NEAR(rig.handle(i).getBounds().getX(), handleXFor(freqs[i]), 1) << "band " << i;
            const int x = (int) (freqToPosition(1000.0f) * 660.0f);
            EXPECT_TRUE(near(shot.getPixelAt(x, 131), markerGrey, 4)) << describe(shot.getPixelAt(x, 131));
            // The area between the curve and the 0 line is filled, the rest not.
            EXPECT_TRUE(near(shot.getPixelAt(x + 3, 65), over(userGrey.withAlpha((juce::uint8) 127)), 3))
                << describe(shot.getPixelAt(x + 3, 65));
            EXPECT_TRUE(near(shot.getPixelAt(x + 3, 100), background, 2));
            break;
        }
        }
    }
}

TEST(PeqPage, TheCurveIsOrangeExactlyInTheUserMode)
{
    EqualiserRig rig;
    auto& graph = rig.graph();
    struct Case
    {
        int model;
        int eqmode;
        juce::Colour stroke;
    } cases[] = {
        {2, 4, orange},   {2, 3, userGrey}, {2, 0, userGrey},  {6, 3, orange},
        {6, 4, userGrey}, {29, 1, orange},  {29, 0, userGrey},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "model " << c.model << " eqmode " << c.eqmode);
        rig.editor.editor->setModel(c.model);
        // As the speaker's "/eqmode" arrives.
        rig.root().eqmode.parseText(juce::String(c.eqmode).toRawUTF8());
        dispatchPending();
        EXPECT_EQ(graph.getStrokeColour(), c.stroke);
        EXPECT_EQ(graph.getFillColour(), c.stroke.withAlpha((juce::uint8) 127));
        // The flat curve lies on the 0 line (y = 75): 1.5 pixels wide, it covers
        // three quarters of the row above.
        const auto shot = graph.createComponentSnapshot(graph.getLocalBounds());
        EXPECT_TRUE(near(shot.getPixelAt(300, 74), background.interpolatedWith(c.stroke, 0.75f), 4))
            << describe(shot.getPixelAt(300, 74));
    }

    // Clicking "User" turns it orange at once; another mode grey again.
    rig.editor.editor->setModel(2);
    rig.tab().getModeButton(4).triggerClick();
    dispatchPending();
    EXPECT_EQ(graph.getStrokeColour(), orange);
    rig.tab().getModeButton(1).triggerClick();
    dispatchPending();
    EXPECT_EQ(graph.getStrokeColour(), userGrey);
}

TEST(PeqPage, TheCrossoverCurveIsGreenForTheOddTypesOfModel7)
{
    EqualiserRig rig;
    rig.showFilterTab(1);
    struct Case
    {
        int model;
        int type;
        juce::Colour stroke;
    } cases[] = {{7, 1, green}, {7, 3, green}, {7, 2, blue}, {7, 0, blue}, {2, 1, blue}, {11, 3, blue}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "model " << c.model << " type " << c.type);
        theXoverTab->applyModel(c.model);
        rig.root().xover.type.setValue(c.type);
        // What the crossover tab does after a change.
        rig.page().responseChanged();
        EXPECT_EQ(rig.graph().getStrokeColour(), c.stroke);
        EXPECT_EQ(rig.graph().getFillColour(), c.stroke.withAlpha((juce::uint8) 127));
    }
    // Red on the feedback tab, whatever the crossover.
    rig.showFilterTab(2);
    EXPECT_EQ(rig.graph().getStrokeColour(), red);
}

TEST(PeqPage, TheCurveMatchesTheResponseAtItsRealSize)
{
    EqualiserRig rig;
    rig.editor.editor->setModel(2);
    rig.tab().getModeButton(4).triggerClick(); // user mode: orange
    dispatchPending();
    rig.setBand(0, "LS12 80 -9 1");
    rig.setBand(1, "HS6 8000 4.5 1");
    rig.setBand(2, "PEQ 1000 6 1");
    rig.setBand(3, "PEQ 4000 -12 3");
    auto& graph = rig.graph();
    const auto shot = graph.createComponentSnapshot(graph.getLocalBounds());
    for (float f : {30.0f, 80.0f, 300.0f, 1000.0f, 2500.0f, 4000.0f, 12000.0f})
    {
        SCOPED_TRACE(f);
        const int x = (int) std::lround(freqToPosition(f) * 660.0f);
        // The column's centre: the path's points stand at the columns' left edges.
        const float expected = graph.valueToY(peqResponse(positionToFreq(((float) x + 0.5f) / 660.0f)));
        EXPECT_NEAR(nearestRow(shot, x, orange) + 0.5f, expected, 1.0f);
    }
    // The mapping itself: +12 units (6 dB) at a quarter of the height above the middle.
    EXPECT_FLOAT_EQ(graph.valueToY(12.0f), 150.0f - 1.3f * 75.0f);
    EXPECT_FLOAT_EQ(graph.valueToY(-40.0f), 150.0f);
}

TEST(PeqPage, TheScaleAndTheGridTellTheCurvesTrueLevel)
{
    EqualiserRig rig;
    auto& graph = rig.graph();
    auto& scale = rig.page().getScale();
    // A feedback filter reported at -12 dB must bottom out between "-10" and "-15".
    setHwlSection(0, 1000.0f, -12.0f, 10.0f);
    const juce::Colour gridGrey{0xff555555};
    struct Case
    {
        int tab;
        float topLabelDb;
    } cases[] = {{0, 15.0f}, {1, 15.0f}, {2, 0.0f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.tab);
        rig.showFilterTab(c.tab);
        rig.page().responseChanged();
        dispatchPending();
        const auto shot = graph.createComponentSnapshot(graph.getLocalBounds());
        // A column left of 20 Hz's grid line and far from any marker or curve dip.
        const int column = 6;
        for (int i = 0; i < 7; ++i)
        {
            const float level = c.topLabelDb - 5.0f * (float) i;
            SCOPED_TRACE(level);
            // Each label's centre stands within a pixel of its level on the graph.
            const float labelY = (float) (scale.getY() + scale.labelBox(i).getCentreY());
            const float levelY = (float) graph.getY() + graph.levelToY(level);
            EXPECT_NEAR(labelY, levelY, 0.5f);
            // And a grid line runs there (where no curve or fill covers it:
            // the crossover fills the whole area under its curve).
            const int row = (int) graph.levelToY(level);
            if (c.tab != 1 && level != 0.0f && row > 0 && row < graph.getHeight())
            {
                EXPECT_TRUE(near(shot.getPixelAt(column, row), gridGrey, 3))
                    << describe(shot.getPixelAt(column, row));
            }
        }
    }
    // The feedback curve's lowest point reads -12 dB against the labels.
    const float bottom = graph.valueToY(hwlResponse(1000.0f));
    EXPECT_NEAR(bottom, graph.levelToY(-12.0f), 0.5f);
    EXPECT_GT(bottom, graph.levelToY(-10.0f));
    EXPECT_LT(bottom, graph.levelToY(-15.0f));
}

TEST(PeqPage, HandlesDragTheFrequencySidewaysAndTheGainUpAndDown)
{
    EqualiserRig rig;
    auto& mouse = rig.mouse;
    rig.setBand(2, "PEQ 1000 0 1");
    auto& band = rig.band(2);
    const int step = band.freq.getValue();

    // 10 pixels right of the centre: 10 steps in one event, and the handle
    // jumps back under the pointer.
    auto centre = rig.handleCentre(2);
    mouse.press(centre);
    mouse.dragTo(centre.translated(10, 0));
    EXPECT_EQ(band.freq.getValue(), step + 10);
    EXPECT_EQ(selectedBand, 2);
    EXPECT_NEAR(rig.handleCentre(2).x, centre.x + 10, 2);
    mouse.release();

    // Up by 10 pixels: +2.5 dB; then 3 pixels down: the odd pixel is dropped.
    centre = rig.handleCentre(2);
    mouse.press(centre);
    mouse.dragTo(centre.translated(0, -10));
    EXPECT_FLOAT_EQ(band.gain.getFloat(), 2.5f);
    mouse.dragTo(centre.translated(0, -7));
    EXPECT_FLOAT_EQ(band.gain.getFloat(), 2.0f);
    mouse.release();
    // The edit went the one road: the node, the tab's widgets, the section.
    EXPECT_EQ(rig.tab().getBand(2).gain.getValue(), 2.0);
    EXPECT_EQ(rig.tab().getBand(2).freqKnob.getValue(), step + 10);
    EXPECT_EQ(rig.tab().getHighlightFrame().getBounds(), juce::Rectangle<int>(524, 2, 86, 254));
    EXPECT_NEAR(peqResponse(band.freq.getFloat()), 4.0f, 0.01f);

    // The wheel steps Q.
    const int q = band.qual.getValue();
    mouse.wheel(rig.handleCentre(2), 0.2f);
    EXPECT_EQ(band.qual.getValue(), q + 1);
    mouse.wheel(rig.handleCentre(2), -0.2f);
    mouse.wheel(rig.handleCentre(2), -0.2f);
    EXPECT_EQ(band.qual.getValue(), q - 1);
}

TEST(PeqPage, HandlesStopAtTheEndsOfEachRange)
{
    EqualiserRig rig;
    auto& mouse = rig.mouse;
    auto& band = rig.band(3);
    struct Case
    {
        const char* values;
        juce::Point<int> move; ///< from the handle's centre, in one event
        float wheel;           ///< 0 for none
        float freq, gain, q;
    } cases[] = {
        {"PEQ 19000 0 1", {40, 0}, 0.0f, 20000.0f, 0.0f, 1.0f},
        {"PEQ 21 0 1", {-40, 0}, 0.0f, 20.0f, 0.0f, 1.0f},
        {"PEQ 1000 14 1", {0, -40}, 0.0f, 1000.0f, 15.0f, 1.0f},
        {"PEQ 1000 -14 1", {0, 40}, 0.0f, 1000.0f, -15.0f, 1.0f},
        {"PEQ 1000 0 10", {}, 1.0f, 1000.0f, 0.0f, 10.0f},
        {"PEQ 1000 0 0.1", {}, -1.0f, 1000.0f, 0.0f, 0.1f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.values);
        rig.setBand(3, c.values);
        const auto centre = rig.handleCentre(3);
        if (c.wheel != 0.0f)
            mouse.wheel(centre, c.wheel);
        else
        {
            mouse.drag(centre, centre + c.move);
        }
        EXPECT_NEAR(band.freq.getFloat(), c.freq, c.freq * 0.001f);
        EXPECT_FLOAT_EQ(band.gain.getFloat(), c.gain);
        EXPECT_NEAR(band.qual.getFloat(), c.q, 0.001f);
    }

    // A band at 20 Hz: its marker line at x = 0, its handle 8 pixels left of the edge.
    rig.setBand(0, "LS6 20 0 1");
    rig.setBand(1, "HS6 10000 0 1"); // selected, so band 0's line is grey
    EXPECT_EQ(rig.handle(0).getBounds().getX(), -8);
    const auto shot = rig.graph().createComponentSnapshot(rig.graph().getLocalBounds());
    EXPECT_EQ(shot.getPixelAt(0, 41), markerGrey);
    EXPECT_EQ(shot.getPixelAt(0, 42), userGrey); // the 20 Hz grid line between the dots
}

TEST(PeqPage, AnOffBandIsOnlySelectedByAVerticalDragOrTheWheel)
{
    EqualiserRig rig;
    auto& mouse = rig.mouse;
    rig.setBand(0, "LS6 100 3 1");
    rig.setBand(2, "OFF 1000 3 1");
    auto& band = rig.band(2);
    ASSERT_EQ(selectedBand, 0);
    const auto now = [&]
    {
        char text[Cnode::textBufferSize];
        band.writeText(text);
        return juce::String(text);
    };
    const juce::String before = now();

    const auto centre = rig.handleCentre(2);
    mouse.drag(centre, centre.translated(0, -20));
    EXPECT_EQ(now(), before);
    EXPECT_EQ(selectedBand, 2);

    rig.tab().selectBand(0);
    mouse.wheel(centre, 1.0f);
    EXPECT_EQ(now(), before);
    EXPECT_EQ(selectedBand, 2);
    // A click alone selects nothing.
    rig.tab().selectBand(0);
    mouse.press(centre);
    mouse.release();
    EXPECT_EQ(selectedBand, 0);

    // While another tab is current, the handles are hidden and change nothing:
    // neither through the graph nor when handed the pointer.
    rig.setBand(2, "PEQ 1000 3 1");
    rig.showFilterTab(1);
    auto& handle = rig.handle(2);
    const juce::String shown = now();
    mouse.drag(centre, centre.translated(22, -28));
    mouse.wheel(centre, 1.0f);
    EXPECT_EQ(now(), shown);
    const auto inGraph = handle.getBounds().getCentre();
    handle.mouseDown(inGraph);
    handle.mouseDrag(inGraph.translated(22, -28));
    handle.mouseUp();
    handle.mouseWheelMove(juce::MouseWheelDetails{0.0f, 1.0f, false, false, false});
    EXPECT_EQ(now(), shown);
}

TEST(PeqPage, TheSelectedBandIsWhiteAndInFront)
{
    EqualiserRig rig;
    // Bands 2 and 3 at the same frequency: their handles overlap.
    rig.setBand(2, "PEQ 1000 0 1");
    rig.setBand(3, "PEQ 1000 0 1");
    rig.setBand(0, "LS6 100 0 1");
    auto& graph = rig.graph();
    const int x = (int) (freqToPosition(1000.0f) * 660.0f);
    const int lowX = (int) (freqToPosition(100.0f) * 660.0f);

    struct Case
    {
        const char* how;
        std::function<void()> select;
        int band;
    };
    const auto turnGain = [&](int band, double dB)
    { rig.tab().getBand(band).gain.setValue(dB, juce::sendNotificationSync); };
    const auto typeQ = [&](int band, const char* text)
    { testing_support::typeAndReturn(rig.tab().getBand(band).qBox, text); };
    const auto dragUp = [&](int band)
    { rig.mouse.drag(rig.handleCentre(band), rig.handleCentre(band).translated(0, -6)); };
    const Case cases[] = {
        {"band 2's Q typed", [&] { typeQ(2, "2"); }, 2},
        {"the speaker reports band 3", [&] { rig.setBand(3, "PEQ 1000 0 1"); }, 2},
        {"wheel over the handle in front", [&] { rig.mouse.wheel(rig.handleCentre(2), 1.0f); }, 2},
        {"band 3's gain turned", [&] { turnGain(3, 1.0); }, 3},
        {"band 0 switched off",
         [&] { rig.tab().getBand(0).enable.setToggleState(false, juce::sendNotificationSync); }, 0},
        {"band 3's handle dragged", [&] { dragUp(3); }, 3},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.how);
        c.select();
        // One selected band: the graph's white marker and the tab's frame agree.
        EXPECT_EQ(selectedBand, c.band);
        EXPECT_EQ(rig.tab().getSelectedBand(), c.band);
        EXPECT_EQ(rig.tab().getHighlightFrame().getBounds(),
                  juce::Rectangle<int>(324 + 100 * c.band, 2, 86, 254));
        // Where the handles overlap, the selected one takes the pointer and is the one seen.
        const auto& front = rig.handle(c.band);
        EXPECT_EQ(graph.getHandleAt(front.getBounds().getCentre()), &front);
        const auto shot = graph.createComponentSnapshot(graph.getLocalBounds());
        EXPECT_TRUE(showsPicture(shot, front));
        if (c.band >= 2)
        {
            EXPECT_FALSE(showsPicture(shot, rig.handle(5 - c.band)));
        }
        EXPECT_EQ(shot.getPixelAt(c.band == 0 ? lowX : x, 41), white);
        EXPECT_EQ(shot.getPixelAt(c.band == 0 ? x : lowX, 41), markerGrey);
    }
    // Reset All puts every band back, and the selection stays where the user left it.
    rig.tab().resetAllBands();
    EXPECT_EQ(selectedBand, 3);
    EXPECT_EQ(rig.tab().getHighlightFrame().getBounds(), juce::Rectangle<int>(624, 2, 86, 254));
}

namespace
{
/** Counts the paints of the component it is installed on. */
class PaintCounter : public testing_support::RepaintRecorder
{
public:
    using RepaintRecorder::RepaintRecorder;
    void paint(juce::Graphics& g) override
    {
        ++paints;
        RepaintRecorder::paint(g);
    }
    int paints = 0;
};
} // namespace

TEST(PeqPage, NothingOnThePagePaintsUntilSomethingItShowsChanges)
{
    EqualiserRig rig(true);
    ASSERT_TRUE(rig.connected);
    auto* counter = new PaintCounter(rig.page());
    rig.page().setCachedComponentImage(counter);
    auto* graphCounter = new PaintCounter(rig.graph());
    rig.graph().setCachedComponentImage(graphCounter);
    pumpFor(300);
    ASSERT_TRUE(pumpUntil([&] { return rig.editor.editor->getInputMeter().getLitSegments() > 0; }, 3000));

    // A second with the meters streaming: not one paint of the page or the
    // graph. Windows of other tests on this display may cover and uncover
    // this one, or bring the pointer over a button: a page that repaints by
    // itself does so in every second, so one quiet second of five will do.
    const int builds = rig.graph().getCurveBuilds();
    std::vector<juce::Rectangle<int>> areas;
    for (int attempt = 0; attempt < 5; ++attempt)
    {
        areas = counter->during(*rig.editor.window,
                                [&]
                                {
                                    counter->paints = 0;
                                    graphCounter->paints = 0;
                                    pumpFor(1000);
                                });
        if (areas.empty() && counter->paints == 0 && graphCounter->paints == 0)
            break;
    }
    EXPECT_TRUE(areas.empty()) << areas.front().toString();
    EXPECT_EQ(counter->paints, 0);
    EXPECT_EQ(graphCounter->paints, 0);
    EXPECT_EQ(rig.graph().getCurveBuilds(), builds);

    // A band from the speaker repaints the graph and the band's column of the
    // tab, and builds the curve once (a run the window system disturbed is
    // made again from a flat band).
    const auto bandFrom = [&](float gain)
    {
        rig.editor.sim->sendUnsolicited(SimMessage("/peq/03", {std::string("PEQ"), 500.0f, gain, 1.0f}));
        return pumpUntil([&] { return rig.band(2).gain.getFloat() == gain; });
    };
    int buildsBefore = builds;
    bool bandShown = false;
    const auto bandAreas = counter->during(
        *rig.editor.window,
        [&]
        {
            graphCounter->paints = 0;
            bandShown = bandFrom(4.0f);
            // A busy display server may hold the next paint back a while.
            pumpUntil([&] { return graphCounter->paints > 0; }, 5000);
            pumpFor(100);
        },
        [&]
        {
            if (rig.band(2).gain.getFloat() != 0.0f)
            {
                bandFrom(0.0f);
                pumpFor(100);
            }
            buildsBefore = rig.graph().getCurveBuilds();
        });
    ASSERT_TRUE(bandShown);
    const juce::Rectangle<int> column(524, 176 + 30, 86, 260);
    for (const auto& area : bandAreas)
        EXPECT_TRUE(rig.graph().getBounds().contains(area) || column.contains(area)) << area.toString();
    EXPECT_GT(graphCounter->paints, 0);
    EXPECT_EQ(rig.graph().getCurveBuilds(), buildsBefore + 1);

    // A repaint for another reason draws the curve already built.
    const int paintsBefore = graphCounter->paints;
    rig.graph().repaint();
    EXPECT_TRUE(pumpUntil([&] { return graphCounter->paints > paintsBefore; }, 5000));
    EXPECT_EQ(rig.graph().getCurveBuilds(), buildsBefore + 1);
}

TEST(PeqPage, TheGraphRepaintsOnlyWhatChangedAndTheScreenAddsUpToTheWholePicture)
{
    EqualiserRig rig;
    auto& graph = rig.graph();
    rig.setBand(2, "PEQ 1000 0 1");
    rig.setBand(3, "PEQ 4000 3 4");
    rig.tab().selectBand(2);
    testing_support::RepaintedScreen screen(graph);

    struct Step
    {
        const char* what;
        std::function<void()> act;
        bool partial;    ///< asks for less than the whole graph
        int maxArea = 0; ///< when not 0: asks for no more pixels than this
    };
    // Selects `band`, whose handle overlaps the other's.
    const auto bringToFront = [&](int band)
    {
        const auto overlap = rig.handle(2).getBounds().getIntersection(rig.handle(3).getBounds());
        ASSERT_FALSE(overlap.isEmpty());
        rig.tab().selectBand(band);
        EXPECT_EQ(graph.getHandleAt(overlap.getCentre()), &rig.handle(band));
    };
    // Two handles' squares and four marker lines: what moving or reordering
    // handles over a curve that stays asks for.
    const int handlesAndLines = 2 * 16 * 16 + 4 * graph.getHeight();
    auto& mouse = rig.mouse;
    const std::vector<Step> steps{
        {"drag a flat band sideways",
         [&]
         {
             mouse.press(rig.handleCentre(2));
             mouse.dragTo(rig.handleCentre(2).translated(9, 0));
         },
         true, handlesAndLines},
        {"drag up", [&] { mouse.dragTo(rig.handleCentre(2).translated(0, -8)); }, true},
        {"drag down onto the other band", [&] { mouse.dragTo(rig.handleCentre(2).translated(120, 20)); },
         true},
        {"release", [&] { mouse.release(); }, true},
        {"band 3's handle, under band 2's, brought to the front", [&] { bringToFront(3); }, true,
         handlesAndLines},
        {"drag band 3 where the two overlap",
         [&] { mouse.drag(rig.handleCentre(3), rig.handleCentre(3).translated(0, 4)); }, true},
        {"band 2's handle brought to the front", [&] { bringToFront(2); }, true, handlesAndLines},
        {"the speaker moves band 3 away", [&] { rig.setBand(3, "PEQ 8000 3 4"); }, true},
        {"the crossover tab hides the handles", [&] { rig.showFilterTab(1); }, false},
        {"the EQ tab shows them", [&] { rig.showFilterTab(0); }, false},
        {"the speaker moves a shelf to the far left", [&] { rig.setBand(0, "LS12 20 -12 1"); }, false},
        {"nothing changes", [&] { graph.responseChanged(); }, true},
        // A tall bell's tails move the curve a little across the whole width:
        // the graph asks for far less than the box around all that changed.
        {"a tall narrow bell", [&] { rig.setBand(2, "PEQ 1000 12 8"); }, true},
        {"it moves up", [&] { rig.setBand(2, "PEQ 1000 14 8"); }, true,
         graph.getWidth() * graph.getHeight() * 2 / 5},
        {"and down below the line", [&] { rig.setBand(2, "PEQ 1000 -10 8"); }, true},
        {"it moves sideways", [&] { rig.setBand(2, "PEQ 1300 -10 8"); }, true},
        {"it widens", [&] { rig.setBand(2, "PEQ 1300 -10 0.5"); }, false},
        {"a wide bell moves up", [&] { rig.setBand(2, "PEQ 1300 -8 0.5"); }, false},
        {"a shelf at the right edge", [&] { rig.setBand(1, "HS12 12000 9 1"); }, true},
        {"it lifts", [&] { rig.setBand(1, "HS12 12000 11 1"); }, true},
        {"a band turned off", [&] { rig.setBand(3, "OFF 8000 3 4"); }, true},
        {"and on again", [&] { rig.setBand(3, "PEQ 8000 3 4"); }, true},
        {"a drag of the bell",
         [&]
         {
             mouse.press(rig.handleCentre(2));
             mouse.dragTo(rig.handleCentre(2).translated(-30, -25));
         },
         true},
        {"release it", [&] { mouse.release(); }, true},
    };
    for (const auto& step : steps)
    {
        SCOPED_TRACE(step.what);
        step.act();
        dispatchPending();
        const int asked = screen.askedPixels();
        if (step.partial)
        {
            EXPECT_LT(asked, graph.getWidth() * graph.getHeight() / 2);
        }
        if (step.maxArea > 0)
        {
            EXPECT_LE(asked, step.maxArea);
        }
        screen.paintAsked();
        EXPECT_EQ(screen.differingPixels(), 0);
    }
}

TEST(PeqPage, ADraggedHandleReachesTheSpeaker)
{
    EqualiserRig rig(true);
    ASSERT_TRUE(rig.connected);
    rig.setBand(2, "PEQ 1000 0 1");
    rig.clearReceived();
    auto centre = rig.handleCentre(2);
    rig.mouse.press(centre);
    rig.mouse.dragTo(centre.translated(-10, 0));
    rig.mouse.dragTo(rig.handleCentre(2).translated(0, -12));
    rig.mouse.release();
    EXPECT_FLOAT_EQ(rig.band(2).gain.getFloat(), 3.0f);
    EXPECT_LT(rig.band(2).freq.getFloat(), 1000.0f);
    EXPECT_TRUE(rig.speakerLastGot("/peq/03", rig.bandMessage(2)));
}

TEST(PeqPage, AFastDragSendsOnlyWhatTheSpeakerCanTakeAndEndsWithTheLastPosition)
{
    EqualiserRig rig(true);
    ASSERT_TRUE(rig.connected);
    rig.setBand(2, "PEQ 1000 0 1");
    rig.editor.sim->setLatencyMs(20);
    ASSERT_TRUE(rig.editor.waitUntilLinkIdle());
    rig.clearReceived();

    // 100 events a second for a second, sideways and up and down. While the
    // button is down the speaker gets the drag's positions, not only the last
    // at the end: every quarter of the drag waits until one more has come
    // (however slowly a busy machine lets it come).
    const auto start = rig.handleCentre(2);
    const double began = juce::Time::getMillisecondCounterHiRes();
    rig.mouse.press(start);
    const int events = 100;
    size_t duringDrag = 0;
    for (int i = 1; i <= events; ++i)
    {
        rig.mouse.dragTo(
            start.translated(3 * (i % 50 < 25 ? i % 25 : 25 - i % 25), i % 20 < 10 ? -2 * (i % 10) : 0));
        pumpFor(10);
        if (i % 25 == 0)
        {
            ASSERT_TRUE(pumpUntil([&] { return rig.received("/peq/03").size() > duringDrag; }, 3000))
                << "nothing reached the speaker in events " << i - 24 << " to " << i;
            duringDrag = rig.received("/peq/03").size();
        }
    }
    rig.mouse.release();
    const std::string last = rig.bandMessage(2);

    EXPECT_TRUE(rig.speakerLastGot("/peq/03", last));
    const double tookMs = juce::Time::getMillisecondCounterHiRes() - began;
    ASSERT_TRUE(rig.editor.waitUntilLinkIdle());
    const auto got = rig.received("/peq/03");
    // One message at a time, each answered after 20 ms: newer edits wait and
    // replace each other instead of piling up.
    EXPECT_LE((double) got.size(), tookMs / 20.0 + 1.0);
    EXPECT_LT((int) got.size(), events);
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(got.back(), last);
    EXPECT_EQ(rig.bandMessage(2), last); // the answers left the band as dragged
}
