#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstdlib>

namespace testing_support
{
/** The row in column `x` of `image` whose colour is nearest `colour`, from
    row `fromY` down (below the graph's band handles by default): where a
    snapshot shows a curve of that colour. */
inline int nearestRow(const juce::Image& image, int x, juce::Colour colour, int fromY = 20)
{
    int best = -1;
    int bestDistance = 1 << 30;
    for (int y = fromY; y < image.getHeight(); ++y)
    {
        const auto c = image.getPixelAt(x, y);
        const int d = std::abs(c.getRed() - colour.getRed()) + std::abs(c.getGreen() - colour.getGreen()) +
                      std::abs(c.getBlue() - colour.getBlue());
        if (d < bestDistance)
        {
            bestDistance = d;
            best = y;
        }
    }
    return best;
}
} // namespace testing_support
