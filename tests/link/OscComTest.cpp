#include "sim/SimHidBackend.h"
#include "tests/support/LinkRig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

using link_rig::LinkRig;
using State = ConnectionControl::State;
using testing_support::pumpUntil;

namespace
{
/** Captures the packet a node builds, to compare the tree with the speaker. */
struct CaptureQueue : PacketQueue
{
    void queueMessage(std::unique_ptr<OutgoingPacket> packet) override { last = std::move(packet); }
    std::unique_ptr<OutgoingPacket> last;
};

bool argsMatch(const SimArg& a, const SimArg& b)
{
    if (a.index() != b.index())
        return false;
    if (const auto* fa = std::get_if<float>(&a))
    {
        const float fb = std::get<float>(b);
        return std::abs(*fa - fb) <= 0.01f + 1e-3f * std::abs(fb);
    }
    return a == b;
}

/** A backend whose devices' writes can be held up, as a transport stuck in
    a slow write is: the USB thread waits in writeReport until release(). */
class HeldWrites final : public HidBackend
{
public:
    explicit HeldWrites(HidBackend& wrapped) : inner(wrapped) {}

    std::vector<HidInterfaceInfo> enumerate() override { return inner.enumerate(); }
    std::unique_ptr<HidDevice> open(const HidInterfaceInfo& info) override
    {
        auto device = inner.open(info);
        return device == nullptr ? nullptr : std::make_unique<Device>(*this, std::move(device));
    }

    void hold()
    {
        const std::lock_guard<std::mutex> g(lock);
        holding = true;
    }
    void release()
    {
        {
            const std::lock_guard<std::mutex> g(lock);
            holding = false;
        }
        changed.notify_all();
    }
    /** Waits until a write is being held. */
    bool waitForHeldWrite(int timeoutMs = 1000)
    {
        std::unique_lock<std::mutex> g(lock);
        return changed.wait_for(g, std::chrono::milliseconds(timeoutMs), [this] { return held > 0; });
    }

private:
    class Device final : public ForwardingHidDevice
    {
    public:
        Device(HeldWrites& writes, std::unique_ptr<HidDevice> device)
            : ForwardingHidDevice(std::move(device)), owner(writes)
        {
        }
        bool writeReport(const HidReport& report, int timeoutMs) override
        {
            {
                std::unique_lock<std::mutex> g(owner.lock);
                ++owner.held;
                owner.changed.notify_all();
                owner.changed.wait(g, [this] { return !owner.holding; });
                --owner.held;
            }
            return inner->writeReport(report, timeoutMs);
        }

    private:
        HeldWrites& owner;
    };

    HidBackend& inner;
    std::mutex lock;
    std::condition_variable changed;
    bool holding = false;
    int held = 0;
};

/** A test's link rebuilt over `held` for as long as this lives; at its end
    the held writes are let go and the link goes, before `held` does. */
class LinkOverHeldWrites
{
public:
    LinkOverHeldWrites(std::unique_ptr<LinkRig>& rigToUse, HeldWrites& heldToUse)
        : rig(rigToUse), held(heldToUse)
    {
        rig.reset();
        rig = std::make_unique<LinkRig>(held);
    }
    ~LinkOverHeldWrites()
    {
        held.release();
        rig.reset();
    }

private:
    std::unique_ptr<LinkRig>& rig;
    HeldWrites& held;
};

class OscComTest : public ::testing::Test
{
protected:
    void SetUp() override { rig = std::make_unique<LinkRig>(sim); }
    void TearDown() override { rig.reset(); }

    OscCom& link() { return *rig->link; }

    void connect() { ASSERT_TRUE(rig->waitUntilSynced()) << "the link did not get through going online"; }

    std::vector<SimMessage> received(const std::string& address)
    {
        return sim.withSpeaker([&](SimSpeaker& s) { return s.receivedWith(address); });
    }
    std::vector<SimSpeaker::Received> receivedAll()
    {
        return sim.withSpeaker([](SimSpeaker& s) { return s.received(); });
    }
    void clearReceived()
    {
        sim.withSpeaker([](SimSpeaker& s) { s.clearReceived(); });
    }

    /** Values of the "/delay" messages with arguments the speaker received. */
    std::vector<float> receivedDelays()
    {
        std::vector<float> values;
        for (const auto& m : received("/delay"))
            if (!m.args.empty())
                values.push_back(std::get<float>(m.args[0]));
        return values;
    }

    void editDelay(float ms)
    {
        auto& delay = theRoot->delay;
        delay.del.setFloat(ms);
        delay.sendMessage(delay.address);
    }

    float speakerDelay()
    {
        return std::get<float>(sim.withSpeaker([](SimSpeaker& s) { return *s.value("/delay"); }).args[0]);
    }

    SimMessage treeMessage(Cnode& node)
    {
        CaptureQueue capture;
        setPacketQueue(&capture);
        node.sendMessage(node.address);
        setPacketQueue(rig->link);
        return *SimMessage::decode(reinterpret_cast<const uint8_t*>(capture.last->data()),
                                   capture.last->size());
    }

    /** Every message node of the tree holds what the speaker holds. */
    void expectTreeMirrorsSpeaker()
    {
        theRoot->forEachMessageNode(
            [this](Cnode& node)
            {
                auto ours = treeMessage(node);
                // The sent "/input" carries a fixed marker where the source is.
                if (&node == &theRoot->input)
                    ours.args[0] = int32_t(theRoot->input.source.getValue());
                const auto theirs = sim.withSpeaker([&](SimSpeaker& s) { return s.value(node.address); });
                ASSERT_TRUE(theirs.has_value()) << node.address;
                bool same = ours.args.size() == theirs->args.size();
                for (size_t i = 0; same && i < ours.args.size(); ++i)
                    same = argsMatch(ours.args[i], theirs->args[i]);
                EXPECT_TRUE(same) << "tree " << ours.toText() << " speaker " << theirs->toText();
            });
    }

