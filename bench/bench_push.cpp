// korvane-preset push against simulated speakers answering after 2 ms: one
// push of a full preset measured against the same exchanges made bare through
// the same transport (push_ratio_to_floor), and a push to 20 speakers at once
// against one (push_20_ratio: the links run side by side).

#include "Figures.h"
#include "device/MyMessage.h"
#include "device/UsbConnection.h"
#include "sim/SimHidBackend.h"
#include "tools/preset/PresetSession.h"
#include "tools/preset/SpeakerRun.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace juce
{
bool dispatchNextMessageOnSystemQueue(bool returnIfNoPendingMessages);
} // namespace juce

namespace
{
constexpr int kAnswerMs = 2;
constexpr int kRuns = 7;
const juce::File fixture = juce::File(KORVANE_SOURCE_DIR).getChildFile("tests/fixtures/stage-left.vpr");

double nowMs()
{
    return juce::Time::getMillisecondCounterHiRes();
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

/** Runs the message loop as the tool's does, asleep until the next message,
    until `done` or `timeoutMs`. */
bool pumpUntil(const std::function<bool()>& done, int timeoutMs)
{
    struct Tick : juce::Timer
    {
        void timerCallback() override {}
    } tick;
    tick.startTimer(1);
    const double end = nowMs() + timeoutMs;
    while (!done())
    {
        if (nowMs() >= end)
            return done();
        juce::dispatchNextMessageOnSystemQueue(false);
    }
    return true;
}

SimSpeaker::Settings speakerSettings(int index)
{
    SimSpeaker::Settings settings;
    settings.latencyMs = kAnswerMs;
    settings.serialNumber = "KV" + std::to_string(index);
    return settings;
}

struct Push
{
    double ms = -1;
    /** What the first speaker received, in order ("/info" first). */
    std::vector<SimMessage> received;
};

/** One push of the fixture to `speakers` simulated speakers at once, timed
    from the jobs' start (the transport opening the speaker) to the last one done. */
Push pushOnce(int speakers)
{
    PresetSession preset;
    if (preset.document->loadWithoutDialogs(fixture).failed())
        return {};
    SpeakerRun run;
    std::vector<SimHidBackend*> sims;
    for (int i = 0; i < speakers; ++i)
    {
        auto sim = std::make_unique<SimHidBackend>(speakerSettings(i));
        sims.push_back(sim.get());
        run.add("sim " + juce::String(i), std::move(sim));
    }
    SpeakerJob::Plan plan;
    plan.goal = SpeakerJob::Goal::push;
    plan.preset = &preset.root;
    plan.presetModel = preset.host.pageModel;

    Push result;
    const double start = nowMs();
    run.start(plan);
    run.finish();
    const double end = nowMs();
    const auto done = run.present();
    if ((int) done.size() != speakers ||
        !std::all_of(done.begin(), done.end(), [](auto* j) { return j->succeeded(); }))
    {
        for (auto* job : run.chosen())
            std::printf("  %s: %s\n", job->describe().toRawUTF8(), job->failure().toRawUTF8());
        return {};
    }
    result.ms = end - start;
    result.received = sims[0]->withSpeaker(
        [](SimSpeaker& s)
        {
            std::vector<SimMessage> messages;
            for (const auto& r : s.received())
                messages.push_back(r.message);
            return messages;
        });
    return result;
}

/** The floor: the messages one push made, sent bare through the same
    transport to the same speaker, each as soon as the answer to the one
    before is on the message thread ("/online" and "/offline" have none). */
class BareExchanges final : public juce::MessageListener
{
public:
    static constexpr int tag = 0x13467925;

    explicit BareExchanges(const std::vector<SimMessage>& messages)
    {
        for (const auto& m : messages)
            if (m.address != "/info") // the transport says it on opening
                requests.push_back(m);
    }

    void handleMessage(const juce::Message& message) override
    {
        const auto* m = dynamic_cast<const MyMessage*>(&message);
        if (m == nullptr || m->tag != tag || connection == nullptr)
            return;
        const auto* text = static_cast<const char*>(m->data.getData());
        const std::string address(text, strnlen(text, m->data.getSize()));
        if (address == "/info" && next == 0)
            sendFrom(0);
        else if (next < requests.size() && address == requests[next].address)
            sendFrom(next + 1);
    }

    /** Sends request `i` and those after it that get no answer. */
    void sendFrom(size_t i)
    {
        for (next = i; next < requests.size(); ++next)
        {
            const auto bytes = requests[next].encode();
            while (!connection->tryQueueReport(bytes.data(), (int) bytes.size()))
                std::this_thread::yield();
            if (requests[next].address != "/online" && requests[next].address != "/offline")
                return;
        }
        doneAtMs = nowMs();
    }

    std::vector<SimMessage> requests;
    UsbConnection* connection = nullptr;
    size_t next = 0;
    double doneAtMs = 0;
};

double floorOnce(const std::vector<SimMessage>& messages)
{
    SimHidBackend speaker(speakerSettings(0));
    BareExchanges exchanges(messages);
    double result = -1;
    {
        const double start = nowMs();
        UsbConnection connection(exchanges, BareExchanges::tag, speaker);
        exchanges.connection = &connection;
        if (pumpUntil([&] { return exchanges.doneAtMs > 0; }, 10000))
            result = exchanges.doneAtMs - start;
        exchanges.connection = nullptr;
    }
    return result;
}
} // namespace

int main()
{
    juce::ScopedJuceInitialiser_GUI juce;

    // Interleaved, so that all see the same load on the machine.
    std::vector<double> ones, twenties, floors;
    size_t exchanges = 0;
    for (int run = 0; run < kRuns; ++run)
    {
        const auto one = pushOnce(1);
        const auto twenty = pushOnce(20);
        const double bare = one.ms > 0 ? floorOnce(one.received) : -1;
        if (one.ms < 0 || twenty.ms < 0 || bare < 0)
        {
            std::printf("a push did not finish (one %.1f, twenty %.1f, bare %.1f)\n", one.ms, twenty.ms,
                        bare);
            return 1;
        }
        exchanges = one.received.size();
        ones.push_back(one.ms);
        twenties.push_back(twenty.ms);
        floors.push_back(bare);
    }
    const double one = median(ones), twenty = median(twenties), floorMs = median(floors);
    std::printf("push of a full preset, %d ms per answer, median of %d runs (%zu messages to the speaker):\n",
                kAnswerMs, kRuns, exchanges);
    std::printf("  bare exchanges (the floor): %.1f ms\n", floorMs);
    std::printf("  one speaker:    %.1f ms, ratio %.2f to the floor (needs at most 1.3)\n", one,
                one / floorMs);
    std::printf("  20 at once:     %.1f ms, ratio %.2f to one speaker (needs at most 1.5)\n", twenty,
                twenty / one);
    recordFigure("push_ratio_to_floor", one / floorMs);
    recordFigure("push_20_ratio", twenty / one);
    return one / floorMs <= 1.3 && twenty / one <= 1.5 ? 0 : 1;
}
