#pragma once

#include <juce_events/juce_events.h>

#include <functional>

namespace testing_support
{
/** Runs the message loop for about `ms` milliseconds. */
inline void pumpFor(int ms)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil(ms);
}

/** Runs the message loop until `done` returns true or `timeoutMs` passes.
    Returns whether `done` became true. */
inline bool pumpUntil(const std::function<bool()>& done, int timeoutMs = 2000)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    while (!done())
    {
        if (juce::Time::getMillisecondCounter() >= end)
            return done();
        juce::MessageManager::getInstance()->runDispatchLoopUntil(2);
    }
    return true;
}

/** Delivers every message already posted, without waiting for new ones. */
inline void dispatchPending()
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil(0);
}
} // namespace testing_support