    /** Edits the delay while the speaker drops its answer, so a "/delay"
        answer is awaited; true once the speaker has received the edit. */
    bool sendDelayWithItsAnswerDropped()
    {
        if (!rig->waitUntilLinkIdle())
            return false;
        clearReceived();
        sim.dropNextAnswers(1);
        editDelay(5.0f);
        return sim.waitUntil([](const SimSpeaker& s) { return !s.receivedWith("/delay").empty(); }, 1000);
    }

    /** Keeps the message thread busy, as a slow paint would, until `done` or
        until the link's clock has moved `ms` on with real time (at most 5 ms a
        step, so that a stall of this thread does not jump past a timeout).
        Nothing posted to this thread is handled meanwhile. */
    bool keepBusy(
        double ms, const std::function<bool()>& done = [] { return false; })
    {
        double moved = 0, last = juce::Time::getMillisecondCounterHiRes();
        while (!done())
        {
            if (moved >= ms)
                return false;
            juce::Thread::sleep(1);
            const double now = juce::Time::getMillisecondCounterHiRes();
            const double step = std::min({now - last, 5.0, ms - moved});
            rig->clock.advance(step);
            moved += step;
            last = now;
        }
        return true;
    }

    /** Edits the delay with the message thread busy and waits, still busy,
        until the speaker's answer waits for it. */
    bool editAndHoldTheAnswer(float ms)
    {
        editDelay(ms);
        const auto& usb = link().getConnection();
        const auto end = juce::Time::getMillisecondCounter() + 5000u;
        while (usb.reportsWaiting() == 0 && juce::Time::getMillisecondCounter() < end)
            juce::Thread::sleep(1);
        return usb.reportsWaiting() > 0;
    }

    /** Waits until the link has nothing left to do. */
    void idle() { ASSERT_TRUE(rig->waitUntilLinkIdle()) << "the link did not get through its queue"; }

    /** Waits until everything the speaker sent so far has been handled: a
        report sent behind it (a "/gain", which an online link shows) has
        come through. */
    void reportsHandled()
    {
        const auto before = rig->configView.gains.size();
        sim.sendUnsolicited(SimMessage("/gain", {-1.0f}));
        ASSERT_TRUE(pumpUntil([&] { return rig->configView.gains.size() > before; }));
    }

    SimHidBackend sim;
    std::unique_ptr<LinkRig> rig;
};

/** The values the speaker received, repeats of one hand-over collapsed, must be
    the edits in order (none lost at the end, none applied after a newer one). */
void expectEditsInOrder(const std::vector<float>& received, const std::vector<float>& edits)
{
    ASSERT_FALSE(received.empty());
    EXPECT_FLOAT_EQ(received.back(), edits.back()) << "the last edit did not reach the speaker";
    size_t e = 0;
    for (size_t i = 0; i < received.size(); ++i)
    {
        if (i > 0 && received[i] == received[i - 1])
            continue;
        while (e < edits.size() && edits[e] != received[i])
            ++e;
        ASSERT_LT(e, edits.size()) << "received " << received[i] << " out of order";
    }
}
} // namespace

