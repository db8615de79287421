#pragma once

#include <juce_events/juce_events.h>

#include <functional>
#include <memory>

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

/** Delivers every message already posted and those they post in turn,
    without waiting for new ones. One turn of the dispatch loop is one system
    message: on Linux that is all of JUCE's queued messages and what they
    post, on Windows a paint or a timer alone, or one batch of JUCE's
    messages without what they post. Markers posted behind what is queued,
    one generation of follow-ups after another, deliver the same on both. */
inline void dispatchPending()
{
    constexpr int generations = 10;
    for (int i = 0; i < generations; ++i)
    {
        auto delivered = std::make_shared<bool>(false);
        juce::MessageManager::callAsync([delivered] { *delivered = true; });
        const auto end = juce::Time::getMillisecondCounter() + 5000u;
        while (!*delivered && juce::Time::getMillisecondCounter() < end)
            juce::MessageManager::getInstance()->runDispatchLoopUntil(0);
    }
}
} // namespace testing_support
