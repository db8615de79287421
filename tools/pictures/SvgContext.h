#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace pictures
{

/** A graphics context that writes what is drawn as SVG instead of pixels:
    filled paths and rectangles (strokes arrive as filled outlines) in flat
    colours or linear and radial gradients, under transforms, opacity and
    transparency layers. Clipping, images and glyphs are not recorded: the
    vector pictures that go through it use none of them. */
class SvgContext : public juce::LowLevelGraphicsContext
{
public:
    /** A picture of `width` x `height` units. */
    SvgContext(int width, int height);

    /** The SVG document of everything drawn so far. */
    juce::String toSvg() const;

    bool isVectorDevice() const override { return true; }
    void setOrigin(juce::Point<int> origin) override;
    void addTransform(const juce::AffineTransform& transform) override;
    float getPhysicalPixelScaleFactor() override { return 1.0f; }

    bool clipToRectangle(const juce::Rectangle<int>&) override { return true; }
    bool clipToRectangleList(const juce::RectangleList<int>&) override { return true; }
    void excludeClipRectangle(const juce::Rectangle<int>&) override {}
    void clipToPath(const juce::Path&, const juce::AffineTransform&) override {}
    void clipToImageAlpha(const juce::Image&, const juce::AffineTransform&) override {}
    bool clipRegionIntersects(const juce::Rectangle<int>&) override { return true; }
    juce::Rectangle<int> getClipBounds() const override;
    bool isClipEmpty() const override { return false; }

    void saveState() override;
    void restoreState() override;
    void beginTransparencyLayer(float opacity) override;
    void endTransparencyLayer() override;

    void setFill(const juce::FillType& fill) override;
    void setOpacity(float opacity) override;
    void setInterpolationQuality(juce::Graphics::ResamplingQuality) override {}

    void fillRect(const juce::Rectangle<int>& area, bool replaceExistingContents) override;
    void fillRect(const juce::Rectangle<float>& area) override;
    void fillRectList(const juce::RectangleList<float>& list) override;
    void fillPath(const juce::Path& path, const juce::AffineTransform& transform) override;
    void drawImage(const juce::Image&, const juce::AffineTransform&) override {}
    void drawLine(const juce::Line<float>& line) override;

    void setFont(const juce::Font& newFont) override { font = newFont; }
    const juce::Font& getFont() override { return font; }
    void drawGlyph(int, const juce::AffineTransform&) override {}

private:
    struct State
    {
        juce::AffineTransform transform;
        juce::FillType fill;
    };

    /** The fill attributes of the current state, adding a gradient to the
        definitions when the fill is one. */
    juce::String fillAttributes();

    int width, height;
    std::vector<State> states{State{}};
    juce::String definitions, body;
    int gradientCount = 0;
    juce::Font font;
};

} // namespace pictures
