#include "pages/ValueBox.h"

#include "display/PageStyle.h"
#include "display/Palette.h"
#include "display/QuietValue.h"

#include <cmath>

namespace
{
// The frame a text editor keeps around its text.
constexpr int frame = 1;
} // namespace

ValueBox::ValueBox(const juce::String& boxName)
    : juce::Label(boxName),
      // A text editor's own font, until the page gives another.
      baseFont(14.0f)
{
    setFont(baseFont);
    // Every value the box shows is set through it, not through its Value.
    QuietValue::quieten(getTextValue());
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
    widths.clear();
    fitFont(isBeingEdited() ? getText(true) : value);
}

void ValueBox::fitFont(const juce::String& text)
{
    juce::Font fitted = baseFont;
    if (shrinkToFit)
    {
        const float room = (float) (getWidth() - leftIndent - 4);
        const float width = widthOf(text);
        if (width > room && room > 0.0f)
            fitted.setHeight(fitted.getHeight() * room / width);
    }
    if (fitted == getFont())
        return;
    setFont(fitted);
    if (auto* ed = getCurrentTextEditor())
        ed->applyFontToAllText(fitted);
}

float ValueBox::widthOf(const juce::String& text)
{
    // A drag shows the same few hundred values again and again.
    if (const auto found = widths.find(text); found != widths.end())
        return found->second;
    if (widths.size() >= 1024)
        widths.clear();
    const float width = baseFont.getStringWidthFloat(text);
    widths.emplace(text, width);
    return width;
}

void ValueBox::putIntoEditor(const juce::String& text)
{
    fitFont(text);
    if (auto* ed = getCurrentTextEditor())
        ed->setText(text, false);
}

void ValueBox::setIndents(int left, int top)
{
    leftIndent = left;
    topIndent = top;
    repaint();
}

void ValueBox::setPasswordCharacter(juce::juce_wchar character)
{
    passwordCharacter = character;
    repaint();
}

void ValueBox::setInputRestrictions(int length, const juce::String& allowed)
{
    maxLength = length;
    allowedCharacters = allowed;
    if (auto* ed = getCurrentTextEditor())
        ed->setInputRestrictions(maxLength, allowedCharacters);
}

void ValueBox::setReadOnly(bool shouldBeReadOnly)
{
    readOnly = shouldBeReadOnly;
    setMouseCursor(readOnly ? juce::MouseCursor::NormalCursor : juce::MouseCursor::IBeamCursor);
    if (auto* ed = getCurrentTextEditor())
        ed->setReadOnly(readOnly);
}

void ValueBox::setTextToShowWhenEmpty(const juce::String& text, juce::Colour colour)
{
    emptyText = text;
    emptyTextColour = colour;
    repaint();
}

namespace
{
class ShownValue final : public juce::AccessibilityTextValueInterface
{
public:
    explicit ShownValue(std::function<juce::String()> shownText) : shown(std::move(shownText)) {}
    bool isReadOnly() const override { return true; }
    juce::String getCurrentValueAsString() const override { return shown(); }
    void setValueAsString(const juce::String&) override {}

private:
    std::function<juce::String()> shown;
};

class BoxAccessibility final : public juce::AccessibilityHandler
{
public:
    BoxAccessibility(ValueBox& box, std::function<juce::String()> shownText)
        : juce::AccessibilityHandler(
              box, box.isEditable() ? juce::AccessibilityRole::editableText : juce::AccessibilityRole::label,
              box.isEditable() ? juce::AccessibilityActions().addAction(juce::AccessibilityActionType::press,
                                                                        [&box] { box.showEditor(); })
                               : juce::AccessibilityActions(),
              {std::make_unique<ShownValue>(std::move(shownText))}),
          valueBox(box)
    {
    }
    juce::String getHelp() const override { return valueBox.getTooltip(); }
    juce::AccessibleState getCurrentState() const override
    {
        // While the user types, the editor over the box takes the focus.
        return valueBox.isBeingEdited() ? juce::AccessibleState()
                                        : juce::AccessibilityHandler::getCurrentState();
    }

private:
    ValueBox& valueBox;
};
} // namespace

std::unique_ptr<juce::AccessibilityHandler> ValueBox::createAccessibilityHandler()
{
    return std::make_unique<BoxAccessibility>(*this, [this] { return shownText(getText()); });
}

juce::String ValueBox::shownText(const juce::String& text) const
{
    if (passwordCharacter == 0)
        return text;
    return juce::String::repeatedString(juce::String::charToString(passwordCharacter), text.length());
}

