/*
 * Turns levels, sizes and modes into whole-pixel positions, thresholds and label texts for meters
 * and dB scales. For a scale, scaleDivisions feeds scaleSpacing, whose result places both labels
 * and ticks.
 */
#include "display/MeterMath.h"

#include <algorithm>
#include <cmath>

int outputMeterLevelDb(float outputA, float outputB)
{
    // Converted before taking the larger: std::max with a NaN would pick
    // whichever came first.
    return std::max(meterLevelDb(outputA), meterLevelDb(outputB));
}

MeterSegments MeterSegments::compute(int height, int count, double bottomDb, double topDb)
{
    MeterSegments m;
    if (count < 1)
        return m;
    m.count = count;
    // Whole pixels only: 100 pixels for 16 segments give a pitch of 6 and leave 4 rows unused at
    // the bottom.
    m.pitch = height / count;
    m.segmentHeight = m.pitch > 5 ? 4 : 3;
    m.topGroup = std::min(count, m.pitch > 5 ? 3 : 1);
    m.top = topDb;
    // There are count - 1 gaps between thresholds, so the bottom segment's lands on bottomDb; a
    // single segment has none to divide by.
    m.step = count > 1 ? static_cast<float>((topDb - bottomDb) / (count - 1)) : 0.0f;
    return m;
}

int MeterSegments::litCount(double levelDb) const
{
    int lit = 0;
    for (int i = 0; i < count; ++i)
        if (isLit(i, levelDb))
            ++lit;
    return lit;
}

int scaleDivisions(unsigned mode)
{
    return mode == meterScale ? 5 : 6;
}

float scaleSpacing(int height, int divisions)
{
    // The 10 pixels are 5 at each end: at height 130 with 5 divisions the spacing is 24 and
    // scaleTickY runs from 5 to 125.
    return static_cast<float>(height - 10) / static_cast<float>(divisions);
}

const juce::StringArray& scaleLabels(unsigned mode)
{
    static const juce::StringArray meter{"0 dB", "12", "24", "36", "48", "60"};
    static const juce::StringArray eq{"+15", "+10", " +5", "0 dB", " -5", "-10", "-15"};
    static const juce::StringArray hwl{"0 dB", " -5", "-10", "-15", "-20", "-25", "-30"};
    static const juce::StringArray none;
    switch (mode)
    {
    case meterScale:
        return meter;
    case eqScale:
        return eq;
    case hwlScale:
        return hwl;
    default:
        return none;
    }
}

juce::Rectangle<int> scaleLabelBox(unsigned mode, int index, int width, float spacing)
{
    if (mode == meterScale)
        return {0, static_cast<int>(spacing * static_cast<float>(index)), width, 12};
    return {0, static_cast<int>(static_cast<float>(index) * spacing), 30, 12};
}

int scaleTickY(int index, float spacing)
{
    return static_cast<int>(spacing * static_cast<float>(index) + 5.0f);
}
