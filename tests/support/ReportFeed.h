#pragma once

// One received report at a time into a link that is online with a real tree:
// through the transport's acceptance rule, the validation and the dispatch.
// Shared by the report fuzzer and the test that replays its corpus.

#include "sim/SimHidBackend.h"
#include "tests/support/LinkRig.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cstdint>

namespace report_feed
{
/** A link brought online with the simulated speaker, which then falls silent,
    so that only the fed reports reach the link. Nothing else arrives while
    reports are fed (the message loop is not run), so a run is repeatable. */
class FeedRig
{
public:
    FeedRig()
    {
        rig.waitUntilSynced();
        rig.dialogs.answerConnect = false; // a fed "/info" must not restart the link
        speaker.setSilent(true);
        rig.waitUntilLinkIdle();
        previousLogger = juce::Logger::getCurrentLogger();
        juce::Logger::setCurrentLogger(&quiet);
    }

    ~FeedRig() { juce::Logger::setCurrentLogger(previousLogger); }

    bool isOnline() const { return rig.link->isOnline(); }

    /** Feeds `size` bytes (at most 64; more are ignored) as one report image,
        zero-filled behind. Returns whether the transport would have accepted it. */
    bool feed(const uint8_t* data, size_t size)
    {
        if (size > 64)
            return false;
        HidReport report{};
        std::copy(data, data + size, report.begin());
        const bool accepted = rig.link->receiveReport(report.data(), report.size());
        // What the fakes keep would grow without end over a long run.
        rig.dialogs.closeAlerts();
        rig.dialogs.shown.clear();
        rig.mainView.levels.clear();
        rig.mainView.q24.clear();
        rig.configView.gains.clear();
        rig.setupView.stored.clear();
        rig.setupView.recalled.clear();
        rig.setupView.lockCodes.clear();
        return accepted;
    }

private:
    struct QuietLogger : juce::Logger
    {
        void logMessage(const juce::String&) override {}
    };

    SimHidBackend speaker;
    link_rig::LinkRig rig{speaker};
    QuietLogger quiet;
    juce::Logger* previousLogger = nullptr;
};
} // namespace report_feed