TEST_F(OscComTest, GoingOnlineRequestsEverythingInOrderOneAtATime)
{
    const int latency = 4;
    sim.setLatencyMs(latency);
    connect();
    EXPECT_EQ(rig->dialogs.shown, (std::vector<std::string>{"connect:KX12 Speaker connected!"}));
    EXPECT_EQ(rig->connection->getDetectedModel(), 2);

    const auto all = receivedAll();
    std::vector<std::string> expected{"/info", "/online"};
    for (const auto& address : sim.withSpeaker([](SimSpeaker& s) { return s.nodeAddresses(); }))
        expected.push_back(address);
    ASSERT_EQ(expected.size(), 25u);
    for (int slot = 1; slot <= 20; ++slot)
        expected.push_back("/preset/name " + std::to_string(slot) + " 0 \"DUMMY\"");
    expected.push_back("/meter 10");

    ASSERT_GE(all.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
    {
        const auto& m = all[i].message;
        EXPECT_EQ(i < 25 ? m.address : m.toText(), expected[i]) << i;
        if (i < 25)
        {
            EXPECT_TRUE(m.args.empty()) << m.toText();
        }
    }
    // One in flight: each request leaves only after the answer to the one before.
    for (size_t i = 3; i < expected.size(); ++i)
        EXPECT_GE(all[i].timeMs - all[i - 1].timeMs, latency) << all[i].message.toText();

    expectTreeMirrorsSpeaker();
    EXPECT_EQ(rig->setupView.slotNames[0], "INIT_DATA");
}

TEST_F(OscComTest, EditsDuringAFlightWaitBehindItAndCollapse)
{
    connect();
    sim.setLatencyMs(40);
    clearReceived();

    editDelay(10.0f);
    ASSERT_TRUE(sim.waitUntil([](const SimSpeaker& s) { return !s.receivedWith("/delay").empty(); }, 1000));
    for (float ms : {20.0f, 30.0f, 40.0f})
        editDelay(ms);
    // The first is in flight; of the later ones only the newest waits.
    EXPECT_EQ(link().waitingNotHandedOver("/delay"), 1);
    EXPECT_EQ(link().waitingAddresses(), (std::vector<juce::String>{"/delay", "/delay"}));

    idle();
    EXPECT_EQ(receivedDelays(), (std::vector<float>{10.0f, 40.0f}));
    EXPECT_FLOAT_EQ(speakerDelay(), 40.0f);
    EXPECT_FLOAT_EQ(theRoot->delay.del.getFloat(), 40.0f);
}

TEST_F(OscComTest, AnAnswerOvertakenByANewerEditLeavesTheTreeAsEdited)
{
    connect();
    sim.setLatencyMs(40);
    struct Recorder : juce::ChangeListener
    {
        void changeListenerCallback(juce::ChangeBroadcaster*) override
        {
            seen.push_back(theRoot->delay.del.getFloat());
        }
        std::vector<float> seen;
    } recorder;
    theRoot->delay.addChangeListener(&recorder);

    clearReceived();
    editDelay(10.0f);
    ASSERT_TRUE(sim.waitUntil([](const SimSpeaker& s) { return !s.receivedWith("/delay").empty(); }, 1000));
    editDelay(40.0f);
    idle();
    theRoot->delay.removeChangeListener(&recorder);
    // The answer to 10 ms came while 40 ms waited: only the answer to 40 ms is stored.
    EXPECT_EQ(recorder.seen, std::vector<float>{40.0f});
    EXPECT_EQ(receivedDelays(), (std::vector<float>{10.0f, 40.0f}));
    EXPECT_FLOAT_EQ(theRoot->delay.del.getFloat(), 40.0f);
}

TEST_F(OscComTest, FourUnansweredHandOversLoseTheLinkOnce)
{
    connect();
    sim.setSilent(true);
    clearReceived();
    editDelay(12.5f);

    // Each reply time that passes without an answer hands the edit over again.
    for (size_t handOvers = 1; handOvers <= 4; ++handOvers)
    {
        ASSERT_TRUE(pumpUntil([&] { return received("/delay").size() == handOvers; })) << handOvers;
        rig->timeOutReply();
    }
    ASSERT_TRUE(pumpUntil([this] { return rig->dialogs.count("USB connection error!") > 0; }));
    // Much later, and after the parked transport has looked at the speaker again, still once.
    rig->clock.advance(10 * OscCom::replyTimeoutMs);
    const int opens = sim.opens();
    ASSERT_TRUE(pumpUntil([&] { return sim.opens() >= opens + 2; }, 3000));
    testing_support::dispatchPending();
    EXPECT_EQ(rig->dialogs.count("USB connection error!"), 1);
    EXPECT_EQ(rig->recorder.count(State::parked), 1);
    EXPECT_EQ(rig->connection->getState(), State::parked);
    EXPECT_EQ(received("/delay").size(), 4u);
    EXPECT_FALSE(link().isOnline());
    EXPECT_EQ(link().getLinkState(), 0);
    EXPECT_TRUE(link().waitingAddresses().empty());
    // Parked: the speaker is not asked again until the user says so.
    EXPECT_FALSE(link().getConnection().isDeviceOpen());
    EXPECT_FALSE(link().getConnection().isReconnectRequested());
    EXPECT_TRUE(received("/info").empty());
    ASSERT_FALSE(rig->mainView.levels.empty());
    EXPECT_EQ(rig->mainView.levels.back(), (std::vector<float>{0, 0, 0}));
}

// Answers are matched on the message thread. One that came in time and waits
// there behind a slow paint or a loaded machine keeps the link, and the edit
// is not sent again; a message thread stuck for good still has it sent again
// within a bounded time (and, four of those later, the link lost).
TEST_F(OscComTest, AnAnswerInTimeKeepsTheLinkWhileTheMessageThreadIsBusy)
{
    connect();
    idle();
    clearReceived();
    const std::vector<float> edits{11.0f, 22.0f, 33.0f};
    std::vector<float> sent;
    for (float ms : edits)
    {
        ASSERT_TRUE(editAndHoldTheAnswer(ms)) << "no answer to " << ms;
        keepBusy(600);
        idle();
        sent.push_back(ms);
        ASSERT_EQ(receivedDelays(), sent) << "sent again while its answer waited";
        ASSERT_TRUE(link().isOnline());
    }
    EXPECT_EQ(rig->dialogs.count("USB connection error!"), 0);

    ASSERT_TRUE(editAndHoldTheAnswer(44.0f));
    EXPECT_TRUE(keepBusy(OscCom::heldReplyLimitMs + 100, [this] { return received("/delay").size() > 4; }))
        << "a stuck message thread kept the edit in flight";
    EXPECT_FALSE(keepBusy(OscCom::heldReplyLimitMs - 100, [this] { return received("/delay").size() > 5; }))
        << "handed over again before the limit";
    idle();
    EXPECT_TRUE(link().isOnline());
    EXPECT_FLOAT_EQ(speakerDelay(), 44.0f);
}

TEST_F(OscComTest, AnswersThatDoNotFitAreNotAcknowledged)
{
    struct Case
    {
        const char* what;
        SimMessage injected; // arrives while "/delay" 5.0 waits for its answer
        bool acknowledges;
    };
    const std::vector<Case> cases{
        {"the right answer", SimMessage("/delay", {5.0f, int32_t(0)}), true},
        {"wrong argument type", SimMessage("/delay", {int32_t(5), int32_t(0)}), false},
        {"missing argument", SimMessage("/delay", {5.0f}), false},
        {"surplus argument", SimMessage("/delay", {5.0f, int32_t(0), int32_t(1)}), false},
        {"another address", SimMessage("/limiter", {-3.0f}), false},
        {"an address no node has", SimMessage("/delayx", {5.0f, int32_t(0)}), false},
    };
    connect();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(sendDelayWithItsAnswerDropped());
        sim.sendUnsolicited(c.injected);
        reportsHandled();
        rig->timeOutReply();
        idle();
        // Acknowledged: sent once. Not: handed over again once the reply time is out.
        EXPECT_EQ(received("/delay").size(), c.acknowledges ? 1u : 2u);
        EXPECT_TRUE(link().isOnline());
    }
    EXPECT_FLOAT_EQ(theRoot->delay.del.getFloat(), 5.0f);
}

