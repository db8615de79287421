#include "tools/preset/SpeakerRun.h"

#include "device/HidBackendFactory.h"

#include <juce_events/juce_events.h>

namespace juce
{
// One step of the application's own message loop (MessageManager::runDispatchLoop):
// dispatch what is pending, else sleep until something arrives.
bool dispatchNextMessageOnSystemQueue(bool returnIfNoPendingMessages);
} // namespace juce

SpeakerRun::~SpeakerRun()
{
    jobs.clear();
}

bool SpeakerRun::open(const juce::StringArray& devices, std::ostream& err)
{
    for (const auto& device : devices)
    {
        auto backend = createHidBackend(device);
        if (backend == nullptr)
        {
            err << "korvane-preset: not a device: " << device << '\n';
            return false;
        }
        add(device, std::move(backend));
    }
    return true;
}

void SpeakerRun::add(const juce::String& device, std::unique_ptr<HidBackend> backend)
{
    backends.emplace_back(device, std::move(backend));
}

void SpeakerRun::start(const SpeakerJob::Plan& plan)
{
    for (auto& [device, backend] : backends)
        for (const auto& info : backend->enumerate())
            jobs.push_back(std::make_unique<SpeakerJob>(*backend, info, device, plan));
}

void SpeakerRun::finish()
{
    // Wakes the loop to move the jobs on when no answer comes (a speaker
    // that says nothing, the time a stage may take).
    struct Tick final : juce::Timer
    {
        void timerCallback() override {}
    } tick;
    tick.startTimer(1);
    for (;;)
    {
        bool finished = true;
        const double now = juce::Time::getMillisecondCounterHiRes();
        for (auto& job : jobs)
        {
            job->step(now);
            finished = finished && job->isFinished();
        }
        if (finished)
            return;
        juce::dispatchNextMessageOnSystemQueue(false);
    }
}

std::vector<SpeakerJob*> SpeakerRun::chosen() const
{
    std::vector<SpeakerJob*> them;
    for (auto& job : jobs)
        if (!job->skipped())
            them.push_back(job.get());
    return them;
}

std::vector<SpeakerJob*> SpeakerRun::present() const
{
    std::vector<SpeakerJob*> them;
    for (auto* job : chosen())
        if (job->serial().isNotEmpty())
            them.push_back(job);
    return them;
}
