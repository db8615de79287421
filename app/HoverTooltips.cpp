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
    startTimer(restMs);
}

void HoverTooltips::mouseExit(const juce::MouseEvent&)
{
    // Leaving needs no window of its own; one there goes once the tip is away.
    if (window)
        startTimer(restMs);
}

void HoverTooltips::timerCallback()
{
    // A tip on show stays until the window itself takes it away.
    if (window && window->isVisible())
        return;
    stopTimer();
    window.reset();
}
