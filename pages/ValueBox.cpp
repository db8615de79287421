#include "pages/ValueBox.h"

#include "display/Palette.h"

namespace
{
constexpr int indent = 8;
// The frame a text editor keeps around its text.
constexpr int frame = 1;
} // namespace

ValueBox::ValueBox(const juce::String& boxName)
    : juce::Label(boxName),
      // A text editor's own font, until the page gives another.
      baseFont(14.0f)
{
    setFont(baseFont);
    // A single click (or Tab) types; leaving the box drops what was typed.
    setEditable(true, false, true);
    setMouseCursor(juce::MouseCursor::IBeamCursor);
    setColour(textColourId, juce::Colour(palette::labelText));
    setColour(backgroundColourId, juce::Colour(palette::background));
    setColour(outlineColourId, juce::Colour(palette::panel));
}

void ValueBox::setValue(const juce::String& text, Typing typing)
{
    if (isBeingEdited())
    {
        value = text;
        if (typing == Typing::replaced)
            putIntoEditor(text);
        return;
    }
    if (text == value && text == getText())
        return;
    value = text;
    fitFont(text);
    setText(text, juce::dontSendNotification);
}

void ValueBox::setValueFont(const juce::Font& newFont, bool shrink)
{
    baseFont = newFont;
    shrinkToFit = shrink;
    fitFont(isBeingEdited() ? getText(true) : value);
}

void ValueBox::fitFont(const juce::String& text)
{
    juce::Font fitted = baseFont;
    if (shrinkToFit)
    {
        const float room = (float) (getWidth() - indent - 4);
        const float width = fitted.getStringWidthFloat(text);
        if (width > room && room > 0.0f)
            fitted.setHeight(fitted.getHeight() * room / width);
    }
    if (fitted == getFont())
        return;
    setFont(fitted);
    if (auto* ed = getCurrentTextEditor())
        ed->applyFontToAllText(fitted);
}

void ValueBox::putIntoEditor(const juce::String& text)
{
    fitFont(text);
    if (auto* ed = getCurrentTextEditor())
        ed->setText(text, false);
}

void ValueBox::paint(juce::Graphics& g)
{
    // Drawn where a text editor draws its background, frame and text, so
    // that the box looks the same while it is typed into and while not.
    g.fillAll(findColour(backgroundColourId));
    if (isBeingEdited())
        return;
    const juce::Font& shownFont = getFont();
    g.setColour(findColour(textColourId));
    g.setFont(shownFont);
    g.drawSingleLineText(getText(), frame + indent,
                         frame + juce::roundToInt(shownFont.getHeight() - shownFont.getDescent()));
    if (isEnabled())
    {
        g.setColour(findColour(outlineColourId));
        g.drawRect(getLocalBounds());
    }
}

void ValueBox::colourChanged()
{
    setOpaque(findColour(backgroundColourId).isOpaque());
    juce::Label::colourChanged();
}

juce::TextEditor* ValueBox::createEditorComponent()
{
    auto* ed = new juce::TextEditor(getName());
    const juce::Colour background = findColour(backgroundColourId);
    ed->setMultiLine(false);
    ed->setReturnKeyStartsNewLine(false);
    ed->setPopupMenuEnabled(false);
    ed->setScrollbarsShown(false);
    ed->setSelectAllWhenFocused(true);
    ed->setIndents(indent, 0);
    ed->setColour(juce::TextEditor::textColourId, findColour(textColourId));
    ed->setColour(juce::TextEditor::backgroundColourId, background);
    ed->setColour(juce::TextEditor::outlineColourId, findColour(outlineColourId));
    ed->setColour(juce::TextEditor::highlightColourId, juce::Colour(palette::lightBlue));
    ed->setColour(juce::TextEditor::highlightedTextColourId, background);
    ed->setColour(juce::CaretComponent::caretColourId, juce::Colour(palette::buttonText));
    ed->setFont(getFont());
    ed->setTitle(getTitle());
    ed->setTooltip(getTooltip());
    return ed;
}

void ValueBox::editorAboutToBeHidden(juce::TextEditor* ed)
{
    // The editor is already off the label: the value it held back shows.
    fitFont(value);
    setText(value, juce::dontSendNotification);
    juce::Label::editorAboutToBeHidden(ed);
}

bool ValueBox::canModalEventBeSentToComponent(const juce::Component*)
{
    // The label is modal while it types, but the box is no dialog: a click
    // elsewhere reaches what it is aimed at, and the focus it takes ends the typing.
    return true;
}

void ValueBox::textEditorTextChanged(juce::TextEditor&) {}

void ValueBox::textEditorReturnKeyPressed(juce::TextEditor& ed)
{
    const juce::String typed = ed.getText();
    juce::Component::SafePointer<ValueBox> self(this);
    if (onReturn)
        onReturn(typed);
    if (self != nullptr)
        if (auto* stillTyping = getCurrentTextEditor())
            stillTyping->selectAll();
}

void ValueBox::textEditorEscapeKeyPressed(juce::TextEditor&)
{
    putIntoEditor(value);
    if (auto* ed = getCurrentTextEditor())
        ed->selectAll();
}

void ValueBox::textEditorFocusLost(juce::TextEditor&)
{
    // Told after the focus moved: it may be back by now.
    if (hasKeyboardFocus(true))
        return;
    // The window lost the system's focus, and nothing of it took ours: the
    // framework gives the editor the focus back with the window's.
    auto* peer = getPeer();
    if (juce::Component::getCurrentlyFocusedComponent() == nullptr && peer != nullptr && !peer->isFocused())
        return;
    hideEditor(true);
}
