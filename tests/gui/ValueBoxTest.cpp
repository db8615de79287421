#include "pages/ValueBox.h"

#include <gtest/gtest.h>

#include <vector>

// A value box's outline is the framework's drawRect of its bounds, to the
// pixel: opaque and see-through outlines, boxes down to one pixel wide or
// high, on a plain, a doubled and a one-and-a-half screen (where whole
// pixels of the box are no whole pixels of the screen; the one-pixel boxes
// are left out there, as the picture the framework draws for them differs
// by how it is clipped).
TEST(ValueBox, TheOutlineIsTheFrameworksRectangleAroundTheBox)
{
    struct Case
    {
        juce::Rectangle<int> size;
        float scale;
    };
    std::vector<Case> cases;
    for (const auto& size : {juce::Rectangle<int>(48, 20), {100, 24}, {2, 2}, {1, 5}, {3, 1}})
        for (const float scale : {1.0f, 2.0f})
            cases.push_back({size, scale});
    for (const auto& size : {juce::Rectangle<int>(48, 20), {100, 24}, {2, 2}})
        cases.push_back({size, 1.5f});

    for (const auto outline : {juce::Colour(0xff4a4a4a), juce::Colour(0x50ffffff)})
        for (const auto& c : cases)
        {
            SCOPED_TRACE(outline.toString() + " " + c.size.toString() + " at " + juce::String(c.scale));
            ValueBox box;
            box.setBounds(c.size);
            box.setValue("1000.0");
            box.setColour(juce::Label::outlineColourId, outline);
            const juce::Image drawn = box.createComponentSnapshot(c.size, true, c.scale);

            box.setColour(juce::Label::outlineColourId, juce::Colours::transparentBlack);
            juce::Image expected = box.createComponentSnapshot(c.size, true, c.scale);
            {
                juce::Graphics g(expected);
                g.addTransform(juce::AffineTransform::scale(c.scale));
                g.setColour(outline);
                g.drawRect(c.size);
            }
            ASSERT_EQ(drawn.getBounds(), expected.getBounds());
            int differing = 0;
            for (int y = 0; y < drawn.getHeight(); ++y)
                for (int x = 0; x < drawn.getWidth(); ++x)
                    differing += drawn.getPixelAt(x, y) == expected.getPixelAt(x, y) ? 0 : 1;
            EXPECT_EQ(differing, 0);
        }
}
