#include "display/PageStyle.h"

#include <clocale>
#include <cmath>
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

namespace
{
// A value well away from a rounding tie at `decimals` places (1 to 3), of
// modest size, written from its rounded integer: the same digits as "%.*f",
// which a knob turned through its steps asks for at every step.
bool writeNearStep(double value, int decimals, char (&text)[64], int& length)
{
    static constexpr double scales[] = {1.0, 10.0, 100.0, 1000.0};
    if (decimals < 1 || decimals > 3)
        return false;
    const double scaled = std::fabs(value) * scales[decimals];
    // False for NaN and infinities too.
    if (!(scaled < 1e12))
        return false;
    const double rounded = std::nearbyint(scaled);
    // The product is off the exact one by far less than this, so both round
    // to the same integer.
    if (std::fabs(scaled - rounded) > 0.25)
        return false;
    auto digits = (long long) rounded;
    char reversed[24];
    int count = 0;
    for (int place = 0; place <= decimals || digits > 0; ++place)
    {
        if (place == decimals)
            reversed[count++] = '.';
        reversed[count++] = (char) ('0' + digits % 10);
        digits /= 10;
    }
    length = 0;
    // "%.*f" keeps the sign of a negative value that rounds to zero.
    if (std::signbit(value))
        text[length++] = '-';
    while (count > 0)
        text[length++] = reversed[--count];
    text[length] = '\0';
    return true;
}
} // namespace

juce::String decimalText(double value, int decimals)
{
    char text[64];
    int length = 0;
    if (writeNearStep(value, decimals, text, length))
        return juce::String(text, (size_t) length);
    // The framework's stream writes "%.*f" in the classic locale; the C
    // library's writes the same digits, with the C locale's decimal point.
    length = std::snprintf(text, sizeof text, "%.*f", decimals, value);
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

void drawOutline(juce::Graphics& g, juce::Rectangle<int> area)
{
    // Scaled, the sides cover parts of pixels, and filled one by one they
    // would blend twice where they meet. (The editor's widgets carry no
    // transforms of their own.)
    if (g.getInternalContext().getPhysicalPixelScaleFactor() != 1.0f)
    {
        g.drawRect(area);
        return;
    }
    // The sides as drawRect cuts them.
    g.fillRect(area.removeFromTop(1));
    g.fillRect(area.removeFromBottom(1));
    g.fillRect(area.removeFromLeft(1));
    g.fillRect(area.removeFromRight(1));
}

void setKnobOpaque(juce::Slider& knob, juce::Colour behind)
{
    knob.setColour(juce::Slider::backgroundColourId, behind);
    knob.setOpaque(true);
}
} // namespace PageStyle
