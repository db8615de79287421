#pragma once

#include <juce_graphics/juce_graphics.h>

/** The pictures embedded in the program, decoded once and then held. Every
    lookup is safe for any name or model index: a missing picture is a null
    image, which draws nothing. */
class Pictures
{
public:
    /** An embedded picture by resource name (e.g. "emblem_png"), decoded once
        through the image cache and then held until JUCE shuts down; a null
        image when there is no such resource. Any thread. */
    static juce::Image embedded(const char* resourceName);

    /** The series' wordmark picture (152 by 47) for a model; a null image for
        no model or while the picture is missing. */
    static juce::Image seriesPicture(int modelIndex);

    /** The model's own picture (140 by 130); a null image for no model or
        while the picture is missing. */
    static juce::Image modelPicture(int modelIndex);

    /** The same picture drawn twice as large (every embedded picture has
        one), for screens scaled above 1; a null image when `picture` is no
        embedded picture. Any thread. */
    static juce::Image large(const juce::Image& picture);

    /** Draws `picture` with its top left corner at (x, y), as drawImageAt
        does; where the screen is scaled above 1, its large version goes into
        the same place, so that it stays sharp. */
    static void drawAt(juce::Graphics& g, const juce::Image& picture, int x, int y);

    Pictures() = delete;
};