TEST_F(OscComTest, MalformedReportsAreDroppedWithoutAcknowledgement)
{
    const auto answer = SimMessage("/delay", {5.0f, int32_t(0)}).encode(); // 20 bytes
    auto with = [&](size_t at, uint8_t byte)
    {
        auto bytes = answer;
        bytes[at] = byte;
        return bytes;
    };
    auto bytesOf = [](const char* text, size_t size) { return std::vector<uint8_t>(text, text + size); };
    struct Case
    {
        const char* what;
        std::vector<uint8_t> payload;
        int length; // the report's length byte
    };
    std::vector<uint8_t> longer = answer;
    longer.resize(24, 0);
    const std::vector<Case> cases{
        {"blob running past the report", bytesOf("/delay\0\0,b\0\0\x7f\xff\xff\xf0", 16), 16},
        {"arguments cut short", answer, 16},
        {"length not a multiple of four", longer, 22},
        {"length past the report", longer, 63},
        {"address padding not zero", with(7, 'x'), 20},
        {"unknown type tag", with(10, 'd'), 20},
        {"surplus bytes", longer, 24},
        {"no leading slash", with(0, 'x'), 20},
        {"bundle", bytesOf("#bundle\0\0\0\0\0\0\0\0\1\xff\xff\xff\xfc/delay\0\0", 28), 28},
    };
    connect();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(sendDelayWithItsAnswerDropped());
        HidReport report{};
        report[1] = (uint8_t) c.length;
        std::copy(c.payload.begin(), c.payload.end(), report.begin() + 2);
        sim.withSpeaker([&](SimSpeaker& s) { s.sendRawReport(report); });
        reportsHandled();
        rig->timeOutReply();
        idle();
        EXPECT_EQ(received("/delay").size(), 2u);
    }
    EXPECT_TRUE(link().isOnline());
    expectTreeMirrorsSpeaker();
}

TEST_F(OscComTest, FixedAddressesReachTheirViews)
{
    connect();
    auto& views = *rig;
    sim.sendUnsolicited(SimMessage("/peaklimit", {int32_t(1), int32_t(0), int32_t(0)}));
    ASSERT_TRUE(pumpUntil([&] { return views.mainView.clip; }));
    EXPECT_FALSE(views.mainView.limit);
    sim.sendUnsolicited(SimMessage("/peaklimit", {int32_t(0), int32_t(0), int32_t(2)}));
    ASSERT_TRUE(pumpUntil([&] { return views.mainView.limit; }));
    EXPECT_FALSE(views.mainView.clip);

    sim.sendUnsolicited(SimMessage("/q24meter", {int32_t(1), 1.f, 2.f, 3.f, 4.f, 5.f, 6.f, 7.f, 8.f}));
    ASSERT_TRUE(
        pumpUntil([&] { return !views.mainView.q24.empty() && views.mainView.q24.back().first == 1; }));
    EXPECT_EQ(views.mainView.q24.back().second, (std::vector<float>{1, 2, 3, 4, 5, 6, 7, 8}));

    sim.sendUnsolicited(SimMessage("/gain", {-12.0f}));
    ASSERT_TRUE(pumpUntil([&] { return !views.configView.gains.empty(); }));
    EXPECT_FLOAT_EQ(views.configView.gains.back(), -12.0f);

    sim.sendUnsolicited(SimMessage("/preset/name", {int32_t(20), int32_t(0), std::string("LAST")}));
    sim.sendUnsolicited(SimMessage("/preset/name", {int32_t(21), int32_t(0), std::string("NOSUCH")}));
    sim.sendUnsolicited(SimMessage("/preset/save", {int32_t(3), int32_t(0), std::string("STORED")}));
    sim.sendUnsolicited(SimMessage("/preset/save", {int32_t(0), int32_t(0), std::string("NOSUCH")}));
    reportsHandled();
    EXPECT_EQ(views.setupView.slotNames[19], "LAST");
    EXPECT_EQ(views.setupView.stored, (std::vector<std::pair<int, std::string>>{{2, "STORED"}}));

    // The speaker streams its levels all the while, and the transport keeps
    // only the latest waiting meter report, so a sent one may be replaced:
    // these go to the link as the transport hands them over.
    const auto meter = [&](const SimMessage& message)
    {
        const auto bytes = message.encode();
        link().receivePayload(bytes.data(), bytes.size());
    };
    meter(SimMessage("/meter", {0.5f, 0.25f, 0.125f}));
    EXPECT_EQ(views.mainView.levels.back(), (std::vector<float>{0.5f, 0.25f, 0.125f}));
    const auto levelsShown = views.mainView.levels.size();
    meter(SimMessage("/meter", {0.5f, 0.25f})); // wrong count: ignored
    EXPECT_EQ(views.mainView.levels.size(), levelsShown);
}

TEST_F(OscComTest, RecalledPresetIsReadAgain)
{
    connect();
    clearReceived();
    link().sendIndexedText("/preset/load", 1, "");
    ASSERT_TRUE(pumpUntil([this] { return !rig->setupView.recalled.empty(); }));
    idle();
    EXPECT_EQ(rig->setupView.recalled, (std::vector<std::string>{"INIT_DATA"}));
    EXPECT_EQ(received("/peq/01").size(), 1u);
    EXPECT_EQ(received("/devname").size(), 1u);
    expectTreeMirrorsSpeaker();
}

