#pragma once

#include "Drawing.h"

namespace pictures
{

/** The EQ-mode glyphs (84 x 120). */
enum class EqModeIcon
{
    live,
    speech,
    playback,
    vocal,
    array2,
    array3,
    lineArray2,
    lineArray3
};

void drawEqModeIcon(juce::Graphics& g, EqModeIcon icon);

/** The band enable button face (24 x 24). */
void drawEnable(juce::Graphics& g, bool on);

/** A band handle (16 x 16) with its letter or digit. */
void drawHandle(juce::Graphics& g, const juce::String& mark);

/** The product emblem (98 x 99). */
void drawEmblem(juce::Graphics& g);

/** The maker's wordmark (315 x 16). */
void drawMakerWordmark(juce::Graphics& g);

/** A series wordmark (152 x 47). */
void drawSeriesWordmark(juce::Graphics& g, const juce::String& series);

} // namespace pictures
