#include "display/Cscale.h"
#include "display/Palette.h"
#include "display/led_clip.h"
#include "display/led_meter.h"
#include "support/MessageLoop.h"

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
    const juce::Colour expected(expectedArgb);
    const int tolerance = expected.getAlpha() == 255 ? 0 : 4;
    const bool same = std::abs(actual.getAlpha() - expected.getAlpha()) <= tolerance &&
                      std::abs(actual.getRed() - expected.getRed()) <= tolerance &&
                      std::abs(actual.getGreen() - expected.getGreen()) <= tolerance &&
                      std::abs(actual.getBlue() - expected.getBlue()) <= tolerance;
    if (same)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "got " << actual.toDisplayString(true) << ", expected " << expected.toDisplayString(true);
}

template <typename Widget> struct Counting : Widget
{
    using Widget::Widget;
    int paints = 0;
    void paint(juce::Graphics& g) override
    {
        ++paints;
        Widget::paint(g);
    }
};

// A window on the (virtual) desktop, so repaints really happen. Temporary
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

// Waits for the widget's first paint and then until it stays unpainted for a
// while, so that later counts see only what the test caused.
template <typename W> void settle(W& widget)
{
    testing_support::pumpUntil([&] { return widget.paints > 0; });
    for (int before = -1; before != widget.paints;)
    {
        before = widget.paints;
        testing_support::pumpFor(100);
    }
}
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
    EXPECT_EQ(image.getPixelAt(10, 5).getAlpha(), 0);                           // gap between segments
    EXPECT_EQ(image.getPixelAt(10, 146).getAlpha(), 0);                         // below the last segment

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
    EXPECT_EQ(image.getPixelAt(7, 8).getAlpha(), 0); // 3 pixels high, then the gap
}

TEST(LedMeter, RepaintsOnlyWhenTheLitSegmentsChange)
{
    Window window({1210, 800, 40, 200});
    Counting<led_meter> meter("input meter");
    Counting<led_clip> neighbour("input clip led A");
    meter.setRange(21, -60.0f, 0.0f);
    meter.setBounds(10, 40, 20, 147);
    neighbour.setBounds(10, 20, 20, 4);
    window.addAndMakeVisible(meter);
    window.addAndMakeVisible(neighbour);
    settle(meter);

    meter.paints = neighbour.paints = 0;
    meter.setLevel(-100.0f); // the level it already shows
    meter.setLevel(-61.0f);  // still nothing lit
    testing_support::pumpFor(100);
    EXPECT_EQ(meter.paints, 0);
    EXPECT_EQ(meter.getLitSegments(), 0);

    // Several changes, each painted: a meter that repainted its parent would
    // paint the neighbour every time. The X server may still expose the whole
    // window once at a moment of its own choosing, which no code here causes.
    const float levels[] = {-40.0f, -25.0f, -16.0f, -10.0f};
    for (float level : levels)
    {
        const int before = meter.paints;
        meter.setLevel(level);
        EXPECT_TRUE(testing_support::pumpUntil([&] { return meter.paints > before; }));
    }
    settle(meter);
    EXPECT_LE(neighbour.paints, 1); // only the meter's own bounds
    EXPECT_EQ(meter.getLitSegments(), 17);

    meter.paints = 0;
    meter.setLevel(-10.0f);
    meter.setLevel(-9.5f); // same segments lit
    testing_support::pumpFor(100);
    EXPECT_EQ(meter.paints, 0);
    EXPECT_DOUBLE_EQ(meter.getLevel(), -9.5);
}

TEST(LedClip, LitOrDarkAndRepaintsOnlyOnChange)
{
    Window window({1150, 800, 40, 30});
    Counting<led_clip> lamp("output limit led A");
    lamp.setBounds(10, 10, 20, 4);
    window.addAndMakeVisible(lamp);
    settle(lamp);

    EXPECT_TRUE(colourNear(snapshot(lamp).getPixelAt(10, 2), palette::clipDark));

    lamp.paints = 0;
    lamp.setState(false); // already dark
    testing_support::pumpFor(100);
    EXPECT_EQ(lamp.paints, 0);

    lamp.setState(true);
    EXPECT_TRUE(testing_support::pumpUntil([&] { return lamp.paints > 0; }));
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
    Counting<Cscale> scale(eqScale);
    scale.setBounds(10, 22, 30, 123);
    window.addAndMakeVisible(scale);
    settle(scale);
    EXPECT_EQ(scale.getDivisions(), 6);
    EXPECT_NEAR(scale.getSpacing(), 113.0f / 6.0f, 1e-5f);

    scale.paints = 0;
    scale.setMode(eqScale); // the graph page sets the mode on every paint
    testing_support::pumpFor(100);
    EXPECT_EQ(scale.paints, 0);

    scale.setMode(meterScale);
    EXPECT_EQ(scale.getDivisions(), 5);
    EXPECT_NEAR(scale.getSpacing(), 113.0f / 5.0f, 1e-5f);
    EXPECT_TRUE(testing_support::pumpUntil([&] { return scale.paints > 0; }));

    scale.setMode(tickScale);
    scale.setSize(30, 70); // spacing 10: lines at 5, 15, ..., 65
    const auto image = snapshot(scale);
    for (int i = 0; i <= 6; ++i)
        EXPECT_TRUE(colourNear(image.getPixelAt(15, 5 + 10 * i), palette::labelText)) << i;
    EXPECT_EQ(image.getPixelAt(15, 10).getAlpha(), 0);
}
