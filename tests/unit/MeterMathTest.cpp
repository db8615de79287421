#include "display/MeterMath.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(OutputMeterLevel, ShowsTheLouderOutput)
{
    EXPECT_EQ(outputMeterLevelDb(0.001f, 1.0f), 1);
    EXPECT_EQ(outputMeterLevelDb(1.0f, 0.001f), 1);
    EXPECT_EQ(outputMeterLevelDb(0.0f, 0.0f), -60);
    // A broken value on one output does not hide the other.
    EXPECT_EQ(outputMeterLevelDb(std::nanf(""), 0.5f), -4);
    EXPECT_EQ(outputMeterLevelDb(0.5f, std::nanf("")), -4);
}

// The main meters: 21 segments, -60..0 dB, 147 pixels high.
TEST(MeterSegments, MainMeterLightsAboveEachThreeDbStep)
{
    const auto m = MeterSegments::compute(147, 21, -60.0, 0.0);
    EXPECT_EQ(m.pitch, 7);
    EXPECT_EQ(m.segmentHeight, 4);
    EXPECT_EQ(m.topGroup, 3);
    EXPECT_EQ(m.threshold(0), 0.0f);
    EXPECT_EQ(m.threshold(1), -3.0f);
    EXPECT_EQ(m.threshold(20), -60.0f);
    EXPECT_EQ(m.bounds(2, 20), juce::Rectangle<int>(0, 14, 20, 4));

    const struct
    {
        double level;
        int lit;
    } cases[] = {
        {-2.0, 20}, {-3.0, 19},  {0.5, 21}, {0.0, 20}, {-60.0, 0},
        {-59.9, 1}, {-100.0, 0}, {1, 21},   {-58, 1},  {std::nan(""), 0},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(m.litCount(c.level), c.lit) << c.level;
        // Lit segments are always the bottom ones.
        for (int i = 0; i < 21; ++i)
            EXPECT_EQ(m.isLit(i, c.level), i >= 21 - c.lit) << c.level << " segment " << i;
    }
}

TEST(MeterSegments, GeometryFollowsThePitch)
{
    const struct
    {
        int height, count;
        double bottom, top;
        int pitch, segmentHeight, topGroup;
        float step;
    } cases[] = {
        {147, 21, -60, 0, 7, 4, 3, 3.0f}, // main meters
        {35, 7, -60, 0, 5, 3, 1, 10.0f},  // config page channel meters: small pitch, one top segment
        {100, 10, -60, 0, 10, 4, 3, 6.6666665f},
        {60, 2, -20, 0, 30, 4, 2, 20.0f}, // fewer segments than the top group
        {60, 1, -20, -6, 60, 4, 1, 0.0f}, // one segment: lights above the top level
        {2, 4, -60, 0, 0, 3, 1, 20.0f},   // taller than the component: all at y 0
    };
    for (const auto& c : cases)
    {
        const auto m = MeterSegments::compute(c.height, c.count, c.bottom, c.top);
        EXPECT_EQ(m.count, c.count);
        EXPECT_EQ(m.pitch, c.pitch) << c.height << "/" << c.count;
        EXPECT_EQ(m.segmentHeight, c.segmentHeight) << c.height << "/" << c.count;
        EXPECT_EQ(m.topGroup, c.topGroup) << c.height << "/" << c.count;
        EXPECT_FLOAT_EQ(m.step, c.step) << c.height << "/" << c.count;
    }

    const auto small = MeterSegments::compute(35, 7, -60.0, 0.0);
    EXPECT_EQ(small.litCount(-15.0), 5); // thresholds 0, -10, ..., -60
    const auto single = MeterSegments::compute(60, 1, -20.0, -6.0);
    EXPECT_EQ(single.litCount(-6.0), 0);
    EXPECT_EQ(single.litCount(-5.9), 1);
}

TEST(MeterSegments, NoSegmentsBelowOne)
{
    for (int count : {0, -3})
    {
        const auto m = MeterSegments::compute(147, count, -60.0, 0.0);
        EXPECT_EQ(m.count, 0);
        EXPECT_EQ(m.litCount(10.0), 0);
    }
}

TEST(Scale, LabelsAndDivisionsPerMode)
{
    EXPECT_EQ(scaleLabels(meterScale), juce::StringArray({"0 dB", "12", "24", "36", "48", "60"}));
    EXPECT_EQ(scaleLabels(eqScale), juce::StringArray({"+15", "+10", " +5", "0 dB", " -5", "-10", "-15"}));
    EXPECT_EQ(scaleLabels(hwlScale), juce::StringArray({"0 dB", " -5", "-10", "-15", "-20", "-25", "-30"}));
    EXPECT_TRUE(scaleLabels(tickScale).isEmpty());
    EXPECT_TRUE(scaleLabels(7).isEmpty());

    EXPECT_EQ(scaleDivisions(meterScale), 5);
    for (unsigned mode : {eqScale, hwlScale, tickScale})
        EXPECT_EQ(scaleDivisions(mode), 6);
}

TEST(Scale, MeterModeTicksAndLabels)
{
    // The scale between the main meters: 42 x 150.
    const float spacing = scaleSpacing(150, 5);
    EXPECT_FLOAT_EQ(spacing, 28.0f);
    const int ticks[] = {33, 61, 89, 117, 145};
    for (int i = 1; i <= 5; ++i)
    {
        EXPECT_EQ(scaleTickY(i, spacing), ticks[i - 1]);
        EXPECT_EQ(scaleLabelBox(meterScale, i, 42, spacing), juce::Rectangle<int>(0, 28 * i, 42, 12));
    }
    EXPECT_EQ(scaleLabelBox(meterScale, 0, 42, spacing), juce::Rectangle<int>(0, 0, 42, 12));
}

TEST(Scale, EqLabelsSitAtTheirGraphLevels)
{
    // Scale at page y 22, 123 high; graph at page y 10, 150 high, +-20 dB
    // over its height. The label boxes start at whole pixels, which puts
    // the labels up to 1.5 pixels (0.4 dB) above their level.
    const float spacing = scaleSpacing(123, 6);
    for (int i = 0; i < 7; ++i)
    {
        const auto box = scaleLabelBox(eqScale, i, 30, spacing);
        EXPECT_EQ(box.getX(), 0);
        EXPECT_EQ(box.getWidth(), 30);
        EXPECT_EQ(box.getHeight(), 12);
        const double labelCentre = 22 + box.getY() + 6;
        const double levelDb = (10 + 75 - labelCentre) / 3.75;
        EXPECT_NEAR(levelDb, 15 - 5 * i, 0.45) << scaleLabels(eqScale)[i];
    }
}
