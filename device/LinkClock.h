#pragma once

#include <juce_events/juce_events.h>

/** The time the link's thread goes by: a monotonic millisecond clock and a
    wait on it. The application uses the system's; tests hand the link a
    clock they move on themselves, so that timeouts do not depend on the
    machine's load. */
class LinkClock
{
public:
    virtual ~LinkClock() = default;

    /** Milliseconds since some fixed point; never goes back. Any thread. */
    virtual double nowMs() = 0;

    /** Waits until `event` is signalled or about `ms` have passed. It may
        return earlier; callers look at the time again. */
    virtual void wait(juce::WaitableEvent& event, int ms) = 0;

    /** The system's clock (Time::getMillisecondCounterHiRes). */
    static LinkClock& system();
};
