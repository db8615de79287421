#pragma once

#include "pages/ParamAttachment.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** A one-line text box joined to a parameter (see ParamAttachment). Return
    reads the typed text with the parameter's parseText (unreadable text stores
    nothing), rewrites the box with the parameter's own text and selects it;
    losing the focus or Escape drops what was typed and shows the stored
    value. A box being typed into keeps the typing when the node changes. */
class TextBoxAttachment : public ParamAttachment, private juce::TextEditor::Listener
{
public:
    TextBoxAttachment(juce::TextEditor& box, Cnode& node, Cparam& parameter, PageLink& link,
                      ParamEdits& edits);
    ~TextBoxAttachment() override;

    /** How the box takes a text (default: setText without notification); a
        page may fit the font to the box here. */
    std::function<void(juce::TextEditor&, const juce::String&)> showText;

    /** Runs after a typed value was read, before it is sent: a page may keep
        it within what its knob offers. */
    std::function<void()> constrain;

    void show() override;

private:
    void textEditorReturnKeyPressed(juce::TextEditor&) override;
    void textEditorEscapeKeyPressed(juce::TextEditor&) override;
    void textEditorFocusLost(juce::TextEditor&) override;
    void present();

    juce::TextEditor& box;
};
