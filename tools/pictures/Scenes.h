#pragma once

#include "Drawing.h"

namespace pictures
{

/** The room seen from its open front (140 x 180), on which the position overlays are laid. */
void drawRoom(juce::Graphics& g);

/** Where an overlay places the speaker in the room. */
enum class Placement
{
    stand,
    free,
    wall,
    ceiling,
    corner,
    subFront,
    subWall,
    subCorner
};

/** A transparent 140 x 180 overlay with the speaker placed in the room. */
void drawPlacement(juce::Graphics& g, Placement placement);

/** A line array seen from the side with its coverage (285 x 181): curved for short throw, straight for long.
 */
void drawThrow(juce::Graphics& g, bool shortThrow);

/** A light cone falling on a stage floor (159 x 180), centred at x. */
void drawSpotlight(juce::Graphics& g, float centreX, juce::Colour tint);

/** Three stacked subwoofers seen from the side (220 x 180); with the middle one turned round when cardioid.
 */
void drawSubStack(juce::Graphics& g, bool cardioid);

} // namespace pictures
