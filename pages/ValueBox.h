#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <unordered_map>

/** The pages' one-line value box (a delay, a frequency, a Q). It shows its
    value as a label drawn as a text box (the palette's colours, an 8-pixel
    indent, an outline while enabled) and puts a text editor over itself only
    while the user types: a value that arrives then costs a label's text, not
    an editor's layout.

    A click or Tab starts the typing with everything selected. Return hands
    the typed text to onReturn and goes on typing with everything selected;
    Escape puts the value back into the typing; the focus going elsewhere
    ends the typing and shows the value (a window that loses the system's
    focus keeps it). A disabled box takes no typing.

    A box may instead keep what was typed (Ending::keepsTyping): Return and
    the end of the typing make the typed text the value, and Escape leaves
    the typing as it is. */
class ValueBox : public juce::Label
{
public:
    explicit ValueBox(const juce::String& boxName = {});

    /** What a value does to the typing, when the user types into the box. */
    enum class Typing
    {
        stays,   ///< the typing stays; the value shows when it ends
        replaced ///< the value takes the typing's place
    };

    /** What ending the typing does with the typed text. */
    enum class Ending
    {
        dropsTyping, ///< the value shows again
        keepsTyping  ///< the typed text becomes the value
    };
    void setEnding(Ending newEnding) { ending = newEnding; }

    /** Shows `text` as the box's value, without notification. */
    void setValue(const juce::String& text, Typing typing = Typing::stays);

    /** The value last given to setValue (not what is being typed). */
    const juce::String& getValue() const { return value; }

    /** The font of the value and the typing; with `shrinkToFit`, a value too
        wide for the box is shown in a smaller one. */
    void setValueFont(const juce::Font& font, bool shrinkToFit = false);

    /** The gap left of the text and above it (8 and 0 unless set). */
    void setIndents(int left, int top);
    /** Shows each character as `character` (0: as itself), typed or not. */
    void setPasswordCharacter(juce::juce_wchar character);
    /** At most `maxLength` characters typed (0: any number), only those in
        `allowed` (empty: any). */
    void setInputRestrictions(int maxLength, const juce::String& allowed = {});
    /** With false, starting the typing selects nothing, and a click puts the
        caret where it points. */
    void setSelectAllWhenTyping(bool selectAll) { selectAllWhenTyping = selectAll; }
    /** With true, the typing only selects and copies: the text stays as it is. */
    void setReadOnly(bool shouldBeReadOnly);
    /** Shown in `colour` while the box holds no text. */
    void setTextToShowWhenEmpty(const juce::String& text, juce::Colour colour);

    /** Runs with the typed text when the user presses Return. */
    std::function<void(const juce::String& typed)> onReturn;
    /** Runs on the text editor that each typing uses, once it is set up as
        the box's own: for a box whose typing looks otherwise. */
    std::function<void(juce::TextEditor&)> styleTyping;

    void paint(juce::Graphics&) override;
    /** Tells assistive technology the box's title and the text it shows, so
        that a password box gives away no more than its stars. */
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;
    void mouseUp(const juce::MouseEvent&) override;

private:
    juce::TextEditor* createEditorComponent() override;
    void editorShown(juce::TextEditor*) override;
    void editorAboutToBeHidden(juce::TextEditor*) override;
    bool canModalEventBeSentToComponent(const juce::Component*) override;
    void colourChanged() override;

    // The label's own answers to its editor would end the typing at Return,
    // and at any change while the window is not focused.
    void textEditorTextChanged(juce::TextEditor&) override;
    void textEditorReturnKeyPressed(juce::TextEditor&) override;
    void textEditorEscapeKeyPressed(juce::TextEditor&) override;
    void textEditorFocusLost(juce::TextEditor&) override;

    /** Fits the font to `text` (with shrinkToFit) and gives it to the editor too. */
    void fitFont(const juce::String& text);
    void putIntoEditor(const juce::String& text);
    /** The width of `text` in the base font, measured once. */
    float widthOf(const juce::String& text);

    /** The text as the box shows it: password characters for a password. */
    juce::String shownText(const juce::String& text) const;

    juce::String value;
    juce::Font baseFont;
    std::unordered_map<juce::String, float> widths; ///< of texts in baseFont
    bool shrinkToFit = false;
    Ending ending = Ending::dropsTyping;
    int leftIndent = 8, topIndent = 0;
    juce::juce_wchar passwordCharacter = 0;
    int maxLength = 0;
    juce::String allowedCharacters;
    bool selectAllWhenTyping = true;
    bool readOnly = false;
    juce::String emptyText;
    juce::Colour emptyTextColour;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ValueBox)
};
