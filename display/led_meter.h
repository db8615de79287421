#pragma once

#include "display/MeterMath.h"
#include "display/Palette.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** A vertical bar of segments that light from the bottom up as a level in dB
    rises. No decay or peak hold: it shows the last level it was given.
    Transparent between its segments, so the parent's background shows in
    the gaps. */
class led_meter : public juce::Component
{
public:
    /** Ten segments from -60 dB to 0 dB, showing -100 dB (nothing lit). */
    explicit led_meter(const juce::String& name);

    /** Sets the number of segments and the levels (dB) of the lowest and the
        highest segment. Meant to be called once while setting the meter up;
        it does not repaint. */
    void setRange(int segments, float bottomDb, float topDb);

    /** Shows `levelDb`. Repaints only when that changes which segments are
        lit, and then only the segments that went on or off. */
    void setLevel(float levelDb);

    /** The level shown, in dB. */
    double getLevel() const { return level; }

    /** How many segments are lit (counted from the bottom). */
    int getLitSegments() const;

    void paint(juce::Graphics&) override;

private:
    MeterSegments layout() const;

    double bottom = -60.0;
    double top = 0.0;
    double level = -100.0;
    juce::Colour backdrop{palette::background};
    juce::Colour lowerLit{palette::meterLowerLit};
    juce::Colour lowerDark{juce::Colour(palette::panel).withMultipliedAlpha(0.5f)};
    juce::Colour topLit{palette::meterTopLit};
    juce::Colour topDark{palette::meterDark};
    int segments = 10;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(led_meter)
};
