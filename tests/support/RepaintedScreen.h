#pragma once

#include "support/RepaintRecorder.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>

namespace testing_support
{
/** What the window shows of `c`: its whole picture once, then only the areas
    it asks to repaint painted again over it, as the window's repaints do.
    Where it differs from a fresh picture, a repaint was missing. */
class RepaintedScreen
{
public:
    explicit RepaintedScreen(juce::Component& c)
        : owner(c), requests(RepaintRecorder::attachTo(c)), screen(whole())
    {
        requests.clear();
    }

    /** The areas asked for since the last paintAsked(). */
    const std::vector<juce::Rectangle<int>>& asked() const { return requests.areas(); }
    /** How many pixels they hold (where they overlap, twice). */
    int askedPixels() const
    {
        int pixels = 0;
        for (const auto& area : requests.areas())
            pixels += area.getWidth() * area.getHeight();
        return pixels;
    }

    /** Paints the areas asked for onto the screen, and forgets them. */
    void paintAsked()
    {
        juce::Graphics g(screen);
        for (const auto& area : requests.areas())
        {
            juce::Graphics::ScopedSaveState state(g);
            g.reduceClipRegion(area);
            owner.paintEntireComponent(g, false);
        }
        requests.clear();
    }

    /** How many pixels of the screen differ from a fresh whole picture. */
    int differingPixels() const
    {
        const juce::Image truth = whole();
        int differing = 0;
        for (int y = 0; y < truth.getHeight(); ++y)
            for (int x = 0; x < truth.getWidth(); ++x)
            {
                const auto a = truth.getPixelAt(x, y), b = screen.getPixelAt(x, y);
                // Smoothing under another clip may differ by a step.
                const bool same = std::abs(a.getRed() - b.getRed()) <= 2 &&
                                  std::abs(a.getGreen() - b.getGreen()) <= 2 &&
                                  std::abs(a.getBlue() - b.getBlue()) <= 2;
                differing += same ? 0 : 1;
            }
        return differing;
    }

private:
    juce::Image whole() const { return owner.createComponentSnapshot(owner.getLocalBounds()); }

    juce::Component& owner;
    RepaintRecorder& requests;
    juce::Image screen;
};
} // namespace testing_support
