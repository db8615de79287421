#pragma once

#include "display/MeterMath.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The dB labels beside the main meters (meterScale) and beside the EQ graph
    (eqScale, hwlScale), or plain lines (tickScale). Labels and ticks are
    drawn in the label text colour on a transparent background. */
class Cscale : public juce::Component
{
public:
    /** A scale in `mode` (a ScaleMode). */
    explicit Cscale(unsigned mode);

    /** Switches the mode and with it the labels and divisions. Repaints only
        when the mode changes, so it may be called from a parent's paint. */
    void setMode(unsigned mode);

    /** Places the labels of the dB modes beside the levels of the graph they
        label: the first label's centre at `firstCentreY` (in the scale's
        coordinates), each next one `pitch` pixels lower. A pitch of 0 puts
        them back to the height divided evenly, as at first. */
    void setLabelPlaces(float firstCentreY, float pitch);

    /** Where label `index` is drawn. */
    juce::Rectangle<int> labelBox(int index) const;

    unsigned getMode() const { return mode; }
    int getDivisions() const { return divisions; }
    float getSpacing() const { return spacing; }

    void paint(juce::Graphics&) override;
    void resized() override;

private:
    unsigned mode;
    int divisions;
    float spacing = 0.0f;
    float labelPitch = 0.0f;
    float firstLabelCentre = 0.0f;

    void updateSpacing();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(Cscale)
};