// A speaker recalling presets in a flood: each recall asks for every node
// again, but a request that still waits is not queued twice, so the ring
// never fills and the tree ends as the speaker's.
TEST_F(OscComTest, ARecallFloodWaitsForEachNodeOnce)
{
    connect();
    sim.setLatencyMs(20);
    const int recalls = 300;
    for (int i = 0; i < recalls; ++i)
        sim.sendUnsolicited(SimMessage("/preset/load", {int32_t(1), int32_t(0), std::string("FLOOD")}));
    size_t mostWaiting = 0;
    ASSERT_TRUE(pumpUntil(
        [&]
        {
            mostWaiting = std::max(mostWaiting, link().waitingAddresses().size());
            return (int) rig->setupView.recalled.size() == recalls;
        },
        5000));
    int nodes = 0;
    rig->root.forEachMessageNode([&](Cnode&) { ++nodes; });
    EXPECT_LE(mostWaiting, (size_t) nodes + 1) << "one request per node, and the one in flight";

    sim.setLatencyMs(0);
    ASSERT_TRUE(rig->waitUntilSynced());
    expectTreeMirrorsSpeaker();
    EXPECT_TRUE(link().isOnline());
}

TEST_F(OscComTest, LockAnswerAcknowledgesAWaitingUnlock)
{
    connect();
    const int code = 'A' | ('B' << 8) | ('C' << 16) | ('D' << 24);
    link().sendInt("/lock", code);
    ASSERT_TRUE(pumpUntil([&] { return rig->setupView.lockCodes == std::vector<int>{code}; }));
    clearReceived();
    link().sendInt("/unlock", code);
    ASSERT_TRUE(pumpUntil([&] { return rig->setupView.lockCodes.size() == 2; }));
    EXPECT_EQ(rig->setupView.lockCodes.back(), 0);
    idle();
    // Had the answer not counted for it, the unlock would go again now.
    rig->timeOutReply();
    idle();
    EXPECT_EQ(received("/unlock").size(), 1u) << "the unlock was handed over again";
    EXPECT_TRUE(link().waitingAddresses().empty());
}

// At most one speaker alert box is open: a repeated text is not shown again
// while its box is open, and of the other texts that come meanwhile the
// newest waits behind it, shown once the box is closed.
TEST_F(OscComTest, AlertIsShownOnceUntilClosed)
{
    connect();
    auto& dialogs = rig->dialogs;
    sim.sendAlert("Overheat");
    sim.sendAlert("Overheat");
    ASSERT_TRUE(pumpUntil([&] { return dialogs.count("alert:Overheat") > 0; }));

    for (int i = 1; i <= 200; ++i)
        sim.sendAlert("Fault " + std::to_string(i));
    sim.sendAlert("Overheat");
    sim.sendAlert("Fan failure");
    sim.sendUnsolicited(SimMessage("/gain", {-6.0f})); // behind the alerts: once it is seen, so were they
    ASSERT_TRUE(pumpUntil([&] { return !rig->configView.gains.empty(); }));
    EXPECT_EQ(dialogs.shown.back(), "alert:Overheat");
    EXPECT_EQ(dialogs.openAlerts.size(), 1u);

    dialogs.closeAlerts();
    ASSERT_TRUE(pumpUntil([&] { return dialogs.count("alert:Fan failure") == 1; }));
    EXPECT_EQ(dialogs.openAlerts.size(), 1u);
    EXPECT_EQ(dialogs.count("alert:Fault 200"), 0);

    dialogs.closeAlerts();
    sim.sendAlert("Fan failure");
    ASSERT_TRUE(pumpUntil([&] { return dialogs.count("alert:Fan failure") == 2; }));
    sim.sendAlert("Fan failure");
    reportsHandled();
    EXPECT_EQ(dialogs.count("alert:Fan failure"), 2);
    EXPECT_EQ(dialogs.count("alert:Overheat"), 1);
    EXPECT_EQ(dialogs.openAlerts.size(), 1u);
}

TEST_F(OscComTest, FullRingDropsNewPacketsAndKeepsTheLink)
{
    connect();
    sim.setLatencyMs(30);
    clearReceived();
    // Preset name requests are never merged: each takes a slot.
    const int offered = SendRing::slots + 88;
    for (int i = 0; i < offered; ++i)
        link().sendIndexedText("/preset/name", i % 20 + 1, "N" + juce::String(i));
    EXPECT_EQ((int) link().waitingAddresses().size(), SendRing::slots - 1);

    sim.setLatencyMs(0);
    // Each of the 511 waits for its answer: under a thread sanitizer on a busy
    // machine that takes longer than the usual wait.
    ASSERT_TRUE(rig->waitUntilLinkIdle(60000)) << "the link did not get through its queue";
    std::vector<std::string> names;
    for (const auto& m : received("/preset/name"))
        if (names.empty() || names.back() != std::get<std::string>(m.args[2]))
            names.push_back(std::get<std::string>(m.args[2]));
    ASSERT_EQ((int) names.size(), SendRing::slots - 1);
    for (int i = 0; i < SendRing::slots - 1; ++i)
        EXPECT_EQ(names[(size_t) i], "N" + std::to_string(i));
    EXPECT_TRUE(link().isOnline());
    EXPECT_EQ(rig->dialogs.count("USB connection error!"), 0);
}

TEST_F(OscComTest, InfoWhileTheQuestionIsOpenAsksNoSecondTime)
{
    // A device that repeats "/info" must not pile up connect boxes, whose
    // answers would contradict each other.
    auto& dialogs = rig->dialogs;
    dialogs.answerConnect = false;
    ASSERT_TRUE(pumpUntil([&] { return dialogs.openQuestions.size() == 1; }));
    const SimMessage info("/info", {std::string("KX12"), std::string("V1.11"), int32_t(2)});
    // Handed to the link as the transport would, and handled before this returns.
    const auto bytes = info.encode();
    link().receivePayload(bytes.data(), bytes.size());
    link().receivePayload(bytes.data(), bytes.size());
    EXPECT_EQ(dialogs.openQuestions.size(), 1u);

    dialogs.openQuestions.front()(true);
    ASSERT_TRUE(pumpUntil([&] { return link().isOnline(); }));
    sim.sendUnsolicited(info);
    ASSERT_TRUE(pumpUntil([&] { return dialogs.openQuestions.size() == 2; }));
}

