#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The text caret of every text box: it looks and blinks as the framework's
    does (every 380 ms while its box has the keyboard focus), but it keeps no
    timer running while its box is unfocused. The framework's caret blinks on
    in every box for good once it has been placed, so that each of the pages'
    many boxes would wake the editor a few times a second while it idles. */
class FocusedCaret : public juce::CaretComponent
{
public:
    /** A caret for the text of `keyFocusOwner` (null: always shown). */
    explicit FocusedCaret(juce::Component* keyFocusOwner);
    ~FocusedCaret() override;

    /** Moves the caret; shows it and starts the blinking while its box has
        the focus, hides it and stops otherwise. Its box calls this on every
        focus change, and whenever the caret moves. */
    void setCaretPosition(const juce::Rectangle<int>& characterArea) override;

    /** True while the blinking runs. */
    bool isBlinking() const { return blinker.isTimerRunning(); }

private:
    struct Blinker : juce::Timer
    {
        std::function<void()> onTick;
        void timerCallback() override { onTick(); }
    };

    bool ownerFocused() const;
    bool shownNow() const;
    void blink();

    juce::Component* const owner;
    Blinker blinker;

    JUCE_DECLARE_NON_COPYABLE(FocusedCaret)
};
