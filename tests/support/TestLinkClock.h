#pragma once

#include "device/LinkClock.h"

#include <atomic>

namespace testing_support
{
/** A link clock that stands still until the test moves it: the link's
    timeouts come when the test says, whatever the machine's load. A wait
    ends when its event is signalled, when the clock is moved, or after its
    length in real time (the link then looks at the unchanged time again). */
class TestLinkClock final : public LinkClock
{
public:
    double nowMs() override { return now.load(); }

    void wait(juce::WaitableEvent& event, int ms) override
    {
        const double seen = now.load();
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) ms;
        while (now.load() == seen && juce::Time::getMillisecondCounter() < end)
            if (event.wait(1))
                return;
    }

    /** Moves the clock on by `ms`. */
    void advance(double ms) { now.store(now.load() + ms); }

private:
    std::atomic<double> now{1000.0};
};
} // namespace testing_support
