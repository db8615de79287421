/*
 * Links the A, B and copy buttons to the two settings memories. Clicks only call into
 * SettingsMemories; the lit button and the copy button's texts are set in showCurrent, from the
 * memory that is current, once at construction and then at each onChange. The component holds the
 * onChange callback for as long as it lives.
 */
#include "app/CompareButtons.h"

#include "display/Palette.h"
#include "pages/SettingsMemories.h"

CompareButtons::CompareButtons(SettingsMemories& compared) : memories(compared)
{
    // The number goes up by one per button, so this relies on b coming directly after a.
    int memory = SettingsMemories::a;
    for (auto* button : {&aButton, &bButton})
    {
        button->setColour(juce::TextButton::buttonColourId, juce::Colour(palette::panel));
        button->setColour(juce::TextButton::buttonOnColourId, juce::Colour(palette::buttonOn));
        button->setColour(juce::TextButton::textColourOffId, juce::Colour(palette::buttonText));
        button->setColour(juce::TextButton::textColourOnId, juce::Colour(palette::buttonText));
        button->setTitle(memory == SettingsMemories::a ? "Settings A" : "Settings B");
        button->setTooltip(memory == SettingsMemories::a ? "Compare: play settings A"
                                                         : "Compare: play settings B");
        // The number is captured by value, so each button keeps its own while the loop counts on.
        button->onClick = [this, memory] { memories.switchTo(memory); };
        addAndMakeVisible(*button);
        ++memory;
    }
    aButton.setConnectedEdges(juce::Button::ConnectedOnRight);
    bButton.setConnectedEdges(juce::Button::ConnectedOnLeft);

    copyButton.setColour(juce::TextButton::buttonColourId, juce::Colour(palette::panel));
    copyButton.setColour(juce::TextButton::textColourOffId, juce::Colour(palette::buttonText));
    copyButton.onClick = [this] { memories.copyToOther(); };
    addAndMakeVisible(copyButton);

    memories.onChange = [this] { showCurrent(); };
    showCurrent();
}

CompareButtons::~CompareButtons()
{
    // The memories outlive this component, and the callback holds `this`: left in place, it would
    // call into a destroyed object.
    memories.onChange = nullptr;
}

void CompareButtons::showCurrent()
{
    const bool a = memories.current() == SettingsMemories::a;
    // Without dontSendNotification the framework would treat the new state as a click and run
    // onClick, calling switchTo again from within the display update.
    aButton.setToggleState(a, juce::dontSendNotification);
    bButton.setToggleState(!a, juce::dontSendNotification);
    // The escaped bytes are a right arrow in UTF-8.
    copyButton.setButtonText(a ? juce::String::fromUTF8("A \xe2\x86\x92 B")
                               : juce::String::fromUTF8("B \xe2\x86\x92 A"));
    copyButton.setTitle(a ? "Copy settings A to B" : "Copy settings B to A");
    copyButton.setTooltip(a ? "Copy the settings playing now (A) into B"
                            : "Copy the settings playing now (B) into A");
}

void CompareButtons::resized()
{
    // A and B touch at 30 pixels; the copy button starts 8 pixels after B and takes the rest, 52
    // pixels of a width of 120.
    aButton.setBounds(0, 0, 30, getHeight());
    bButton.setBounds(30, 0, 30, getHeight());
    copyButton.setBounds(68, 0, getWidth() - 68, getHeight());
}
