#pragma once

#include <juce_graphics/juce_graphics.h>
#include <vector>

namespace pictures
{

/** The frequency axis strip under the EQ graph: 673 x 19, labels in 0xa7a9ac on black. Each label is centred
    7 pixels right of its frequency's position on the 660-pixel graph, because the strip is drawn 7 pixels
    left of the graph. */
struct FrequencyStrip
{
    static constexpr int width = 673, height = 19;

    struct Label
    {
        double hz;
        const char* text;
    };
    static const std::vector<Label>& labels();

    /** Centre of a label in the strip, in pixels. */
    static double labelCentre(double hz);

    /** Renders the strip as palette indices (0 black .. 255 full label grey), `scale` times as many
        pixels each way (2 for screens scaled twice). */
    static std::vector<uint8_t> render(int scale = 1);

    /** The 256 greys from black to the label colour. */
    static std::vector<uint32_t> palette();
};

} // namespace pictures
