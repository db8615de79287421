/*
 * Stamps the time of each vertical blank and compares it with the clock on a timer. While the
 * stamp is fresh the timer ticks slowly; once it is stale the timer speeds up and flushes every
 * window's pending repaints.
 */
#include "app/RepaintFallback.h"

namespace
{
constexpr int lookMs = 100;
constexpr int paceMs = 16;
} // namespace

std::unique_ptr<RepaintFallback> RepaintFallback::whereNeeded(juce::Component& shown)
{
#if JUCE_LINUX || JUCE_BSD
    juce::ignoreUnused(shown);
    return nullptr;
#else
    return std::make_unique<RepaintFallback>(shown);
#endif
}

RepaintFallback::RepaintFallback(juce::Component& shown)
    : blanks(&shown, [this] { lastBlankMs = juce::Time::getMillisecondCounter(); }),
      lastBlankMs(juce::Time::getMillisecondCounter())
{
    startTimer(lookMs);
}

RepaintFallback::~RepaintFallback()
{
    stopTimer();
}

void RepaintFallback::timerCallback()
{
    // Fresh means under 200 ms old, two looks.
    const bool blanksCome = juce::Time::getMillisecondCounter() - lastBlankMs < (juce::uint32)(2 * lookMs);
    if (blanksCome)
    {
        // Restarted only on a change of pace.
        if (getTimerInterval() != lookMs)
            startTimer(lookMs);
        return;
    }
    if (getTimerInterval() != paceMs)
        startTimer(paceMs);
    for (int i = juce::ComponentPeer::getNumPeers(); --i >= 0;)
        if (auto* peer = juce::ComponentPeer::getPeer(i))
            peer->performAnyPendingRepaintsNow();
}