// A speaker that identifies itself again while online (it restarted, or
// another one answers) is asked about again; accepted, its model is taken
// afresh, going offline and online on the way.
TEST_F(OscComTest, InfoWhileOnlineAsksAgainAndTakesTheNewModel)
{
    connect();
    rig->recorder.states.clear();
    const auto info =
        SimMessage("/info", {std::string("GD82-P"), std::string("V1.11"), int32_t(11)}).encode();
    link().receivePayload(info.data(), info.size());
    ASSERT_TRUE(pumpUntil([this] { return rig->dialogs.shown.size() == 2; }));
    EXPECT_EQ(rig->dialogs.shown.back(), "connect:GD82-P Speaker connected!");
    ASSERT_TRUE(pumpUntil([this] { return rig->connection->getDetectedModel() == 11; }));
    connect();
    EXPECT_EQ(rig->recorder.states, (std::vector<State>{State::identified, State::online}));
    EXPECT_EQ(rig->recorder.accepted, (std::vector<int>{2, 11}));
}

TEST_F(OscComTest, CancelParksTheSpeakerAndDisconnectAsksAgain)
{
    rig->dialogs.connectAnswer = false;
    ASSERT_TRUE(pumpUntil([this] { return !rig->dialogs.shown.empty(); }));
    ASSERT_TRUE(pumpUntil([this] { return !link().getConnection().isDeviceOpen(); }));
    // The parked transport looks at the speaker again, and says nothing to it.
    const int opens = sim.opens();
    ASSERT_TRUE(pumpUntil([&] { return sim.opens() >= opens + 2; }, 3000));
    testing_support::dispatchPending();
    EXPECT_FALSE(link().isOnline());
    EXPECT_EQ(link().getLinkState(), 0);
    EXPECT_EQ(received("/info").size(), 1u);
    EXPECT_EQ(rig->dialogs.shown.size(), 1u);

    rig->dialogs.connectAnswer = true;
    link().disconnect();
    connect();
    EXPECT_EQ(received("/info").size(), 2u);
    EXPECT_EQ(rig->dialogs.shown.size(), 2u);
}

TEST_F(OscComTest, GoingOfflineSaysSoAndForgetsTheRing)
{
    connect();
    sim.setLatencyMs(50);
    editDelay(7.0f);
    rig->connection->goOffline();
    EXPECT_FALSE(link().isOnline());
    EXPECT_EQ(rig->connection->getState(), State::identified);
    EXPECT_EQ(rig->mainView.channelLevelsCleared, 1);
    EXPECT_TRUE(link().waitingAddresses().empty());
    EXPECT_FALSE(rig->mainView.clip || rig->mainView.limit);
    ASSERT_TRUE(sim.waitUntil([](const SimSpeaker& s) { return !s.isOnline(); }, 1000));

    // Offline, edits are not sent.
    clearReceived();
    editDelay(8.0f);
    EXPECT_TRUE(link().waitingAddresses().empty());
    idle();
    EXPECT_TRUE(received("/delay").empty());
}

// "/offline" and "/online" need no answer, and nothing would notice their loss:
// a busy transport must delay them, never swallow them, and the message
// thread must not wait for it.
TEST_F(OscComTest, GoingOfflineAndOnlineWhileTheTransportIsBusyLosesNeitherAndDoesNotWait)
{
    HeldWrites held(sim);
    const LinkOverHeldWrites over(rig, held);
    connect();
    clearReceived();

    held.hold();
    editDelay(7.0f); // handed over; the USB thread now sits in its write
    ASSERT_TRUE(held.waitForHeldWrite());
    const auto start = std::chrono::steady_clock::now();
    link().goOffline();
    link().goOnline();
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    EXPECT_LT(took.count(), 10.0) << "the message thread waited for the transport";
    held.release();

    ASSERT_TRUE(rig->waitUntilSynced());
    std::vector<std::string> order;
    for (const auto& r : receivedAll())
        if (order.size() < 4)
            order.push_back(r.message.address);
    EXPECT_EQ(order, (std::vector<std::string>{"/delay", "/offline", "/online", "/peq/01"}));
    EXPECT_TRUE(sim.withSpeaker([](SimSpeaker& s) { return s.isOnline(); }));
}

// A transport stuck in a write never frees its slot: the packets it cannot
// take count as unanswered, so the link is lost as with a silent speaker
// instead of staying "connected" and saying nothing.
TEST_F(OscComTest, ATransportThatCannotCompleteAWriteLosesTheLink)
{
    HeldWrites held(sim);
    const LinkOverHeldWrites over(rig, held);
    connect();

    held.hold();
    editDelay(7.0f);
    ASSERT_TRUE(held.waitForHeldWrite());
    const auto start = rig->clock.nowMs();
    ASSERT_TRUE(
        rig->advanceUntil([this] { return rig->dialogs.count("USB connection error!") == 1; }, 10000));
    EXPECT_LT(rig->clock.nowMs() - start, OscCom::maxSendAttempts * LinkPacer::stuckSlotMs + 500);
    EXPECT_FALSE(link().isOnline());
    EXPECT_FALSE(link().getConnection().isDeviceOpen());
}

// Closing the editor while an answer is awaited: both threads stop at once,
// far inside their limits.
TEST_F(OscComTest, DeletingTheLinkWhileAnAnswerIsAwaitedIsQuick)
{
    connect();
    ASSERT_TRUE(sendDelayWithItsAnswerDropped());
    ASSERT_TRUE(link().isAwaitingReply());
    setPacketQueue(nullptr);
    rig->connection->removeListener(&rig->recorder);
    const auto start = std::chrono::steady_clock::now();
    rig->connection.reset();
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    EXPECT_LT(took.count(), (double) OscCom::stopTimeoutMs);
}

