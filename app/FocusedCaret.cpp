#include "app/FocusedCaret.h"

namespace
{
constexpr int blinkMs = 380;
} // namespace

FocusedCaret::FocusedCaret(juce::Component* keyFocusOwner)
    : juce::CaretComponent(keyFocusOwner), owner(keyFocusOwner)
{
    blinker.onTick = [this] { blink(); };
}

FocusedCaret::~FocusedCaret()
{
    blinker.stopTimer();
}

void FocusedCaret::setCaretPosition(const juce::Rectangle<int>& characterArea)
{
    // The framework's caret without its own timer, which would run on in every box.
    if (ownerFocused())
        blinker.startTimer(blinkMs);
    else
        blinker.stopTimer();
    setVisible(shownNow());
    setBounds(characterArea.withWidth(2));
}

bool FocusedCaret::ownerFocused() const
{
    return owner == nullptr || owner->hasKeyboardFocus(false);
}

bool FocusedCaret::shownNow() const
{
    return ownerFocused() && (owner == nullptr || !owner->isCurrentlyBlockedByAnotherModalComponent());
}

void FocusedCaret::blink()
{
    // A box that lost the focus without saying so stops here. One behind a
    // modal box keeps the focus, and blinks on once the box has gone.
    if (!ownerFocused())
    {
        blinker.stopTimer();
        setVisible(false);
        return;
    }
    setVisible(shownNow() && !isVisible());
}
