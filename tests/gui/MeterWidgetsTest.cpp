#include "display/Cscale.h"
#include "display/Palette.h"
#include "display/led_clip.h"
#include "display/led_meter.h"
#include "support/MessageLoop.h"
#include "support/RepaintRecorder.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>

namespace
{
juce::Image snapshot(juce::Component& c)
{
    return c.createComponentSnapshot(c.getLocalBounds(), true, 1.0f);
}

// Compares ARGB within a few steps per channel: translucent colours lose a
// little in the image's premultiplied storage.
::testing::AssertionResult colourNear(juce::Colour actual, juce::uint32 expectedArgb)
{
    // The meters and lamps are opaque: a translucent colour is seen over the
    // background of the slot they stand in, which they paint themselves.
    const juce::Colour expected = juce::Colour(palette::background).overlaidWith(juce::Colour(expectedArgb));
    const int tolerance = juce::Colour(expectedArgb).getAlpha() == 255 ? 0 : 4;
    const bool same = std::abs(actual.getAlpha() - expected.getAlpha()) <= tolerance &&
                      std::abs(actual.getRed() - expected.getRed()) <= tolerance &&
                      std::abs(actual.getGreen() - expected.getGreen()) <= tolerance &&
                      std::abs(actual.getBlue() - expected.getBlue()) <= tolerance;
    if (same)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "got " << actual.toDisplayString(true) << ", expected " << expected.toDisplayString(true);
}

// A window on the (virtual) desktop, as the widgets live in one. Temporary
// (override-redirect), so no window manager resizes it; each test puts its
// window in its own spot near the screen's corner, away from windows that
// other test programs open at the same time on the same display.
struct Window : juce::Component
{
    explicit Window(juce::Rectangle<int> area)
    {
        setBounds(area);
        setOpaque(true);
        setAlwaysOnTop(true);
        addToDesktop(juce::ComponentPeer::windowIsTemporary);
        setVisible(true);
    }
    ~Window() override { removeFromDesktop(); }
    void paint(juce::Graphics& g) override { g.fillAll(juce::Colour(palette::background)); }
};

} // namespace

TEST(LedMeter, SegmentsShowLitAndDarkColours)
{
    led_meter meter("input meter");
    meter.setBounds(0, 0, 20, 147);
    meter.setRange(21, -60.0f, 0.0f);

    meter.setLevel(-2.0f); // all but the top segment
    auto image = snapshot(meter);
    EXPECT_TRUE(colourNear(image.getPixelAt(10, 1), palette::meterDark));       // segment 0, unlit
    EXPECT_TRUE(colourNear(image.getPixelAt(10, 8), palette::meterTopLit));     // segment 1, top group
    EXPECT_TRUE(colourNear(image.getPixelAt(10, 15), palette::meterTopLit));    // segment 2, top group
    EXPECT_TRUE(colourNear(image.getPixelAt(10, 22), palette::meterLowerLit));  // segment 3
    EXPECT_TRUE(colourNear(image.getPixelAt(19, 143), palette::meterLowerLit)); // segment 20, bottom
    EXPECT_TRUE(colourNear(image.getPixelAt(10, 5), palette::background));      // gap between segments
    EXPECT_TRUE(colourNear(image.getPixelAt(10, 146), palette::background));    // below the last segment
    EXPECT_TRUE(meter.isOpaque());

    meter.setLevel(-60.0f); // nothing
    image = snapshot(meter);
    EXPECT_TRUE(colourNear(image.getPixelAt(10, 8), palette::meterDark));
    EXPECT_TRUE(colourNear(image.getPixelAt(10, 141), palette::meterDark));
}

TEST(LedMeter, SmallMeterHasOneTopSegmentAndThinSegments)
{
    led_meter meter("q24 meter");
    meter.setBounds(0, 0, 14, 35);
    meter.setRange(7, -60.0f, 0.0f);
    meter.setLevel(-5.0f); // above every threshold but 0
    const auto image = snapshot(meter);
    EXPECT_TRUE(colourNear(image.getPixelAt(7, 0), palette::meterDark));
    EXPECT_TRUE(colourNear(image.getPixelAt(7, 5), palette::meterLowerLit)); // segment 1 is not top group
    EXPECT_TRUE(colourNear(image.getPixelAt(7, 7), palette::meterLowerLit));
    EXPECT_TRUE(colourNear(image.getPixelAt(7, 8), palette::background)); // 3 pixels high, then the gap
}

