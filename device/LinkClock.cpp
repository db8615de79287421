/*
 * Supplies the process-wide LinkClock, backed by JUCE's high-resolution counter and event wait.
 */
#include "device/LinkClock.h"

namespace
{
class SystemClock final : public LinkClock
{
public:
    double nowMs() override { return juce::Time::getMillisecondCounterHiRes(); }
    void wait(juce::WaitableEvent& event, int ms) override { event.wait(ms); }
};
} // namespace

LinkClock& LinkClock::system()
{
    // Built on the first call, once even if threads race.
    static SystemClock clock;
    return clock;
}
