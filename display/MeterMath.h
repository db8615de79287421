#pragma once

#include "display/MeterLevel.h"

#include <juce_graphics/juce_graphics.h>

/*  The arithmetic behind the level meters and the dB scales, kept apart from
    the components so that it is tested without a window. */

/** The output meter's value: the larger of the two outputs' levels, each
    converted by meterLevelDb (display/MeterLevel.h), so that a broken value on
    one output does not hide the other. */
int outputMeterLevelDb(float outputA, float outputB);

/** Geometry and thresholds of a segment meter. Segment 0 is the top one. */
struct MeterSegments
{
    int count = 0;         ///< number of segments (0 when configured below 1)
    int pitch = 0;         ///< vertical distance between segment tops, in pixels
    int segmentHeight = 0; ///< height of the lit or dark rectangle of a segment
    int topGroup = 0;      ///< how many segments from the top use the top colours
    double top = 0.0;      ///< threshold of the top segment (dB)
    float step = 0.0f;     ///< dB between neighbouring thresholds

    /** The layout of `count` segments from `bottomDb` to `topDb` in a meter
        `height` pixels high. A single segment lights above `topDb`. */
    static MeterSegments compute(int height, int count, double bottomDb, double topDb);

    /** The level segment `index` must exceed to light. */
    float threshold(int index) const { return static_cast<float>(top - static_cast<double>(index * step)); }

    /** Whether segment `index` is lit at `levelDb` (strictly above its threshold). */
    bool isLit(int index, double levelDb) const { return levelDb > threshold(index); }

    /** Whether segment `index` uses the top colours. */
    bool inTopGroup(int index) const { return index < topGroup; }

    /** The rectangle of segment `index` in a meter `width` pixels wide. */
    juce::Rectangle<int> bounds(int index, int width) const
    {
        return {0, index * pitch, width, segmentHeight};
    }

    /** How many segments are lit at `levelDb`; they are always the bottom ones. */
    int litCount(double levelDb) const;
};

/** Modes of a dB scale. */
enum ScaleMode : unsigned
{
    meterScale = 0, ///< between the main meters: 0 dB to 60 in steps of 12, with ticks
    eqScale = 1,    ///< beside the EQ graph: +15 dB to -15 dB
    hwlScale = 2,   ///< beside the feedback curve: 0 dB to -30 dB
    tickScale = 3   ///< lines only
};

/** Divisions of a scale in `mode`: 5 in meter mode, else 6. */
int scaleDivisions(unsigned mode);

/** Pixels between divisions: (height - 10) / divisions. */
float scaleSpacing(int height, int divisions);

/** The labels of `mode`, top to bottom (none in tick mode or an unknown mode). */
const juce::StringArray& scaleLabels(unsigned mode);

/** The box in which label `index` of `mode` is drawn, in a scale `width`
    pixels wide: centred boxes of the full width in meter mode, 30-pixel
    boxes at the left edge in the dB modes. */
juce::Rectangle<int> scaleLabelBox(unsigned mode, int index, int width, float spacing);

/** Vertical position of tick or line `index`: int(index * spacing + 5). */
int scaleTickY(int index, float spacing);