void ValueBox::paint(juce::Graphics& g)
{
    // Drawn where a text editor draws its background, frame and text, so
    // that the box looks the same while it is typed into and while not.
    g.fillAll(findColour(backgroundColourId));
    if (isBeingEdited())
        return;
    const juce::Font& shownFont = getFont();
    const juce::String& text = getText();
    // An editor too low for its line scrolls the line up into view.
    const int top = juce::jmin(topIndent, getHeight() - 2 * frame - (int) std::ceil(shownFont.getHeight()));
    {
        // An editor shows its text inside its frame only.
        juce::Graphics::ScopedSaveState clip(g);
        g.reduceClipRegion(getLocalBounds().reduced(frame));
        g.setFont(shownFont);
        if (text.isNotEmpty())
        {
            g.setColour(findColour(textColourId));
            g.drawSingleLineText(shownText(text), frame + leftIndent,
                                 frame + top +
                                     juce::roundToInt(shownFont.getHeight() - shownFont.getDescent()));
        }
        else if (emptyText.isNotEmpty())
        {
            g.setColour(emptyTextColour);
            g.drawText(emptyText,
                       juce::Rectangle<int>(leftIndent, topIndent, getWidth() - 2 * frame - leftIndent,
                                            getHeight() - topIndent),
                       juce::Justification::topLeft, true);
        }
    }
    if (isEnabled())
    {
        g.setColour(findColour(outlineColourId));
        PageStyle::drawOutline(g, getLocalBounds());
    }
}

void ValueBox::mouseUp(const juce::MouseEvent& event)
{
    const bool wasTyping = isBeingEdited();
    juce::Label::mouseUp(event);
    if (wasTyping || selectAllWhenTyping)
        return;
    if (auto* ed = getCurrentTextEditor())
        ed->setCaretPosition(ed->getTextIndexAt(event.getEventRelativeTo(ed).getPosition()));
}

void ValueBox::colourChanged()
{
    setOpaque(findColour(backgroundColourId).isOpaque());
    juce::Label::colourChanged();
}

juce::TextEditor* ValueBox::createEditorComponent()
{
    auto* ed = new juce::TextEditor(getName(), passwordCharacter);
    const juce::Colour background = findColour(backgroundColourId);
    ed->setMultiLine(false);
    ed->setReturnKeyStartsNewLine(false);
    ed->setPopupMenuEnabled(false);
    ed->setScrollbarsShown(false);
    ed->setSelectAllWhenFocused(selectAllWhenTyping);
    ed->setIndents(leftIndent, topIndent);
    ed->setInputRestrictions(maxLength, allowedCharacters);
    ed->setTextToShowWhenEmpty(emptyText, emptyTextColour);
    if (readOnly)
    {
        ed->setReadOnly(true);
        ed->setCaretVisible(false);
    }
    ed->setColour(juce::TextEditor::textColourId, findColour(textColourId));
    ed->setColour(juce::TextEditor::backgroundColourId, background);
    ed->setColour(juce::TextEditor::outlineColourId, findColour(outlineColourId));
    ed->setColour(juce::TextEditor::highlightColourId, juce::Colour(palette::lightBlue));
    ed->setColour(juce::TextEditor::highlightedTextColourId, background);
    ed->setColour(juce::CaretComponent::caretColourId, juce::Colour(palette::buttonText));
    ed->setFont(getFont());
    ed->setTitle(getTitle());
    ed->setTooltip(getTooltip());
    if (styleTyping)
        styleTyping(*ed);
    return ed;
}

void ValueBox::editorShown(juce::TextEditor* ed)
{
    // The label selects everything it hands over.
    if (!selectAllWhenTyping)
        ed->setCaretPosition(0);
    juce::Label::editorShown(ed);
}

void ValueBox::editorAboutToBeHidden(juce::TextEditor* ed)
{
    // The editor is already off the label: the value it held back shows,
    // or what was typed becomes the value.
    if (ending == Ending::keepsTyping)
        value = ed->getText();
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
    if (ending == Ending::keepsTyping)
        value = typed;
    juce::Component::SafePointer<ValueBox> self(this);
    if (onReturn)
        onReturn(typed);
    if (self != nullptr)
        if (auto* stillTyping = getCurrentTextEditor())
            stillTyping->selectAll();
}

void ValueBox::textEditorEscapeKeyPressed(juce::TextEditor&)
{
    if (ending == Ending::keepsTyping)
        return;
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
