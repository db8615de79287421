// The speaker link against the simulated speaker: how long going online takes
// when every answer needs 2 ms, measured against the bare exchanges of the same
// transport and speaker in the same run, where that time goes, and how a fast
// drag of one EQ gain collapses when every answer needs 20 ms.

#include "Figures.h"
#include "device/MyMessage.h"
#include "device/OscLog.h"
#include "device/UsbConnection.h"
#include "sim/SimHidBackend.h"
#include "tests/support/LinkRig.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using link_rig::LinkRig;
using testing_support::pumpFor;

namespace juce
{
// The step of the application's own message loop (MessageManager::runDispatchLoop):
// dispatch what is pending, else sleep until the next event arrives.
bool dispatchNextMessageOnSystemQueue(bool returnIfNoPendingMessages);
} // namespace juce

namespace
{
/** Runs the message loop as the application's does until `done` or `timeoutMs`:
    asleep until the next event, not looking again every millisecond as
    runDispatchLoopUntil does while idle (which would add half a millisecond to
    every answer's way to the message thread, a cost the editor does not have). */
bool pumpUntil(const std::function<bool()>& done, int timeoutMs)
{
    struct Tick : juce::Timer
    {
        void timerCallback() override {} // wakes the loop to look at the clock
    } tick;
    tick.startTimer(10);
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    while (!done())
    {
        if (juce::Time::getMillisecondCounter() >= end)
            return done();
        juce::dispatchNextMessageOnSystemQueue(false);
    }
    return true;
}

constexpr int kSyncRequests = 44; // 23 value requests, 20 preset names, 1 meter request
constexpr int kAnswerMs = 2;
constexpr int kRuns = 7;

/** The clock of the link rig's own time stamps. */
double nowMs()
{
    return juce::Time::getMillisecondCounterHiRes();
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

/** The address a report image carries, or "" when it has none. */
std::string addressOf(const uint8_t* payload, size_t size)
{
    const auto* text = reinterpret_cast<const char*>(payload);
    if (size == 0 || text[0] != '/')
        return {};
    return std::string(text, strnlen(text, size));
}

//==============================================================================
// Going online through the link.

/** Milliseconds from goOnline to the last of its answers (the meter request's,
    the first levels shown), or a negative value when it did not finish. With
    `log`, the report log is switched on for the run. */
double syncOnce(bool log)
{
    SimSpeaker::Settings settings;
    settings.latencyMs = kAnswerMs;
    SimHidBackend speaker(settings);
    const juce::TemporaryFile logFile(".log");
    std::unique_ptr<OscLog> oscLogFile;
    if (log)
    {
        oscLogFile = std::make_unique<OscLog>(logFile.getFile());
        setOscLog(oscLogFile.get());
    }
    double result = -1;
    {
        LinkRig rig(speaker, LinkRig::onSystemClock());
        if (pumpUntil([&] { return rig.mainView.firstLevelsAtMs > 0; }, 5000) && rig.recorder.onlineAtMs > 0)
            result = rig.mainView.firstLevelsAtMs - rig.recorder.onlineAtMs;
    }
    setOscLog(nullptr);
    return result;
}

//==============================================================================
// The floor: the same 44 requests through the same transport and simulated
// speaker, each sent from the message thread as soon as the answer to the one
// before has arrived there, with nothing of the link in between.

/** The 44 payloads of going online, in the link's order. */
std::vector<std::vector<char>> syncRequests()
{
    std::vector<std::vector<char>> requests;
    auto add = [&](const OutgoingPacket& p) { requests.emplace_back(p.data(), p.data() + p.size()); };
    Croot root;
    root.buildAddresses();
    root.forEachMessageNode(
        [&](Cnode& node)
        {
            OutgoingPacket p;
            p.stream << osc::BeginMessage(node.address) << osc::EndMessage;
            add(p);
        });
    for (int slot = 1; slot <= PageLink::presetSlots; ++slot)
    {
        OutgoingPacket p;
        p.stream << osc::BeginMessage("/preset/name") << (osc::int32) slot << (osc::int32) 0 << "DUMMY"
                 << osc::EndMessage;
        add(p);
    }
    OutgoingPacket meter;
    meter.stream << osc::BeginMessage("/meter") << 10.0f << osc::EndMessage;
    add(meter);
    return requests;
}

class BareExchanges final : public juce::MessageListener
{
public:
    static constexpr int tag = 0x13467925;

    BareExchanges() : requests(syncRequests()) {}

    void handleMessage(const juce::Message& message) override
    {
        const auto* m = dynamic_cast<const MyMessage*>(&message);
        if (m == nullptr || m->tag != tag || connection == nullptr)
            return;
        const auto address = ::addressOf((const uint8_t*) m->data.getData(), m->data.getSize());
        if (address == "/info")
            identified = true;
        if (next == 0 || next > (int) requests.size() || address != addressOf(current()))
            return;
        if (next == (int) requests.size())
        {
            doneAtMs = nowMs();
            ++next;
            return;
        }
        ++next;
        send(current());
    }

    /** "/online", then the first request; the rest follow the answers. */
    void start()
    {
        static const char online[] = "/online\0,\0\0";
        startedAtMs = nowMs();
        send(std::vector<char>(online, online + 12));
        next = 1;
        send(current());
    }

    const std::vector<char>& current() const { return requests[(size_t) next - 1]; }

    std::vector<std::vector<char>> requests;
    UsbConnection* connection = nullptr;
    bool identified = false;
    int next = 0; ///< 1-based index of the request whose answer is awaited
    double startedAtMs = 0, doneAtMs = 0;

private:
    static std::string addressOf(const std::vector<char>& bytes)
    {
        return ::addressOf(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    }

    void send(const std::vector<char>& bytes)
    {
        // The slot frees as soon as the USB thread has written the last report.
        while (!connection->tryQueueReport(bytes.data(), (int) bytes.size()))
            std::this_thread::yield();
    }
};

/** Milliseconds of the 44 bare exchanges (from "/online" on, like the link's
    figure), or a negative value when they did not finish. */
double floorOnce()
{
    SimSpeaker::Settings settings;
    settings.latencyMs = kAnswerMs;
    SimHidBackend speaker(settings);
    BareExchanges exchanges;
    double result = -1;
    {
        UsbConnection connection(exchanges, BareExchanges::tag, speaker);
        exchanges.connection = &connection;
        if (pumpUntil([&] { return exchanges.identified; }, 3000))
        {
            exchanges.start();
            if (pumpUntil([&] { return exchanges.doneAtMs > 0; }, 5000))
                result = exchanges.doneAtMs - exchanges.startedAtMs;
        }
        exchanges.connection = nullptr;
    }
    testing_support::dispatchPending();
    return result;
}

//==============================================================================
// Where one exchange's time goes: time stamps at the transport (the USB
// thread's writes and reads, the OSC thread's hand-overs, which wake the read)
// and on the message thread (the link's handling of each received message).

struct Stamp
{
    double atMs;
    std::string address;
};

struct Stamps
{
    std::mutex lock;
    std::vector<Stamp> writes, reads, handOvers, handled, handledEnd;

    void add(std::vector<Stamp>& to, std::string address)
    {
        const double t = nowMs();
        const std::lock_guard<std::mutex> g(lock);
        to.push_back({t, std::move(address)});
    }
};

std::atomic<Stamps*> stamps{nullptr};

class StampedBackend final : public HidBackend
{
public:
    explicit StampedBackend(HidBackend& wrapped) : inner(wrapped) {}
    std::vector<HidInterfaceInfo> enumerate() override { return inner.enumerate(); }
    std::unique_ptr<HidDevice> open(const HidInterfaceInfo& info) override
    {
        auto device = inner.open(info);
        return device == nullptr ? nullptr : std::make_unique<Device>(std::move(device));
    }

private:
    class Device final : public ForwardingHidDevice
    {
    public:
        using ForwardingHidDevice::ForwardingHidDevice;
        int readReport(HidReport& report, int timeoutMs) override
        {
            const int result = inner->readReport(report, timeoutMs);
            if (auto* s = stamps.load(); result == 1 && s != nullptr)
                s->add(s->reads, addressOf(report.data() + 2, std::min<size_t>(report[1], 62)));
            return result;
        }
        bool writeReport(const HidReport& report, int timeoutMs) override
        {
            if (auto* s = stamps.load())
                s->add(s->writes, addressOf(report.data() + 2, std::min<size_t>(report[1], 62)));
            return inner->writeReport(report, timeoutMs);
        }
        void wake() override
        {
            // During going online only the OSC thread's hand-overs wake the read.
            if (auto* s = stamps.load())
                s->add(s->handOvers, {});
            inner->wake();
        }
    };

    HidBackend& inner;
};

class StampedOscCom final : public OscCom
{
public:
    using OscCom::OscCom;

    void handleMessage(const juce::Message& message) override
    {
        std::string address;
        if (const auto* m = dynamic_cast<const MyMessage*>(&message))
            address = addressOf((const uint8_t*) m->data.getData(), m->data.getSize());
        auto* s = stamps.load();
        if (s != nullptr)
            s->add(s->handled, address);
        OscCom::handleMessage(message);
        if (s != nullptr)
            s->add(s->handledEnd, address);
    }
};

/** The first stamp at or after `from` carrying `address` ("" matches any). */
const Stamp* firstAfter(const std::vector<Stamp>& list, double from, const std::string& address)
{
    for (const auto& s : list)
        if (s.atMs >= from && (address.empty() || s.address == address))
            return &s;
    return nullptr;
}

struct Split
{
    // Medians over the exchanges, in milliseconds.
    double speaker = 0;   ///< request written -> answer read by the USB thread
    double toMessage = 0; ///< answer read -> its handling starts on the message thread
    double handling = 0;  ///< the message thread's handling of the answer
    double toOsc = 0;     ///< handling ends -> the OSC thread hands the next request over
    double toWrite = 0;   ///< hand-over -> the USB thread writes it
    double period = 0;    ///< request written -> next request written
    int exchanges = 0;
};

Split splitOnce()
{
    Split split;
    SimSpeaker::Settings settings;
    settings.latencyMs = kAnswerMs;
    SimHidBackend speaker(settings);
    StampedBackend stamped(speaker);
    Stamps all;
    double onlineAtMs = 0;
    stamps = &all;
    {
        LinkRig rig(stamped, std::in_place_type<StampedOscCom>);
        const bool synced = pumpUntil([&] { return rig.mainView.firstLevelsAtMs > 0; }, 5000);
        stamps = nullptr;
        if (!synced)
            return split;
        onlineAtMs = rig.recorder.onlineAtMs;
    }

    // The requests in the order written (the 44 after "/online").
    const auto requests = syncRequests();
    std::vector<const Stamp*> writes;
    {
        const std::lock_guard<std::mutex> g(all.lock);
        size_t w = 0;
        while (w < all.writes.size() && all.writes[w].atMs < onlineAtMs)
            ++w;
        for (const auto& request : requests)
        {
            const auto address = addressOf((const uint8_t*) request.data(), request.size());
            while (w < all.writes.size() && all.writes[w].address != address)
                ++w;
            if (w == all.writes.size())
                return split;
            writes.push_back(&all.writes[w++]);
        }
    }
    std::vector<double> speakerMs, toMessageMs, handlingMs, toOscMs, toWriteMs, periodMs;
    for (size_t i = 0; i + 1 < writes.size(); ++i)
    {
        const auto& address = writes[i]->address;
        const Stamp* read = firstAfter(all.reads, writes[i]->atMs, address);
        const Stamp* handled = read ? firstAfter(all.handled, read->atMs, address) : nullptr;
        const Stamp* handledEnd = handled ? firstAfter(all.handledEnd, handled->atMs, address) : nullptr;
        const Stamp* handOver = handled ? firstAfter(all.handOvers, handled->atMs, {}) : nullptr;
        if (handledEnd == nullptr || handOver == nullptr || handOver->atMs > writes[i + 1]->atMs)
            continue;
        speakerMs.push_back(read->atMs - writes[i]->atMs);
        toMessageMs.push_back(handled->atMs - read->atMs);
        handlingMs.push_back(handledEnd->atMs - handled->atMs);
        // The hand-over may come before the handler has returned: it is woken
        // by the acknowledgement inside the handling.
        toOscMs.push_back(handOver->atMs - std::min(handledEnd->atMs, handOver->atMs));
        toWriteMs.push_back(writes[i + 1]->atMs - handOver->atMs);
        periodMs.push_back(writes[i + 1]->atMs - writes[i]->atMs);
    }
    split.exchanges = (int) periodMs.size();
    split.speaker = median(speakerMs);
    split.toMessage = median(toMessageMs);
    split.handling = median(handlingMs);
    split.toOsc = median(toOscMs);
    split.toWrite = median(toWriteMs);
    split.period = median(periodMs);
    return split;
}

//==============================================================================
/** Microseconds that logging one report costs the thread that logs it (the
    USB thread, inside every exchange's timing): the median of many. */
double logReportUs()
{
    const juce::TemporaryFile file(".log");
    OscLog log(file.getFile());
    HidReport report{};
    OutgoingPacket p;
    p.stream << osc::BeginMessage("/delay") << 12.5f << (osc::int32) 180 << osc::EndMessage;
    report[1] = (uint8_t) p.size();
    std::memcpy(report.data() + 2, p.data(), p.size());
    std::vector<double> us;
    for (int i = 0; i < 400; ++i)
    {
        const auto start = std::chrono::steady_clock::now();
        log.logReport(i % 2 == 0 ? OscLog::Direction::sent : OscLog::Direction::received, report);
        us.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
        if (i % 50 == 49)
            pumpFor(1); // its timer writes to the file now and then, as in the editor
    }
    return median(us);
}

//==============================================================================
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
    LinkRig rig(speaker, LinkRig::onSystemClock());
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
    testing_support::pumpUntil([&] { return rig.link->waitingAddresses().empty(); }, 2000);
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

    // Interleaved, so that the three see the same load on the machine.
    std::vector<double> syncs, logged, floors;
    for (int run = 0; run < kRuns; ++run)
    {
        const double s = syncOnce(false), l = syncOnce(true), f = floorOnce();
        if (s < 0 || l < 0 || f < 0)
        {
            std::printf("sync did not finish (link %.1f, with log %.1f, bare %.1f)\n", s, l, f);
            return 1;
        }
        syncs.push_back(s);
        logged.push_back(l);
        floors.push_back(f);
    }
    const double fixedFloorMs = kSyncRequests * kAnswerMs;
    const double sync = median(syncs), withLog = median(logged), floorMs = median(floors);
    const double ratio = sync / floorMs, ratioWithLog = withLog / floorMs;
    std::printf("sync of %d requests, %d ms per answer, median of %d runs:\n", kSyncRequests, kAnswerMs,
                kRuns);
    std::printf("  bare exchanges (the floor): %.1f ms (best %.1f, worst %.1f)\n", floorMs,
                *std::min_element(floors.begin(), floors.end()),
                *std::max_element(floors.begin(), floors.end()));
    std::printf(
        "  the link:       %.1f ms (best %.1f, worst %.1f), ratio %.2f to the floor (needs at most 2), "
        "%.2f to a fixed %.0f ms\n",
        sync, *std::min_element(syncs.begin(), syncs.end()), *std::max_element(syncs.begin(), syncs.end()),
        ratio, sync / fixedFloorMs, fixedFloorMs);
    std::printf("  with --log-osc: %.1f ms, ratio %.2f to the floor, %.2f to a fixed %.0f ms\n", withLog,
                ratioWithLog, withLog / fixedFloorMs, fixedFloorMs);
    const double logUs = logReportUs();
    std::printf("  logging one report costs the USB thread %.2f us (median)\n", logUs);
    recordFigure("sync_ratio_to_floor", ratio);
    recordFigure("sync_ratio_to_floor_with_log", ratioWithLog);
    recordFigure("sync_ratio_to_fixed_88ms", sync / fixedFloorMs);
    recordFigure("log_report_us", logUs);
    pass = pass && ratio <= 2.0 && ratioWithLog <= 2.0;

    const auto split = splitOnce();
    std::printf("one exchange of going online, median of %d: %.2f ms from request to request =\n"
                "  %.2f speaker (the %d ms answer, the simulator's millisecond clock, the read waking)\n"
                "  + %.2f USB thread -> message thread\n"
                "  + %.2f handling on the message thread\n"
                "  + %.2f message thread -> OSC thread (hand-over)\n"
                "  + %.2f OSC thread -> USB thread (the read woken, the report written)\n",
                split.exchanges, split.period, split.speaker, kAnswerMs, split.toMessage, split.handling,
                split.toOsc, split.toWrite);
    recordFigure("exchange_beyond_speaker_ms",
                 split.toMessage + split.handling + split.toOsc + split.toWrite);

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
