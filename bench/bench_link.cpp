// The speaker link against the simulated speaker: how long going online takes
// when every answer needs 2 ms, and how a fast drag of one EQ gain collapses
// when every answer needs 20 ms.

#include "Figures.h"
#include "sim/SimHidBackend.h"
#include "tests/support/LinkRig.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

using link_rig::LinkRig;
using testing_support::pumpFor;
using testing_support::pumpUntil;

namespace
{
constexpr int kSyncRequests = 44; // 23 value requests, 20 preset names, 1 meter request
constexpr int kAnswerMs = 2;

/** Milliseconds from goOnline to the last of its answers (the meter request's,
    the first levels shown), or a negative value when it did not finish. */
double syncOnce()
{
    SimSpeaker::Settings settings;
    settings.latencyMs = kAnswerMs;
    SimHidBackend speaker(settings);
    LinkRig rig(speaker);
    if (!pumpUntil([&] { return rig.mainView.firstLevelsAtMs > 0; }, 5000) || rig.setupView.onlineAtMs <= 0)
        return -1;
    return rig.mainView.firstLevelsAtMs - rig.setupView.onlineAtMs;
}

struct Burst
{
    int sent = 0; // "/peq/01" messages with values the speaker received
    bool lastArrived = false;
    int mostWaiting = 0; // most "/peq/01" packets waiting, not yet handed over
    bool ok = false;
};

Burst burstOnce()
{
    Burst result;
    SimHidBackend speaker;
    LinkRig rig(speaker);
    if (!rig.waitUntilSynced())
        return result;
    pumpFor(50);
    speaker.setLatencyMs(20);
    speaker.withSpeaker([](SimSpeaker& s) { s.clearReceived(); });

    auto& band = *theRoot->peq.bands[0];
    float last = 0;
    const double start = juce::Time::getMillisecondCounterHiRes();
    for (int i = 0; i < 200; ++i)
    {
        // A drag from -10 dB up to +9.9 dB in 0.1 dB steps, one edit every 5 ms.
        last = -10.0f + 0.1f * (float) i;
        band.gain.setFloat(last);
        band.sendMessage(band.address);
        result.mostWaiting = std::max(result.mostWaiting, rig.link->waitingNotHandedOver(band.address));
        const double due = start + 5.0 * (i + 1);
        const double now = juce::Time::getMillisecondCounterHiRes();
        if (due > now)
            pumpFor((int) (due - now));
    }
    pumpUntil([&] { return rig.link->waitingAddresses().empty(); }, 2000);
    pumpFor(100);

    const auto received = speaker.withSpeaker([&](SimSpeaker& s) { return s.receivedWith(band.address); });
    float lastReceived = -100;
    for (const auto& m : received)
        if (m.args.size() == 4)
        {
            ++result.sent;
            lastReceived = std::get<float>(m.args[2]);
        }
    result.lastArrived =
        std::abs(lastReceived - band.gain.getFloat()) < 0.01f && std::abs(last - lastReceived) < 0.06f;
    result.ok = true;
    return result;
}
} // namespace

int main()
{
    juce::ScopedJuceInitialiser_GUI juce;
    bool pass = true;

    std::vector<double> times;
    for (int run = 0; run < 5; ++run)
    {
        const double t = syncOnce();
        if (t < 0)
        {
            std::printf("sync did not finish\n");
            return 1;
        }
        times.push_back(t);
    }
    std::sort(times.begin(), times.end());
    const double floorMs = kSyncRequests * kAnswerMs;
    const double median = times[times.size() / 2];
    const double ratio = median / floorMs;
    std::printf(
        "sync of %d requests, %d ms per answer: median %.1f ms (best %.1f, worst %.1f); floor %.0f ms, "
        "ratio %.2f (needs at most 2)\n",
        kSyncRequests, kAnswerMs, median, times.front(), times.back(), floorMs, ratio);
    recordFigure("sync_ratio_to_floor", ratio);
    pass = pass && ratio <= 2.0;

    const auto burst = burstOnce();
    std::printf(
        "burst of 200 gain edits in 1 s, 20 ms per answer: speaker received %d (floor: at most 1 s / 20 ms "
        "= 50), last edit arrived: %s, most waiting for the band: %d (needs at most 1)\n",
        burst.sent, burst.lastArrived ? "yes" : "no", burst.mostWaiting);
    recordFigure("burst_sent_of_200", burst.sent, 0);
    pass =
        pass && burst.ok && burst.lastArrived && burst.mostWaiting <= 1 && burst.sent > 0 && burst.sent <= 60;

    juce::DeletedAtShutdown::deleteAll();
    return pass ? 0 : 1;
}