TEST(LedMeter, RepaintsOnlyWhenTheLitSegmentsChange)
{
    Window window({1210, 800, 40, 200});
    led_meter meter("input meter");
    led_clip neighbour("input clip led A");
    meter.setRange(21, -60.0f, 0.0f);
    meter.setBounds(10, 40, 20, 147);
    neighbour.setBounds(10, 20, 20, 4);
    window.addAndMakeVisible(meter);
    window.addAndMakeVisible(neighbour);
    auto& requests = testing_support::RepaintRecorder::attachTo(window);
    testing_support::pumpFor(50);
    requests.clear();

    meter.setLevel(-100.0f); // the level it already shows
    meter.setLevel(-61.0f);  // still nothing lit
    EXPECT_TRUE(requests.areas().empty());
    EXPECT_EQ(meter.getLitSegments(), 0);

    // 21 segments 7 pixels apart, each 4 high, segment 0 at the top: a change
    // repaints the rows from the highest segment that changed to the lowest.
    struct Step
    {
        float level;
        int lit, firstChanged, lastChanged;
    };
    for (const auto& step : {Step{-10.0f, 17, 4, 20}, Step{-4.0f, 19, 2, 3}, Step{-31.0f, 10, 2, 10},
                             Step{1.0f, 21, 0, 10}, Step{-100.0f, 0, 0, 20}})
    {
        SCOPED_TRACE(step.level);
        requests.clear();
        meter.setLevel(step.level);
        EXPECT_EQ(meter.getLitSegments(), step.lit);
        ASSERT_EQ(requests.areas().size(), 1u);
        const juce::Rectangle<int> rows(10, 40 + 7 * step.firstChanged, 20,
                                        7 * (step.lastChanged - step.firstChanged) + 4);
        EXPECT_EQ(requests.areas()[0], rows);
    }

    meter.setLevel(-31.0f);
    requests.clear();
    meter.setLevel(-30.5f); // same segments lit
    EXPECT_TRUE(requests.areas().empty());
    EXPECT_DOUBLE_EQ(meter.getLevel(), -30.5);
}

TEST(LedClip, LitOrDarkAndRepaintsOnlyOnChange)
{
    Window window({1150, 800, 40, 30});
    led_clip lamp("output limit led A");
    lamp.setBounds(10, 10, 20, 4);
    window.addAndMakeVisible(lamp);
    auto& requests = testing_support::RepaintRecorder::attachTo(window);
    testing_support::pumpFor(50);
    requests.clear();

    EXPECT_TRUE(colourNear(snapshot(lamp).getPixelAt(10, 2), palette::clipDark));

    lamp.setState(false); // already dark
    EXPECT_TRUE(requests.areas().empty());

    lamp.setState(true);
    ASSERT_EQ(requests.areas().size(), 1u);
    EXPECT_EQ(requests.areas()[0], lamp.getBounds());
    EXPECT_TRUE(colourNear(snapshot(lamp).getPixelAt(0, 0), palette::clipLit));
    EXPECT_TRUE(colourNear(snapshot(lamp).getPixelAt(19, 3), palette::clipLit));

    // Nothing turns it off by itself.
    testing_support::pumpFor(100);
    EXPECT_TRUE(lamp.getState());
    lamp.setState(false);
    EXPECT_TRUE(colourNear(snapshot(lamp).getPixelAt(10, 2), palette::clipDark));
}

TEST(Cscale, MeterModeDrawsTicksAtBothEdges)
{
    Cscale scale(meterScale);
    scale.setBounds(0, 0, 42, 150);
    EXPECT_FLOAT_EQ(scale.getSpacing(), 28.0f);
    const auto image = snapshot(scale);
    for (int y : {33, 61, 89, 117, 145})
    {
        EXPECT_TRUE(colourNear(image.getPixelAt(0, y), palette::labelText)) << y;
        EXPECT_TRUE(colourNear(image.getPixelAt(7, y), palette::labelText)) << y;
        EXPECT_TRUE(colourNear(image.getPixelAt(41, y), palette::labelText)) << y;
        EXPECT_EQ(image.getPixelAt(0, y + 1).getAlpha(), 0) << y;
        EXPECT_EQ(image.getPixelAt(8, y).getAlpha(), 0) << y;
    }
    // Some text is drawn in the label boxes.
    int inked = 0;
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 42; ++x)
            inked += image.getPixelAt(x, y).getAlpha() > 0 ? 1 : 0;
    EXPECT_GT(inked, 10);
}

TEST(Cscale, ModeChangesRecomputeSpacingAndRepaintOnlyWhenNew)
{
    Window window({1150, 840, 50, 160});
    Cscale scale(eqScale);
    scale.setBounds(10, 22, 30, 123);
    window.addAndMakeVisible(scale);
    auto& requests = testing_support::RepaintRecorder::attachTo(window);
    testing_support::pumpFor(50);
    requests.clear();
    EXPECT_EQ(scale.getDivisions(), 6);
    EXPECT_NEAR(scale.getSpacing(), 113.0f / 6.0f, 1e-5f);

    scale.setMode(eqScale); // the graph page sets the mode on every paint
    EXPECT_TRUE(requests.areas().empty());

    scale.setMode(meterScale);
    EXPECT_EQ(scale.getDivisions(), 5);
    EXPECT_NEAR(scale.getSpacing(), 113.0f / 5.0f, 1e-5f);
    ASSERT_EQ(requests.areas().size(), 1u);
    EXPECT_EQ(requests.areas()[0], scale.getBounds());

    scale.setMode(tickScale);
    scale.setSize(30, 70); // spacing 10: lines at 5, 15, ..., 65
    const auto image = snapshot(scale);
    for (int i = 0; i <= 6; ++i)
        EXPECT_TRUE(colourNear(image.getPixelAt(15, 5 + 10 * i), palette::labelText)) << i;
    EXPECT_EQ(image.getPixelAt(15, 10).getAlpha(), 0);
}
