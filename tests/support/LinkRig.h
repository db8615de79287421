#pragma once

// The speaker link on a real tree, with fake dialogs and pages that answer as
// the application's would. Used by the link tests, the link benchmarks and the
// report fuzzer.

#include "device/LinkInterfaces.h"
#include "device/OscCom.h"
#include "device/SpeakerConnection.h"
#include "model/Croot.h"
#include "model/OutgoingPacket.h"
#include "tests/support/MessageLoop.h"
#include "tests/support/TestLinkClock.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace link_rig
{
/** Runs the message loop until `link` has nothing left to do: nothing waits
    in its ring, no answer is awaited, and what the device threads posted has
    been handled. The one way the rigs wait for the link. */
inline bool waitUntilLinkIdle(OscCom& link, int timeoutMs = 5000)
{
    const bool idle = testing_support::pumpUntil(
        [&] { return link.waitingAddresses().empty() && !link.isAwaitingReply(); }, timeoutMs);
    testing_support::dispatchPending();
    return idle;
}

/** Dialogs that record what they showed. The connect question is answered
    asynchronously (as a real box would be) with `connectAnswer`, unless
    `answerConnect` is false; alert boxes stay open until closeAlerts(). */
struct FakeDialogs : LinkDialogs
{
    void askConnect(const juce::String& speakerName, std::function<void(bool)> answer) override
    {
        shown.push_back("connect:" + LinkTexts::connectTitle(speakerName).toStdString());
        if (answerConnect)
            juce::MessageManager::callAsync([answer, a = connectAnswer] { answer(a); });
        else
            openQuestions.push_back(std::move(answer));
    }
    void showIncompatibleFirmware() override { shown.push_back(LinkTexts::firmwareTitle); }
    void showConnectionError() override { shown.push_back(LinkTexts::connectionErrorTitle); }
    void showSpeakerAlert(const juce::String& text, std::function<void()> closed) override
    {
        shown.push_back("alert:" + text.toStdString());
        openAlerts.push_back(std::move(closed));
    }

    /** Presses "Ok" on every open alert box. */
    void closeAlerts()
    {
        auto closing = std::move(openAlerts);
        openAlerts.clear();
        for (auto& closed : closing)
            closed();
    }

    int count(const std::string& entry) const { return (int) std::count(shown.begin(), shown.end(), entry); }

    bool answerConnect = true;
    bool connectAnswer = true;
    std::vector<std::string> shown;
    std::vector<std::function<void()>> openAlerts;
    std::vector<std::function<void(bool)>> openQuestions; ///< left open while answerConnect is false
};

struct FakeMainView : LinkMainView
{
    void showLevels(float a, float b, float c) override
    {
        if (levels.empty())
            firstLevelsAtMs = juce::Time::getMillisecondCounterHiRes();
        levels.push_back({a, b, c});
    }
    void showPeakLimit(bool c, bool l) override
    {
        clip = c;
        limit = l;
        ++peakLimitCalls;
    }
    void showQ24Levels(int bank, const float* eight) override
    {
        q24.push_back({bank, std::vector<float>(eight, eight + 8)});
    }
    void clearChannelLevels() override { ++channelLevelsCleared; }

    std::vector<std::vector<float>> levels;
    double firstLevelsAtMs = 0; ///< when the first levels arrived
    bool clip = false, limit = false;
    int peakLimitCalls = 0;
    int channelLevelsCleared = 0;
    std::vector<std::pair<int, std::vector<float>>> q24;
};

/** The setup page's presets and lock as the link sees them: recorded, and a
    recalled preset read again as the page does. */
struct FakeSetupView : LinkSetupView
{
    void showSlotName(int slot, const juce::String& name) override { slotNames[slot] = name.toStdString(); }
    void presetStored(int slot, const juce::String& name) override
    {
        stored.push_back({slot, name.toStdString()});
    }
    void presetRecalled(const juce::String& name) override
    {
        recalled.push_back(name.toStdString());
        if (link != nullptr && root != nullptr)
            root->forEachMessageNode([this](Cnode& node) { link->queueQuery(node); });
    }
    void showLockState(int code) override { lockCodes.push_back(code); }

    OscCom* link = nullptr;
    Croot* root = nullptr;
    std::string slotNames[20];
    std::vector<std::pair<int, std::string>> stored;
    std::vector<std::string> recalled;
    std::vector<int> lockCodes;
};

/** What the connection reported, as the setup page would show it. */
struct ConnectionRecorder : ConnectionControl::Listener
{
    void speakerAccepted(int modelIndex) override { accepted.push_back(modelIndex); }
    void connectionChanged() override
    {
        const auto state = connection->getState();
        if (state == ConnectionControl::State::online && onlineAtMs == 0)
            onlineAtMs = juce::Time::getMillisecondCounterHiRes();
        if (states.empty() || states.back() != state)
            states.push_back(state);
    }
    void connectionNotice(const juce::String& text) override { notices.push_back(text.toStdString()); }

    int count(ConnectionControl::State state) const
    {
        return (int) std::count(states.begin(), states.end(), state);
    }

    SpeakerConnection* connection = nullptr;
    std::vector<int> accepted;
    std::vector<ConnectionControl::State> states; ///< each change of state, in order
    std::vector<std::string> notices;
    double onlineAtMs = 0; ///< when the connection first went online
};

struct FakeConfigView : LinkConfigView
{
    void showAnalogGain(float gain) override { gains.push_back(gain); }
    std::vector<float> gains;
};

/** A tree, the fakes and the real connection over `backend`, wired as the
    application wires them (theRoot and the packet queue set, cleared again at
    the end). */
struct LinkRig
{
    /** The same with a link of class `Link`, an OscCom that a benchmark instruments. */
    template <typename Link>
    LinkRig(HidBackend& backend, std::in_place_type_t<Link>) : LinkRig(backend, optionsFor<Link>())
    {
    }

    /** The link goes by the rig's test clock unless `options` names a clock. */
    explicit LinkRig(HidBackend& backend, SpeakerConnection::Options options = {})
    {
        if (options.clock == nullptr)
            options.clock = &clock;
        root.buildAddresses();
        theRoot = &root;
        connection = std::make_unique<SpeakerConnection>(backend, root, dialogs, std::move(options));
        recorder.connection = connection.get();
        connection->addListener(&recorder);
        link = &connection->getLink();
        link->setMainView(&mainView);
        link->setSetupView(&setupView);
        link->setConfigView(&configView);
        setupView.link = link;
        setupView.root = &root;
        setPacketQueue(link);
    }

    ~LinkRig()
    {
        setPacketQueue(nullptr);
        if (connection != nullptr)
            connection->removeListener(&recorder);
        connection.reset();
        theRoot = nullptr;
        // Drop what the device threads posted to the link that is gone.
        testing_support::dispatchPending();
    }

    /** Options for a link on the system's clock (a benchmark's, which times the link). */
    static SpeakerConnection::Options onSystemClock()
    {
        SpeakerConnection::Options options;
        options.clock = &LinkClock::system();
        return options;
    }

    /** Waits until the link has nothing left to do: nothing waits in the
        ring, no answer is awaited, and what the device threads posted has
        been handled. */
    bool waitUntilLinkIdle(int timeoutMs = 5000) { return link_rig::waitUntilLinkIdle(*link, timeoutMs); }

    /** Moves the link's clock past the reply timeout: an unanswered packet goes again. */
    void timeOutReply() { clock.advance(OscCom::replyTimeoutMs + 1); }

    /** Runs the message loop until `done` with the link's clock keeping pace
        with real time, for faults whose answers come late in real time. The
        clock moves at most 5 ms a pass, so that a test stalled by the
        machine's load does not make the link's time jump past its timeouts. */
    bool advanceUntil(const std::function<bool()>& done, int timeoutMs = 5000)
    {
        double last = juce::Time::getMillisecondCounterHiRes();
        return testing_support::pumpUntil(
            [&]
            {
                const double now = juce::Time::getMillisecondCounterHiRes();
                clock.advance(std::min(now - last, 5.0));
                last = now;
                return done();
            },
            timeoutMs);
    }

    /** Waits until the link is online and every request of going online has
        been answered. */
    bool waitUntilSynced(int timeoutMs = 5000)
    {
        return testing_support::pumpUntil(
            [this] { return link->isOnline() && link->waitingAddresses().empty(); }, timeoutMs);
    }

    template <typename Link> static SpeakerConnection::Options optionsFor()
    {
        auto options = onSystemClock();
        options.makeLink = [](HidBackend& b, Croot& r, LinkEvents& e, LinkDialogs& d, LinkClock& c)
        { return std::unique_ptr<OscCom>(std::make_unique<Link>(b, r, e, d, c)); };
        return options;
    }

    testing_support::TestLinkClock clock;
    Croot root;
    FakeDialogs dialogs;
    FakeMainView mainView;
    FakeSetupView setupView;
    FakeConfigView configView;
    ConnectionRecorder recorder;
    std::unique_ptr<SpeakerConnection> connection;
    OscCom* link = nullptr;
};
} // namespace link_rig
