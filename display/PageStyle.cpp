#include "display/PageStyle.h"

#include <clocale>
#include <cstdio>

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

juce::String decimalText(double value, int decimals)
{
    // The framework's stream writes "%.*f" in the classic locale; the C
    // library's writes the same digits, with the C locale's decimal point.
    char text[64];
    const int length = std::snprintf(text, sizeof text, "%.*f", decimals, value);
    if (decimals <= 0 || length <= 0 || length >= (int) sizeof text)
        return juce::String(value, decimals);
    const char* point = std::localeconv()->decimal_point;
    if (point != nullptr && point[0] != '.')
    {
        if (point[0] == '\0' || point[1] != '\0')
            return juce::String(value, decimals);
        for (char* c = text; *c != '\0'; ++c)
            if (*c == point[0])
                *c = '.';
    }
    return juce::String(text, (size_t) length);
}

void setTextDecimals(juce::Slider& slider, int decimals)
{
    slider.setNumDecimalPlacesToDisplay(decimals);
    slider.textFromValueFunction = [decimals](double value) { return decimalText(value, decimals); };
    slider.updateText();
}

void setKnobOpaque(juce::Slider& knob, juce::Colour behind)
{
    knob.setColour(juce::Slider::backgroundColourId, behind);
    knob.setOpaque(true);
}
} // namespace PageStyle
