/*
 * Draws the frequency labels in white on black and returns the red channel as palette indices, so
 * antialiased edges become intermediate greys. labelCentre places the labels along a logarithmic
 * axis, and palette supplies the colours that the indices refer to.
 */
#include "FrequencyStrip.h"
#include "Drawing.h"

#include <cmath>

namespace pictures
{

const std::vector<FrequencyStrip::Label>& FrequencyStrip::labels()
{
    static const std::vector<Label> all{
        {20, "20"},   {40, "40"},   {60, "60"},   {80, "80"},   {100, "100"},   {200, "200"},  {300, "300"},
        {400, "400"}, {500, "500"}, {600, "600"}, {800, "800"}, {1000, "1k"},   {2000, "2k"},  {3000, "3k"},
        {4000, "4k"}, {5000, "5k"}, {6000, "6k"}, {8000, "8k"}, {10000, "10k"}, {20000, "20k"}};
    return all;
}

double FrequencyStrip::labelCentre(double hz)
{
    // The axis spans a factor of 1000, so 20 Hz lands at 7, 200 Hz at 227 and 20 kHz at 667. The
    // frequency must be above zero.
    return 7.0 + 660.0 * std::log(hz / 20.0) / std::log(1000.0);
}

std::vector<uint8_t> FrequencyStrip::render(int scale)
{
    const int w = width * scale, h = height * scale;
    juce::Image image(juce::Image::ARGB, w, h, true);
    {
        // The inner scope destroys the Graphics before the pixels are read back.
        juce::Graphics g(image);
        g.fillAll(juce::Colours::black);
        // Layout below stays in unscaled pixels.
        g.addTransform(juce::AffineTransform::scale((float) scale));
        // Condensed and tightly set, so that "20k", centred 6 pixels from the right edge, fits whole.
        const auto font = Fonts::sans(11.0f).withHorizontalScale(0.85f);
        const float tracking = -0.6f;
        for (const auto& label : labels())
        {
            juce::GlyphArrangement glyphs;
            glyphs.addLineOfText(font, label.text, 0.0f, 0.0f);
            // The shift grows with the index, so the third glyph moves 1.2 pixels left.
            for (int i = 1; i < glyphs.getNumGlyphs(); ++i)
                glyphs.getGlyph(i).moveBy(tracking * (float) i, 0.0f);
            juce::Path path;
            glyphs.createPath(path);
            const auto ink = path.getBounds();
            // Centre the ink itself; the baseline is shared so that digits line up.
            const float dx = (float) labelCentre(label.hz) - ink.getCentreX();
            jassert(ink.getX() + dx >= 0.0f && ink.getRight() + dx <= (float) width);
            path.applyTransform(juce::AffineTransform::translation(dx, 13.5f));
            g.setColour(juce::Colours::white);
            g.fillPath(path);
        }
    }
    std::vector<uint8_t> indices((size_t) (w * h));
    const juce::Image::BitmapData pixels(image, juce::Image::BitmapData::readOnly);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            indices[(size_t) (y * w + x)] = pixels.getPixelColour(x, y).getRed();
    return indices;
}

std::vector<uint32_t> FrequencyStrip::palette()
{
    std::vector<uint32_t> greys(256);
    for (uint32_t i = 0; i < 256; ++i)
        greys[i] = ((0xa7 * i / 255) << 16) | ((0xa9 * i / 255) << 8) | (0xac * i / 255);
    return greys;
}

} // namespace pictures
