#pragma once

#include "Drawing.h"

namespace pictures
{

/** What a speaker picture shows: the kind of cabinet, its driver size and count, its series' look and finish.
 */
struct SpeakerLook
{
    enum class Kind
    {
        top,
        sub,
        lineArray,
        lineArraySub,
        monitor
    };
    enum class Style
    {
        kx,
        mr,
        gd,
        pl,
        lw,
        yz,
        yv,
        // Generic cabinets for the voicings, which imitate other speakers.
        domeMonitor,
        classicHorn,
        slim,
        grilleFront,
        trapezoid,
        bigHorn,
        coaxial,
        ringed,
        subPorts,
        subGrille,
        subSlot,
        subDouble
    };

    Kind kind = Kind::top;
    Style style = Style::kx;
    int inches = 12;
    int drivers = 1;
    Finish finish = Finish::black;
    bool logoLight = false;
    /** Horn mouth relative to the front (width, height fractions); narrower patterns have larger mouths. */
    float hornWidth = 0.7f, hornHeight = 0.3f;
    juce::String name;
};

/** The look of a catalogue model, derived from its name: series letters, driver inches, B for a sub,
    L for the line-array sub, M for a monitor, the dispersion after the dash, -W for the white twin. */
SpeakerLook lookOfModel(const juce::String& name, bool subwoofer, bool frontLogo);

/** The look of a generic cabinet named like "RefM8": the letter picks the style, the number the driver. */
SpeakerLook lookOfVoicing(const juce::String& label, bool subwoofer);

/** Draws the speaker with its name under it into a 140 x 130 area. */
void drawSpeakerPicture(juce::Graphics& g, const SpeakerLook& look);

/** Draws just the cabinet, its front's bottom centre at the given point, scaled. */
void drawCabinet(juce::Graphics& g, const SpeakerLook& look, juce::Point<float> bottomCentre, float scale);

} // namespace pictures
