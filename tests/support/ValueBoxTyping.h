#pragma once

#include "pages/ValueBox.h"
#include "support/MessageLoop.h"
#include "support/MouseDriver.h"

namespace testing_support
{
/** Starts typing into `box` with everything selected, as a click does:
    through its window when it is on one, else as the label's click ends (a
    box off screen takes no pointer). A box already typed into has its text
    selected, as the user selects it to type anew. */
inline juce::TextEditor& startTyping(ValueBox& box)
{
    if (auto* editor = box.getCurrentTextEditor())
    {
        editor->selectAll();
        return *editor;
    }
    if (auto* peer = box.getPeer())
    {
        auto& window = peer->getComponent();
        MouseDriver mouse(window);
        const auto centre = window.getLocalPoint(&box, box.getLocalBounds().getCentre());
        mouse.press(centre);
        mouse.release();
    }
    if (!box.isBeingEdited())
        box.showEditor();
    return *box.getCurrentTextEditor();
}

/** Types `text` as keys into the box being typed into. */
inline void typeKeys(ValueBox& box, const juce::String& text)
{
    if (auto* editor = box.getCurrentTextEditor())
        for (auto c : text)
            editor->keyPressed(juce::KeyPress((int) c, juce::ModifierKeys(), c));
}

/** Presses `key` (Return, Escape) in the box being typed into and lets the box answer it. */
inline void pressKey(ValueBox& box, int key)
{
    if (auto* editor = box.getCurrentTextEditor())
        editor->keyPressed(juce::KeyPress(key));
    dispatchPending();
}

/** Clicks the box, types `text` over the selected value and presses Return. */
inline void typeAndReturn(ValueBox& box, const juce::String& text)
{
    startTyping(box);
    typeKeys(box, text);
    pressKey(box, juce::KeyPress::returnKey);
}

/** The focus leaves the box being typed into (the user clicks elsewhere). */
inline void leave(ValueBox& box)
{
    if (auto* editor = box.getCurrentTextEditor())
    {
        if (editor->hasKeyboardFocus(true))
            editor->giveAwayKeyboardFocus();
        else
            // A window without the focus: the editor is told as the focus would tell it.
            editor->focusLost(juce::Component::focusChangedByMouseClick);
    }
    dispatchPending();
}
} // namespace testing_support
