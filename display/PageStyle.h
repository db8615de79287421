#pragma once

#include "display/Palette.h"

#include <juce_gui_basics/juce_gui_basics.h>

/*  The pages' one style: the palette as colours, the fonts and the small
    helpers that give labels, buttons and combo boxes their look. The look
    and feel sets what every text button shares (grey, dark blue when on,
    off-white text); the helpers set only what differs. */
namespace PageStyle
{
inline const juce::Colour background{palette::background};
inline const juce::Colour panel{palette::panel};
inline const juce::Colour labelText{palette::labelText};
inline const juce::Colour buttonText{palette::buttonText};
inline const juce::Colour buttonOn{palette::buttonOn};
inline const juce::Colour lightBlue{palette::lightBlue};
inline const juce::Colour accentBlue{palette::accentBlue};
inline const juce::Colour orange{palette::orange};
inline const juce::Colour red{palette::red};
inline const juce::Colour knobThumb{palette::knobThumb};
inline const juce::Colour knobOutline{palette::knobOutline};

/** The face every page text is drawn in. */
inline constexpr const char* typeface = "Arial";

/** Arial at `height`, plain or bold. */
juce::Font font(float height, bool bold = false);
/** The pages' usual text: Arial 15, plain or bold. */
inline juce::Font text(bool bold = false)
{
    return font(15.0f, bold);
}

/** A read-only label in `textFont`, `justification` and `colour` (the label
    text colour unless given), on no background. */
void styleLabel(juce::Label& label, const juce::Font& textFont = text(),
                juce::Justification justification = juce::Justification::centredLeft,
                juce::Colour colour = labelText);

/** A text button with `buttonTextValue` that, when on, shows `onColour`
    (and `offColour` when off); the text stays off-white. */
void styleButton(juce::TextButton& button, const juce::String& buttonTextValue,
                 juce::Colour onColour = buttonOn, juce::Colour offColour = panel);

/** Sets on `lookAndFeel` what every text button of the pages shares. */
void setCommonButtonColours(juce::LookAndFeel& lookAndFeel);

/** A rotary knob's colours: `thumb` (which steers where the arc starts) and
    the light blue fill; the filter tabs' knobs also take their own outline. */
void styleKnobColours(juce::Slider& knob, juce::Colour thumb = knobThumb, bool tabOutline = false);

/** `value` with `decimals` places, as juce::String(value, decimals) writes
    it, without the output stream that builds for every number (a knob's text
    box writes its value at every step of a drag). */
juce::String decimalText(double value, int decimals);

/** A slider's text box shows its value with `decimals` places (as the
    framework's own text does) by decimalText. */
void setTextDecimals(juce::Slider& slider, int decimals);

/** Lets a rotary knob that stands on a flat `behind` paint that colour
    itself: it becomes opaque, and a turn repaints the knob alone instead of
    everything behind it too. */
void setKnobOpaque(juce::Slider& knob, juce::Colour behind = background);

/** Draws the one-pixel outline of `area` in the current colour, the same
    pixels as Graphics::drawRect(area): on an unscaled screen as four filled
    rectangles (drawRect builds an edge table for them), else by drawRect. */
void drawOutline(juce::Graphics& g, juce::Rectangle<int> area);
} // namespace PageStyle