//==============================================================================
// The firmware test, end to end: accepted texts take the editor online.
TEST_F(OscComTest, FirmwareDecidesWhetherToGoOnline)
{
    rig.reset();
    struct Case
    {
        const char* firmware;
        bool online;
    };
    for (const auto& c :
         {Case{"V1.11", true}, Case{"V1.10", false}, Case{"V2.20", true}, Case{"V2.1", false}})
    {
        SCOPED_TRACE(c.firmware);
        SimSpeaker::Settings settings;
        settings.firmware = c.firmware;
        SimHidBackend speaker(settings);
        LinkRig r(speaker);
        ASSERT_TRUE(pumpUntil([&] { return !r.dialogs.shown.empty(); }));
        pumpUntil([&] { return r.link->isOnline() || r.dialogs.shown.size() > 1; });
        EXPECT_EQ(r.link->isOnline(), c.online);
        EXPECT_EQ(r.dialogs.count("Incompatible Speaker Firmware!"), c.online ? 0 : 1);
        EXPECT_EQ(r.connection->getDetectedModel(), 2);
    }
}

TEST(SpeakerConnectionFirmware, TestsTheVersionTextWithoutReadingPastIt)
{
    struct Case
    {
        const char* version;
        bool accepted;
    };
    for (const auto& c : {Case{"V1.11", true}, Case{"V1.10", false}, Case{"V1.01", false},
                          Case{"V1.99", true}, Case{"V2.20", true}, Case{"V2.2", true}, Case{"V2.1", false},
                          Case{"X2.3", true}, Case{"V3.33", false}, Case{"V1.1", false}, Case{"V1.", false},
                          Case{"V2", false}, Case{"V", false}, Case{"", false}, Case{"V1.11-beta", true}})
        EXPECT_EQ(SpeakerConnection::firmwareAccepted(c.version), c.accepted) << '"' << c.version << '"';
    EXPECT_FALSE(SpeakerConnection::firmwareAccepted(nullptr));
}

//==============================================================================
// Link faults against the simulated speaker, each with its end state.
namespace
{
struct Fault
{
    const char* name;
    std::function<void(SimHidBackend&)> inject;
    bool midSync;  // injected while going online instead of before the edits
    bool survives; // the link stays up and every edit arrives
};

// Without this, ctest lists every row as a dump of its bytes.
void PrintTo(const Fault& fault, std::ostream* out)
{
    *out << fault.name;
}

class LinkFaults : public OscComTest, public ::testing::WithParamInterface<Fault>
{
};

std::string faultName(const ::testing::TestParamInfo<Fault>& info)
{
    return info.param.name;
}
} // namespace

TEST_P(LinkFaults, EndsInTheExpectedState)
{
    const auto& fault = GetParam();
    if (fault.midSync)
    {
        ASSERT_TRUE(pumpUntil(
            [this] { return sim.withSpeaker([](SimSpeaker& s) { return s.received().size() > 10; }); },
            3000));
        fault.inject(sim);
    }
    else
    {
        connect();
        fault.inject(sim);
        const std::vector<float> edits{10.0f, 20.0f, 30.0f};
        for (float ms : edits)
            editDelay(ms);
        // Unanswered packets go again as time goes by.
        rig->advanceUntil([this] { return link().waitingAddresses().empty() || !link().isOnline(); });
        if (link().isOnline())
            reportsHandled();
        if (fault.survives)
        {
            // Answers later than the reply time may still be on their way;
            // the last one brings the last edit back.
            ASSERT_TRUE(rig->advanceUntil([&] { return theRoot->delay.del.getFloat() == edits.back(); }));
            expectEditsInOrder(receivedDelays(), edits);
            EXPECT_FLOAT_EQ(speakerDelay(), 30.0f);
        }
    }

    if (!fault.survives)
    {
        ASSERT_TRUE(rig->advanceUntil([this] { return rig->dialogs.count("USB connection error!") > 0; }));
    }
    testing_support::dispatchPending();
    EXPECT_EQ(link().isOnline(), fault.survives);
    EXPECT_EQ(rig->dialogs.count("USB connection error!"), fault.survives ? 0 : 1);
    if (fault.survives)
        expectTreeMirrorsSpeaker();
    else
    {
        EXPECT_EQ(link().getLinkState(), 0);
        EXPECT_FALSE(link().getConnection().isDeviceOpen());
    }
}

INSTANTIATE_TEST_SUITE_P(
    AgainstTheSimulatedSpeaker, LinkFaults,
    ::testing::Values(
        Fault{"FirstAnswerDropped", [](SimHidBackend& s) { s.dropNextAnswers(1); }, false, true},
        Fault{"AllAnswersDropped", [](SimHidBackend& s) { s.setSilent(true); }, false, false},
        Fault{"DuplicatedAnswer", [](SimHidBackend& s) { s.duplicateNextAnswer(); }, false, true},
        Fault{"AnswerToAnotherAddress", [](SimHidBackend& s) { s.answerNextWithAddress("/limiter"); }, false,
              true},
        Fault{"AnswerLaterThan100ms", [](SimHidBackend& s) { s.setLatencyMs(150); }, false, true},
        Fault{"SpeakerRemovedMidSync", [](SimHidBackend& s) { s.setPresent(false); }, true, false},
        Fault{"MalformedReportsInBetween",
              [](SimHidBackend& s)
              {
                  using M = SimSpeaker::Malformed;
                  for (auto kind : {M::bundle, M::oversizedBlob, M::truncatedArgs, M::badTypeTags,
                                    M::unterminated, M::lengthNotMultiple})
                      s.sendMalformed(kind);
              },
              false, true}),
    faultName);

