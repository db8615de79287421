#pragma once

#include "pages/ParamAttachment.h"
#include "pages/ValueBox.h"

#include <functional>

/** A value box joined to a parameter (see ParamAttachment). Return reads the
    typed text with the parameter's parseText (unreadable text stores
    nothing), puts the parameter's own text into the typing and selects it;
    losing the focus or Escape drops what was typed and shows the stored
    value. A box being typed into keeps the typing when the node changes. */
class TextBoxAttachment : public ParamAttachment
{
public:
    TextBoxAttachment(ValueBox& box, Cnode& node, Cparam& parameter, PageLink& link, ParamEdits& edits);
    ~TextBoxAttachment() override;

    /** The text the box shows for the parameter's own text (default: that text). */
    std::function<juce::String(const juce::String&)> shownText;

    /** Runs after a typed value was read, before it is sent: a page may keep
        it within what its knob offers. */
    std::function<void()> constrain;

    void show() override;

private:
    void returnPressed(const juce::String& typed);
    juce::String text();

    ValueBox& box;
};
