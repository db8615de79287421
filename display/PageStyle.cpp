#include "display/PageStyle.h"

namespace PageStyle
{
juce::Font font(float height, bool bold)
{
    return juce::Font(typeface, height, bold ? juce::Font::bold : juce::Font::plain);
}

void styleLabel(juce::Label& label, const juce::Font& textFont, juce::Justification justification,
                juce::Colour colour)
{
    label.setFont(textFont);
    label.setJustificationType(justification);
    label.setColour(juce::Label::textColourId, colour);
    label.setColour(juce::Label::backgroundColourId, juce::Colours::transparentBlack);
    label.setEditable(false);
}

void styleButton(juce::TextButton& button, const juce::String& buttonTextValue, juce::Colour onColour,
                 juce::Colour offColour)
{
    button.setButtonText(buttonTextValue);
    // Only what differs from the look and feel's common colours.
    if (onColour != buttonOn)
        button.setColour(juce::TextButton::buttonOnColourId, onColour);
    if (offColour != panel)
        button.setColour(juce::TextButton::buttonColourId, offColour);
}

void setCommonButtonColours(juce::LookAndFeel& lookAndFeel)
{
    lookAndFeel.setColour(juce::TextButton::buttonColourId, panel);
    lookAndFeel.setColour(juce::TextButton::buttonOnColourId, buttonOn);
    lookAndFeel.setColour(juce::TextButton::textColourOffId, buttonText);
    lookAndFeel.setColour(juce::TextButton::textColourOnId, buttonText);
}

void styleKnobColours(juce::Slider& knob, juce::Colour thumb, bool tabOutline)
{
    knob.setColour(juce::Slider::thumbColourId, thumb);
    knob.setColour(juce::Slider::rotarySliderFillColourId, lightBlue);
    if (tabOutline)
        knob.setColour(juce::Slider::rotarySliderOutlineColourId, knobOutline);
}

void setKnobOpaque(juce::Slider& knob, juce::Colour behind)
{
    knob.setColour(juce::Slider::backgroundColourId, behind);
    knob.setOpaque(true);
}
} // namespace PageStyle