// A speaker that stops answering while nothing is sent is found out by the idle
// meter request, within about five seconds.
TEST_F(OscComTest, IdleMeterRequestFindsASilentSpeaker)
{
    connect();
    idle();
    clearReceived();
    // Not a moment before the interval is over (the marker makes sure the
    // link has had its chances to look).
    rig->clock.advance(OscCom::idleMeterIntervalMs - 10);
    reportsHandled();
    idle();
    EXPECT_TRUE(received("/meter").empty());
    sim.setSilent(true);
    rig->clock.advance(11);
    for (size_t handOvers = 1; handOvers <= 4; ++handOvers)
    {
        ASSERT_TRUE(pumpUntil([&] { return received("/meter").size() == handOvers; })) << handOvers;
        rig->timeOutReply();
    }
    ASSERT_TRUE(pumpUntil([this] { return rig->dialogs.count("USB connection error!") > 0; }));
    const auto requests = received("/meter");
    ASSERT_EQ(requests.size(), 4u);
    for (const auto& m : requests)
        EXPECT_EQ(m.toText(), "/meter 10");
    EXPECT_FALSE(link().isOnline());
}

// A message that does not fit into one report would never be written, and its
// missing answer would cost the link: it is refused at the queue.
TEST_F(OscComTest, MessagesTooLongForAReportAreRefused)
{
    connect();
    clearReceived();
    const std::string fits(27, 'F');     // "/preset/save" with it: 60 bytes
    const std::string tooLong(28, 'T');  // 64 bytes
    const std::string overflow(40, 'O'); // more than the packet holds
    for (const auto& name : {tooLong, overflow, fits})
        link().sendIndexedText("/preset/save", 2, name);
    idle();
    const auto saves = received("/preset/save");
    ASSERT_EQ(saves.size(), 1u);
    EXPECT_EQ(std::get<std::string>(saves[0].args[2]), fits);
    EXPECT_TRUE(link().isOnline());
    EXPECT_EQ(rig->dialogs.count("USB connection error!"), 0);
}

// Pulled out and plugged in again while online: the link is lost once, and
// the speaker back is left alone until the user searches; then it is asked
// about and synced again.
TEST_F(OscComTest, ReplugAfterRemovalWaitsForSearch)
{
    connect();
    sim.setPresent(false);
    editDelay(3.0f);
    ASSERT_TRUE(pumpUntil([this] { return rig->dialogs.count("USB connection error!") == 1; }, 2000));
    EXPECT_FALSE(link().isOnline());
    EXPECT_EQ(rig->connection->getState(), State::parked);

    const int opensBefore = sim.opens();
    sim.setPresent(true);
    // The parked transport looks at the speaker and lets go of it again.
    ASSERT_TRUE(pumpUntil([&] { return sim.opens() >= opensBefore + 2; }, 3000));
    testing_support::dispatchPending();
    EXPECT_EQ(rig->dialogs.shown.size(), 2u);
    EXPECT_EQ(rig->connection->getState(), State::parked);

    rig->connection->search();
    ASSERT_TRUE(pumpUntil([this] { return rig->dialogs.shown.size() == 3; }, 3000));
    EXPECT_EQ(rig->dialogs.shown.back(), "connect:KX12 Speaker connected!");
    connect();
    expectTreeMirrorsSpeaker();
    EXPECT_EQ(rig->dialogs.count("USB connection error!"), 1);
}

// The cable wiggled while online: the speaker's reads fail and it is there
// again at once. One error box, no question on top of it, and the transport
// parked until the user says so.
TEST_F(OscComTest, ImmediateReplugWhileOnlineShowsOneErrorAndAsksNothing)
{
    connect();
    const int opensBefore = sim.opens();
    sim.setPresent(false);
    sim.setPresent(true);
    ASSERT_TRUE(pumpUntil([this] { return rig->dialogs.count("USB connection error!") == 1; }, 2000));
    // Whatever the transport found meanwhile, it has looked at least once since.
    ASSERT_TRUE(pumpUntil([&] { return sim.opens() >= opensBefore + 2; }, 3000));
    testing_support::dispatchPending();
    EXPECT_EQ(rig->dialogs.shown,
              (std::vector<std::string>{"connect:KX12 Speaker connected!", "USB connection error!"}));
    EXPECT_EQ(rig->connection->getState(), State::parked);
    EXPECT_FALSE(link().isOnline());
    EXPECT_FALSE(link().getConnection().isReconnectRequested());
}

// Pulled out while the editor is offline: nothing is being sent, so no answer
// goes missing; the transport itself must notice, and the speaker plugged in
// again is found and asked about as at start.
TEST_F(OscComTest, UnplugWhileOfflineIsNoticedAndTheSpeakerIsAskedAgainWhenBack)
{
    connect();
    rig->connection->goOffline();
    ASSERT_TRUE(sim.waitUntil([](const SimSpeaker& s) { return !s.isOnline(); }, 1000));

    sim.setPresent(false);
    ASSERT_TRUE(pumpUntil([this] { return rig->connection->getState() == State::idle; }, 2000));
    EXPECT_FALSE(link().getConnection().isDeviceOpen()) << "Connect would stay enabled";
    EXPECT_EQ(link().getLinkState(), 0);
    EXPECT_EQ(rig->dialogs.count("USB connection error!"), 0) << "offline, nothing was lost";

    sim.setPresent(true);
    ASSERT_TRUE(pumpUntil([this] { return rig->dialogs.shown.size() == 2; }, 3000));
    EXPECT_EQ(rig->dialogs.shown.back(), "connect:KX12 Speaker connected!");
    connect();
    expectTreeMirrorsSpeaker();
    EXPECT_EQ(received("/info").size(), 2u) << "asked at start and once more when back";
    EXPECT_EQ(rig->recorder.count(State::parked), 0);
}
