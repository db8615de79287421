#pragma once

#include "display/Palette.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** A lamp that is either lit (red) or dark, for clipping and limiting. It
    stays as it was last set; nothing turns it off by itself. */
class led_clip : public juce::Component
{
public:
    /** A dark lamp. */
    explicit led_clip(const juce::String& name);

    /** Lights the lamp or darkens it; repaints only when that changes. */
    void setState(bool lit);

    bool getState() const { return state; }

    void paint(juce::Graphics&) override;

private:
    juce::Colour backdrop{palette::background};
    juce::Colour litColour{palette::clipLit};
    juce::Colour darkColour{palette::clipDark};
    bool state = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(led_clip)
};
