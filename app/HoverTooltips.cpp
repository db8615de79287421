#include "app/HoverTooltips.h"

HoverTooltips::HoverTooltips(juce::Component& hostComponent, int delayMs)
    : host(hostComponent), delay(delayMs)
{
    host.addMouseListener(this, true);
}

HoverTooltips::~HoverTooltips()
{
    stopTimer();
    host.removeMouseListener(this);
}

void HoverTooltips::moved()
{
    if (!window)
        window.emplace(&host, delay);
    noteMove();
}

void HoverTooltips::mouseDown(const juce::MouseEvent&)
{
    // A press takes a tip away and none shows until the button is up, so a
    // drag goes without the window and its per-event cost.
    stopTimer();
    window.reset();
}

void HoverTooltips::mouseExit(const juce::MouseEvent&)
{
    // Leaving needs no window of its own; one there goes once the tip is away.
    if (window)
        noteMove();
}

void HoverTooltips::noteMove()
{
    // The time only: starting the timer again at every event of a drag would
    // wake the timer thread at every event.
    lastMoveMs = juce::Time::getMillisecondCounter();
    if (!isTimerRunning())
        startTimer(restMs);
}

void HoverTooltips::timerCallback()
{
    // A tip on show stays until the window itself takes it away.
    if (window && window->isVisible())
    {
        startTimer(restMs);
        return;
    }
    const auto restedMs = (int) (juce::Time::getMillisecondCounter() - lastMoveMs);
    if (restedMs < restMs)
    {
        startTimer(restMs - restedMs);
        return;
    }
    stopTimer();
    window.reset();
}
