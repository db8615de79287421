#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdio>
#include <ctime>
#include <thread>

/** What the start-up and idle benchmarks ask of a window program, by its
    command line:
      --bench-startup        print "first-paint MS" (the system's millisecond
                             counter) at the first paint of the window, then quit
      --bench-idle SECONDS   after the first paint, wait a settling time, then
                             print "idle-cpu PERCENT" (the process's CPU time over
                             SECONDS of wall time, all threads) and quit
      --bench-at EPOCH_MS    with --bench-idle: start the SECONDS at this moment
                             of the wall clock (milliseconds since 1970) instead,
                             so that programs started side by side are sampled
                             over the same interval

    A transparent probe on top of the window's content notices the first paint
    without taking part in the drawing or the mouse. */
class BenchProbe : public juce::Component
{
public:
    static constexpr int settleMs = 3000;

    explicit BenchProbe(const juce::StringArray& args)
    {
        setInterceptsMouseClicks(false, false);
        startup = args.contains("--bench-startup");
        const int idleIndex = args.indexOf("--bench-idle");
        if (idleIndex >= 0)
            idleSeconds = juce::jmax(1, args[idleIndex + 1].getIntValue());
        const int atIndex = args.indexOf("--bench-at");
        if (atIndex >= 0)
            startAtMs = args[atIndex + 1].getLargeIntValue();
    }

    /** Sleeps until `epochMs` of the wall clock (at once if it has passed). */
    static void sleepUntil(juce::int64 epochMs)
    {
        const juce::int64 left = epochMs - juce::Time::currentTimeMillis();
        if (left > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(left));
    }

    ~BenchProbe() override
    {
        if (worker.joinable())
            worker.join();
    }

    /** Puts the probe over `content`. */
    void attachTo(juce::Component& content)
    {
        content.addAndMakeVisible(this);
        setBounds(content.getLocalBounds());
    }

    void paint(juce::Graphics&) override
    {
        if (painted)
            return;
        painted = true;
        if (startup)
        {
            std::printf("first-paint %.3f\n", juce::Time::getMillisecondCounterHiRes());
            std::fflush(stdout);
            juce::JUCEApplicationBase::quit();
        }
        else if (idleSeconds > 0)
        {
            // A plain thread rather than a timer: the probe must not add wake-ups of its own.
            worker = std::thread(
                [seconds = idleSeconds, at = startAtMs]
                {
                    if (at > 0)
                        sleepUntil(at);
                    else
                        std::this_thread::sleep_for(std::chrono::milliseconds(settleMs));
                    const double wallStart = juce::Time::getMillisecondCounterHiRes();
                    const std::clock_t cpuStart = std::clock();
                    std::this_thread::sleep_for(std::chrono::seconds(seconds));
                    const double cpuMs = 1000.0 * (double) (std::clock() - cpuStart) / CLOCKS_PER_SEC;
                    const double wallMs = juce::Time::getMillisecondCounterHiRes() - wallStart;
                    std::printf("idle-cpu %.3f\n", 100.0 * cpuMs / wallMs);
                    std::fflush(stdout);
                    juce::MessageManager::callAsync([] { juce::JUCEApplicationBase::quit(); });
                });
        }
    }

private:
    bool startup = false;
    int idleSeconds = 0;
    juce::int64 startAtMs = 0;
    bool painted = false;
    std::thread worker;
};
