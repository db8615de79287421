#pragma once

#include "pages/ValueBox.h"
#include "support/MessageLoop.h"
#include "support/MouseDriver.h"

#include <gtest/gtest.h>

namespace testing_support
{
/** Puts `component` in a window of its own for as long as this lives: a box
    takes typing only on screen. */
class OnScreen
{
public:
    explicit OnScreen(juce::Component& c) : shown(c)
    {
        shown.addToDesktop(0);
        shown.setVisible(true);
        dispatchPending();
    }
    ~OnScreen() { shown.removeFromDesktop(); }

private:
    juce::Component& shown;
};

/** Starts typing into `box` with everything selected, as a click through its
    window does (the box must be on screen). A box already typed into has its
    text selected, as the user selects it to type anew. */
inline void startTyping(ValueBox& box)
{
    if (auto* editor = box.getCurrentTextEditor())
    {
        editor->selectAll();
        return;
    }
    auto* peer = box.getPeer();
    EXPECT_TRUE(peer != nullptr && box.isShowing()) << "a box takes typing only on screen";
    if (peer == nullptr)
        return;
    auto& window = peer->getComponent();
    MouseDriver mouse(window);
    const auto centre = window.getLocalPoint(&box, box.getLocalBounds().getCentre());
    // Now and then, in a run of many window tests at once, the first click
    // starts no typing: the user clicks again.
    for (int click = 0; click < 5 && !box.isBeingEdited(); ++click)
    {
        mouse.press(centre);
        mouse.release();
        // What the click set going (the box left before ends its typing)
        // runs before the user's first key.
        dispatchPending();
    }
    EXPECT_TRUE(box.isBeingEdited()) << "the click starts the typing";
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

/** The focus leaves the box being typed into, as a click elsewhere takes it.
    A window without the system's focus (another test's window may hold it)
    gives no focus to take: the typing then ends as the focus leaving ends it. */
inline void leave(ValueBox& box)
{
    if (auto* editor = box.getCurrentTextEditor(); editor != nullptr && editor->hasKeyboardFocus(true))
    {
        editor->giveAwayKeyboardFocus();
        dispatchPending();
    }
    if (box.isBeingEdited())
        box.hideEditor(true);
    dispatchPending();
}
} // namespace testing_support
