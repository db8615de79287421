#include "pages/ValueBox.h"

#include "display/Palette.h"

void styleValueBox(juce::TextEditor& box)
{
    const juce::Colour background{palette::background};
    box.setMultiLine(false);
    box.setReturnKeyStartsNewLine(false);
    box.setReadOnly(false);
    box.setCaretVisible(true);
    box.setPopupMenuEnabled(false);
    box.setScrollbarsShown(false);
    box.setSelectAllWhenFocused(true);
    box.setIndents(8, 0);
    box.setColour(juce::TextEditor::textColourId, juce::Colour(palette::labelText));
    box.setColour(juce::TextEditor::backgroundColourId, background);
    box.setColour(juce::TextEditor::outlineColourId, juce::Colour(palette::panel));
    box.setColour(juce::TextEditor::highlightColourId, juce::Colour(palette::lightBlue));
    box.setColour(juce::TextEditor::highlightedTextColourId, background);
    box.setColour(juce::CaretComponent::caretColourId, juce::Colour(palette::buttonText));
}
