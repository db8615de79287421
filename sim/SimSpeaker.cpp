/*
 * Plays the speaker's side of the protocol: a table of nodes holds the settings, messages read or
 * change them, and answers, meters and learn results leave as timed reports. Incoming bytes pass
 * through decode() and handle(); outgoing ones end in enqueue(), which keeps them sorted by due
 * time until poll() hands them out. Time moves only when a caller passes it to receive() or
 * poll(), and there is no locking here, so calls from several threads must be serialised outside.
 * Code finds filter bands by position, so the table's order matters.
 */
#include "sim/SimSpeaker.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace
{
// A received type must match one of these names exactly, or the old one stays.
const std::vector<std::string> peqTypeNames{"OFF", "PEQ", "LS6", "LS12", "HS6", "HS12", "LC12", "HC12"};
const std::vector<std::string> hwlTypeNames{"OFF", "AUTOM", "SNGL", "LOCK"};

constexpr int ticksPerChannelLevels = 2; // channel levels every 100 ms
constexpr int64_t longestCatchUpMs = 10000;

/** Frequencies of the built-in initial preset's feedback filters. */
constexpr float initialHwlFreq[8] = {40.0f, 100.0f, 200.0f, 400.0f, 1000.0f, 2000.0f, 4000.0f, 10000.0f};

/** What a learn run "finds": resonances of an imaginary room, in the order found. */
struct LearnedFilter
{
    float freq, gain;
};
// The constructor limits the number of learned filters to 8, the length of this table, so
// learnStep() cannot index past it.
constexpr LearnedFilter learnedFilters[8] = {{315.0f, -6.0f},  {1250.0f, -9.0f}, {2500.0f, -3.0f},
                                             {630.0f, -12.0f}, {4000.0f, -6.0f}, {160.0f, -4.0f},
                                             {800.0f, -8.0f},  {5000.0f, -5.0f}};
constexpr float learnedQuality = 35.0f;
constexpr int modeAfterLearn = 2; // the learned filters are single-shot filters

/** Keeps at most `count` bytes of UTF-8 text, never cutting a character in two
    (the speaker keeps a name in a buffer of that many bytes). */
std::string firstBytes(const std::string& text, size_t count)
{
    if (text.size() <= count)
        return text;
    // Bytes of the form 10xxxxxx continue a character. If the first byte to be dropped is one, the
    // cut moves back to that character's first byte: "abcé" has 5 bytes, and a limit of 4 gives
    // "abc".
    size_t end = count;
    while (end > 0 && (uint8_t(text[end]) & 0xC0) == 0x80)
        --end;
    return text.substr(0, end);
}

float gainOfDb(float dB)
{
    // An amplitude ratio: 20 dB gives 10, and -20 dB gives 0.1.
    return std::pow(10.0f, dB / 20.0f);
}

/** The programme at the speaker's input before its trim: a linear amplitude
    made of two slow swells and a short hit every 4 s, about 12 dB above the rest. */
float programme(int64_t ms)
{
    // The result depends on the time alone, so the same millisecond always gives the same level.
    // The swells keep it between 0.07 and 0.52; a hit, the first 150 ms of each 4 s, quadruples it
    // to at most 2.08.
    const double t = double(ms) / 1000.0;
    const double twoPi = 6.283185307179586;
    double level = 0.25 * (1.0 + 0.6 * std::sin(twoPi * t / 1.3)) * (1.0 + 0.3 * std::sin(twoPi * t / 0.37));
    if (std::fmod(std::fabs(t), 4.0) < 0.15)
        level *= 4.0;
    return float(level);
}

HidReport reportOfBytes(const std::vector<uint8_t>& bytes, uint8_t length)
{
    // The stated length is independent of the bytes, so a report can claim more or less than it
    // holds.
    HidReport report{};
    std::copy_n(bytes.begin(), std::min(bytes.size(), report.size() - 2), report.begin() + 2);
    report[1] = length;
    return report;
}

std::vector<uint8_t> bytesOf(const char* text, size_t size)
{
    // The size is passed in because these texts contain zero bytes, which would end an ordinary C
    // string early.
    return std::vector<uint8_t>(reinterpret_cast<const uint8_t*>(text),
                                reinterpret_cast<const uint8_t*>(text) + size);
}
} // namespace

//==============================================================================
SimSpeaker::SimSpeaker() : SimSpeaker(Settings{}) {}

SimSpeaker::SimSpeaker(Settings settingsToUse) : settings(std::move(settingsToUse))
{
    settings.model = std::clamp(settings.model, 0, 42);
    settings.learnFilterCount = std::clamp(settings.learnFilterCount, 0, 8);
    settings.latencyMs = std::max(0, settings.latencyMs);

    // Each field has a kind and, for numbers, its lowest and highest value; storeNode() clamps to
    // them.
    const Field peqFields[] = {{FieldKind::peqType},
                               {FieldKind::real, 20.0f, 20000.0f},
                               {FieldKind::real, -15.0f, 15.0f},
                               {FieldKind::real, 0.1f, 10.0f}};
    const Field hwlFields[] = {{FieldKind::hwlType},
                               {FieldKind::real, 20.0f, 20000.0f},
                               {FieldKind::real, -30.0f, 0.0f},
                               {FieldKind::real, 10.0f, 60.0f}};
    const auto integer = [](int min, int max) { return Field{FieldKind::integer, float(min), float(max)}; };
    const auto real = [](float min, float max) { return Field{FieldKind::real, min, max}; };

    // Tree order, with the initial preset's values (clamped like any received value).
    const std::vector<SimArg> initialPeq[4] = {{std::string("LS6"), 100.0f, 0.0f, 1.0f},
                                               {std::string("HS6"), 10000.0f, 0.0f, 1.0f},
                                               {std::string("PEQ"), 500.0f, 0.0f, 1.0f},
                                               {std::string("PEQ"), 2000.0f, 0.0f, 1.0f}};
    // The /peq bands take positions 0 to 3 and the /hwl bands 4 to 11, which other methods reach
    // as 4 + band. /devname must stay last, because presets copy each node except the last.
    for (int band = 1; band <= 4; ++band)
        nodes.push_back({"/peq/0" + std::to_string(band), {std::begin(peqFields), std::end(peqFields)}, {}});
    for (int band = 1; band <= 8; ++band)
        nodes.push_back({"/hwl/0" + std::to_string(band), {std::begin(hwlFields), std::end(hwlFields)}, {}});
    nodes.push_back({"/delay", {real(0.0f, 300.0f), integer(0, 180)}, {}});
    nodes.push_back({"/limiter", {real(-30.0f, 0.0f)}, {}});
    nodes.push_back({"/xover", {integer(0, 6), real(50.0f, 399.98f), integer(0, 180)}, {}});
    nodes.push_back({"/input", {integer(0, 16), real(-30.0f, 10.0f), integer(0, 1)}, {}});
    nodes.push_back({"/position", {integer(0, 5)}, {}});
    nodes.push_back({"/eqmode", {integer(0, 7)}, {}});
    nodes.push_back({"/hwlmode", {integer(0, 4)}, {}});
    nodes.push_back({"/setup", {integer(0, 1), integer(0, 2)}, {}});
    nodes.push_back({"/lanecast", {integer(0, 2), integer(1, 16)}, {}});
    nodes.push_back({"/model", {integer(0, 7)}, {}});
    nodes.push_back({"/devname", {{FieldKind::name}}, {}});

    // Start from each field's lower end, then store the initial preset through the usual clamping.
    for (auto& node : nodes)
        for (const auto& field : node.fields)
        {
            // storeNode() writes into existing elements, so each field needs a value first. That
            // value also remains when storeNode() passes over an unknown type name or a NaN.
            switch (field.kind)
            {
            case FieldKind::integer:
                node.values.emplace_back(int32_t(field.min));
                break;
            case FieldKind::real:
                node.values.emplace_back(field.min);
                break;
            case FieldKind::name:
                node.values.emplace_back(std::string());
                break;
            case FieldKind::peqType:
            case FieldKind::hwlType:
                node.values.emplace_back(std::string("OFF"));
                break;
            }
        }
    for (int band = 0; band < 4; ++band)
        storeNode(nodes[size_t(band)], initialPeq[band]);
    // The last value, 1.0, lies below its field's range and is stored as 10.0.
    for (int band = 0; band < 8; ++band)
        storeNode(nodes[size_t(4 + band)], {std::string("OFF"), initialHwlFreq[band], 0.0f, 1.0f});
    storeNode(*findNode("/delay"), {0.0f, int32_t(0)});
    storeNode(*findNode("/limiter"), {0.0f});
    storeNode(*findNode("/xover"), {int32_t(0), 100.0f, int32_t(0)});
    storeNode(*findNode("/input"), {int32_t(0), -30.0f, int32_t(0)});
    storeNode(*findNode("/lanecast"), {int32_t(0), int32_t(1)});
    storeNode(*findNode("/devname"), {settings.name});

    // Taken after the initial values are stored, and copied into every slot, so loading a slot
    // never saved to restores the initial settings. Only the first slot gets a name here.
    Slot initial;
    for (size_t i = 0; i + 1 < nodes.size(); ++i) // every node but the device name
        initial.values.push_back(nodes[i].values);
    slots.assign(slotCount, initial);
    slots[0].name = "INIT_DATA";
}

//==============================================================================
SimSpeaker::Node* SimSpeaker::findNode(const std::string& address)
{
    for (auto& node : nodes)
        if (node.address == address)
            return &node;
    return nullptr;
}

const SimSpeaker::Node* SimSpeaker::findNode(const std::string& address) const
{
    return const_cast<SimSpeaker*>(this)->findNode(address);
}

bool SimSpeaker::storeNode(Node& node, const std::vector<SimArg>& args)
{
    // Count and types are checked for the whole message before anything is written, so a refused
    // message changes nothing.
    if (args.size() != node.fields.size())
        return false;
    for (size_t i = 0; i < args.size(); ++i)
    {
        const auto kind = node.fields[i].kind;
        const bool fits = kind == FieldKind::integer ? std::holds_alternative<int32_t>(args[i])
                          : kind == FieldKind::real  ? std::holds_alternative<float>(args[i])
                                                     : std::holds_alternative<std::string>(args[i]);
        if (!fits)
            return false;
    }

    for (size_t i = 0; i < args.size(); ++i)
    {
        const auto& field = node.fields[i];
        switch (field.kind)
        {
        case FieldKind::integer:
            // Out-of-range numbers are clamped, not refused: "/delay 12.5 200" stores 12.5 and
            // 180.
            node.values[i] = int32_t(
                std::clamp<int64_t>(std::get<int32_t>(args[i]), int64_t(field.min), int64_t(field.max)));
            break;
        case FieldKind::real:
        {
            const float value = std::get<float>(args[i]);
            if (!std::isnan(value)) // a NaN has no place in the range: keep the old value
                node.values[i] = std::clamp(value, field.min, field.max);
            break;
        }
        case FieldKind::peqType:
        case FieldKind::hwlType:
        {
            const auto& names = field.kind == FieldKind::peqType ? peqTypeNames : hwlTypeNames;
            const auto& text = std::get<std::string>(args[i]);
            // An unknown name keeps the old type, yet the call still succeeds, so the sender is
            // answered with the value that remains.
            if (std::find(names.begin(), names.end(), text) != names.end())
                node.values[i] = text;
            break;
        }
        case FieldKind::name:
            node.values[i] = firstBytes(std::get<std::string>(args[i]), nameLength);
            break;
        }
    }
    return true;
}

bool SimSpeaker::storeSetting(Node& node, const std::vector<SimArg>& args, bool& sourceChanged)
{
    // Read before storing, since the message may be the /lanecast one that moves the source.
    const int sourceBefore = sourceFromLanecast();
    if (!storeNode(node, args))
        return false;
    // The source is the speaker's to say: whatever the first "/input" argument
    // holds, it follows the lanecast setting.
    const int source = sourceFromLanecast();
    // With /lanecast at 0 1, "/input 5 0.0 0" keeps source 0. A following "/lanecast 1 3" makes it
    // 3 and sets sourceChanged, so that the caller also reports /input.
    std::get<int32_t>(findNode("/input")->values[0]) = int32_t(source);
    sourceChanged = source != sourceBefore;
    return true;
}

int SimSpeaker::sourceFromLanecast() const
{
    // Analog feeds source 0; the network (chosen or automatic) feeds the chosen channel.
    const auto& lanecast = findNode("/lanecast")->values;
    return std::get<int32_t>(lanecast[0]) == 0 ? 0 : std::get<int32_t>(lanecast[1]);
}

int64_t SimSpeaker::clockMs(std::chrono::steady_clock::time_point epoch)
{
    // Rounded down, so an event is not taken as due before its millisecond is reached.
    return std::chrono::floor<std::chrono::milliseconds>(std::chrono::steady_clock::now() - epoch).count();
}

int64_t SimSpeaker::arrivalMs(std::chrono::steady_clock::time_point epoch)
{
    // Rounded up, so latency never counts from before the true arrival.
    return std::chrono::ceil<std::chrono::milliseconds>(std::chrono::steady_clock::now() - epoch).count();
}

//==============================================================================
void SimSpeaker::receiveReport(const HidReport& report, int64_t now)
{
    // The length byte comes from the sender and is checked against the space behind the header
    // before the payload is read. A length of 0 passes here but fails in decode(), and is counted
    // as rejected there.
    const size_t length = report[1];
    // Byte 0 is the report id, always 0.
    if (report[0] != 0 || length > report.size() - 2)
    {
        nowMs = now;
        ++rejected;
        return;
    }
    receive(report.data() + 2, length, now);
}

void SimSpeaker::receive(const uint8_t* payload, size_t size, int64_t now)
{
    // Set before handling, because answers, learn runs and meter ticks are timed from it.
    nowMs = now;
    auto message = SimMessage::decode(payload, size);
    if (!message)
    {
        ++rejected;
        return;
    }
    // The log holds what could be decoded, including messages that handle() then rejects for their
    // address or arguments.
    if (settings.keepReceived)
        receivedLog.push_back({now, *message});
    handle(*message);
}

void SimSpeaker::handle(const SimMessage& message)
{
    // Addresses with behaviour of their own come first, then the table of nodes. A message without
    // arguments asks for a value; one with arguments is answered with what was really stored,
    // after clamping. One that fits no branch, such as "/info" with an argument, reaches the node
    // lookup, finds nothing and counts as rejected without an answer.
    const auto& address = message.address;
    const auto& args = message.args;
    const auto tags = message.typeTags();

    if (address == "/info" && args.empty())
    {
        answer({"/info", {deviceName(), settings.firmware, int32_t(settings.model)}});
        return;
    }
    if ((address == "/online" || address == "/offline") && args.empty())
    {
        // Taken before the switch, so that a rhythm already running for the meters goes on instead
        // of starting over.
        const bool wasTicking = ticking();
        online = address == "/online";
        if (online)
        {
            // Report the lights as they are now, even when they are lit already.
            lastClip = lastLimitA = lastLimitB = false;
            if (!wasTicking)
                startTicking(nowMs);
        }
        else
        {
            // Going offline also ends a meter stream that a /meter request started.
            meterLeft = 0;
        }
        return;
    }
    if (address == "/meter" && (tags.empty() || tags == "f"))
    {
        // Levels are computed for the moment the answer is due, and a newly started stream counts
        // its first interval from there, so the first tick follows the answer.
        const int64_t answerMs = nowMs + settings.latencyMs;
        const bool wasTicking = ticking();
        // The float's value is not used; its presence renews the stream. The count is set, not
        // added to, so repeated requests do not pile up.
        if (tags == "f")
            meterLeft = meterMessagesPerRequest;
        if (!wasTicking && ticking())
            startTicking(answerMs);
        const float in = programme(answerMs) * gainOfDb(std::get<float>(findNode("/input")->values[1]));
        const float threshold = gainOfDb(std::get<float>(findNode("/limiter")->values[0]));
        // The outputs are the input capped at the limiter's threshold, the second from 0.8 of it:
        // an input of 1.5 with the limiter at 0 dB gives 1.5, 1.0 and 1.0.
        answer({"/meter", {in, std::min(in, threshold), std::min(in * 0.8f, threshold)}});
        return;
    }
    if (address == "/gain" && (tags.empty() || tags == "f"))
    {
        // A NaN leaves the gain as it was but is still answered.
        if (tags == "f" && !std::isnan(std::get<float>(args[0])))
            analogGain_ = std::clamp(std::get<float>(args[0]), -60.0f, 0.0f);
        answer({"/gain", {analogGain_}});
        return;
    }
    if ((address == "/lock" || address == "/unlock") && (tags == "i" || (tags.empty() && address == "/lock")))
    {
        // Code 0 means unlocked. After "/lock 12", "/lock 34" and "/unlock 34" change nothing, and
        // "/unlock 12" returns to 0. Each of them is answered as /lock with the code now in force.
        if (!args.empty())
        {
            const int32_t code = std::get<int32_t>(args[0]);
            if (address == "/lock" && lockCode_ == 0)
                lockCode_ = code; // a second lock needs the first one unlocked
            else if (address == "/unlock" && code == lockCode_)
                lockCode_ = 0;
        }
        answer({"/lock", {lockCode_}});
        return;
    }
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    if (address.rfind("/preset/", 0) == 0)
    {
        handlePreset(message);
        return;
    }

    Node* node = findNode(address);
    if (node == nullptr)
    {
        ++rejected;
        return;
    }
    if (args.empty())
    {
        answer(*value(address));
        return;
    }

    // Kept apart from the other nodes because 3 and 4 start actions instead of being plain values.
    if (address == "/hwlmode")
    {
        if (tags != "i")
        {
            ++rejected;
            return;
        }
        // Clamping comes before the action, so a 9 counts as 4 and resets the filters.
        const int mode = std::clamp(std::get<int32_t>(args[0]), 0, 4);
        handleHwlMode(mode);
        // After a reset the answer carries the mode that was kept, not 4. The filter reports have
        // the same due time and were queued later, so they follow the answer.
        answer(*value(address));
        if (mode == 4)
            reportFilters(nowMs + settings.latencyMs);
        return;
    }

    bool sourceChanged = false;
    if (!storeSetting(*node, args, sourceChanged))
    {
        ++rejected;
        return;
    }
    // The answer is queued before the /input report; with equal due times that order is kept.
    answer(*value(address));
    if (sourceChanged)
        report(*value("/input"), nowMs + settings.latencyMs);
}

void SimSpeaker::handleHwlMode(int mode)
{
    auto& stored = std::get<int32_t>(findNode("/hwlmode")->values[0]);
    switch (mode)
    {
    case 3:
        // A repeated 3 does not restart the run. It would otherwise also overwrite the remembered
        // mode with 3.
        if (!learning)
        {
            modeBeforeLearn = stored;
            startLearn();
        }
        stored = 3;
        break;
    case 4:
    {
        // Resetting is an action, not a mode: the suppressor goes on as it was.
        const int restore = learning ? modeBeforeLearn : stored;
        // The mode to keep was picked while `learning` was still set: during a run the stored mode
        // is 3, so the one from before it is put back.
        learning = false;
        resetFilters();
        stored = restore;
        break;
    }
    default:
        // Choosing a mode from 0 to 2 ends a run but keeps the filters it has found so far.
        learning = false;
        stored = mode;
        break;
    }
}

void SimSpeaker::handlePreset(const SimMessage& message)
{
    const auto& address = message.address;
    const bool known = address == "/preset/name" || address == "/preset/save" || address == "/preset/load";
    // All three preset commands need two integers and a string, even where the string goes unused.
    if (!known || message.typeTags() != "iis")
    {
        ++rejected;
        return;
    }
    const int slot = std::get<int32_t>(message.args[0]);
    // Slots count from 1. A slot out of range changes nothing but is still answered, with an empty
    // name, and a save to slot 1 is answered with the name it already had.
    const bool inRange = slot >= 1 && slot <= slotCount;
    if (inRange && address == "/preset/save" && slot > 1) // slot 1 holds the initial data and stays
        storeSlot(slot, firstBytes(std::get<std::string>(message.args[2]), nameLength));
    // Loading sends no reports of the changed settings; the sender gets just the preset answer and
    // must ask for the values.
    if (inRange && address == "/preset/load")
        recallSlot(slot);
    answer({address, {int32_t(slot), int32_t(0), slotName(slot)}});
}

void SimSpeaker::storeSlot(int slot, const std::string& name)
{
    auto& target = slots[size_t(slot - 1)];
    target.name = name;
    target.values.clear();
    for (size_t i = 0; i + 1 < nodes.size(); ++i)
        target.values.push_back(nodes[i].values);
    // During a learn run the stored mode is 3. The slot gets the mode from before it, so that a
    // later load does not show a run that is not going on. The pointer difference is the node's
    // position, which is also its position in the slot.
    if (learning)
        std::get<int32_t>(target.values[size_t(findNode("/hwlmode") - nodes.data())][0]) = modeBeforeLearn;
}

void SimSpeaker::recallSlot(int slot)
{
    // A load ends a learn run, as its remaining steps would overwrite the recalled filters.
    learning = false;
    const auto& source = slots[size_t(slot - 1)];
    // Slots hold one entry fewer than the table, so the device name is left as it is.
    for (size_t i = 0; i < source.values.size(); ++i)
        nodes[i].values = source.values[i];
    std::get<int32_t>(findNode("/input")->values[0]) = int32_t(sourceFromLanecast());
}

void SimSpeaker::reportFilters(int64_t dueMs)
{
    // Reads the bands through value(), so the reports show the stored, clamped settings.
    for (int band = 0; band < 8; ++band)
        report(*value(nodes[size_t(4 + band)].address), dueMs);
}

void SimSpeaker::resetFilters()
{
    for (int band = 0; band < 8; ++band)
        storeNode(nodes[size_t(4 + band)], {std::string("OFF"), initialHwlFreq[band], 0.0f, 1.0f});
}

//==============================================================================
void SimSpeaker::startLearn()
{
    learning = true;
    learnStartMs = nowMs;
    learnReported = 0;
}

int64_t SimSpeaker::nextLearnEventMs() const
{
    // The largest value stands for no event, so that taking the minimum with other times needs no
    // special case.
    if (!learning)
        return std::numeric_limits<int64_t>::max();
    const int64_t duration = settings.learnDurationMs;
    const int count = settings.learnFilterCount;
    // Filters are spread evenly and the end comes one step after the last: 8 filters in 9000 ms
    // come at 1000, 2000 and so on to 8000, and the run ends at 9000. Without filters only the end
    // remains.
    if (learnReported < count)
        return learnStartMs + duration * (learnReported + 1) / (count + 1);
    return learnStartMs + duration;
}

void SimSpeaker::learnStep(int64_t eventMs)
{
    // Handles a single event per call; poll() calls again while the next one is due. Reports carry
    // the event's own time, not that of the late poll, so they sort correctly among the ticks.
    if (learnReported < settings.learnFilterCount)
    {
        const auto& found = learnedFilters[learnReported];
        // Filters fill the bands in order from /hwl/01 and replace what was there.
        auto& band = nodes[size_t(4 + learnReported)];
        storeNode(band, {std::string("SNGL"), found.freq, found.gain, learnedQuality});
        ++learnReported;
        report(*value(band.address), eventMs);
        return;
    }
    // A run with filters left unfound does not reach this point; the mode report tells the
    // listener that learning is over.
    learning = false;
    std::get<int32_t>(findNode("/hwlmode")->values[0]) = modeAfterLearn;
    report(*value("/hwlmode"), eventMs);
}

//==============================================================================
void SimSpeaker::startTicking(int64_t fromMs)
{
    // The first tick comes one interval after the start, and the count of 0 makes it one that
    // sends channel levels.
    nextTickMs = fromMs + meterIntervalMs;
    tickCount = 0;
}

void SimSpeaker::tick(int64_t tickMs)
{
    const float trim = gainOfDb(std::get<float>(findNode("/input")->values[1]));
    const float threshold = gainOfDb(std::get<float>(findNode("/limiter")->values[0]));
    // The threshold is compared with the level after boost and trim, so either can light the
    // limiter.
    const float in = programme(tickMs) * gainOfDb(settings.inputBoostDb) * trim;
    const float outA = std::min(in, threshold);
    const float outB = std::min(in * 0.8f, threshold);

    // The meter stream has its own budget and runs without /online; the lights and channel levels
    // below need it.
    if (meterLeft > 0)
    {
        --meterLeft;
        report({"/meter", {in, outA, outB}}, tickMs);
    }
    if (online)
    {
        const bool clip = in >= 1.0f;
        const bool limitA = in > threshold;
        const bool limitB = in * 0.8f > threshold;
        // Sent only when a light changes. /online clears the remembered states, so lights already
        // lit are reported again, while a dark panel sends nothing.
        if (clip != lastClip || limitA != lastLimitA || limitB != lastLimitB)
        {
            lastClip = clip;
            lastLimitA = limitA;
            lastLimitB = limitB;
            report({"/peaklimit", {int32_t(clip), int32_t(limitA), int32_t(limitB)}}, tickMs);
        }
        const int source = sourceFromLanecast();
        // Source 0 is the analog input, for which no channel levels are sent.
        if (source > 0 && tickCount % ticksPerChannelLevels == 0)
        {
            for (int bank = 0; bank < 2; ++bank)
            {
                // Bank 0 holds channels 1 to 8 and bank 1 channels 9 to 16. One message fills the
                // limit exactly: 12 bytes of address, 12 of type tags and 36 of arguments make 60,
                // so a ninth level would leave nothing to send.
                SimMessage levels{"/q24meter", {int32_t(bank)}};
                for (int i = 0; i < 8; ++i)
                {
                    const int channel = bank * 8 + i + 1;
                    // The channel in use carries the programme; the others quieter material of their own.
                    const float level =
                        channel == source ? programme(tickMs) : 0.2f * programme(tickMs + 173 * channel);
                    levels.args.emplace_back(level);
                }
                report(levels, tickMs);
            }
        }
    }
    ++tickCount;
    // Counted from the planned time, not from the poll, so late polls do not shift the rhythm.
    nextTickMs = tickMs + meterIntervalMs;
}

std::vector<HidReport> SimSpeaker::poll(int64_t now)
{
    // A received report's time is rounded up and can lie just ahead of a poll's, so the clock is
    // kept from running backwards.
    nowMs = std::max(nowMs, now);
    if (ticking() && now - nextTickMs > longestCatchUpMs)
    {
        // A long gap (a stalled caller): skip what is long past instead of flooding the link.
        const int64_t skipped = (now - nextTickMs - longestCatchUpMs) / meterIntervalMs + 1;
        // With ticks 50 ms apart and a poll 12000 ms late, (12000 - 10000) / 50 + 1 = 41 ticks are
        // skipped, which leaves 9950 ms to catch up. The skipped ticks use up the meter stream's
        // budget too; learn events are not skipped.
        nextTickMs += skipped * meterIntervalMs;
        meterLeft = int(std::max<int64_t>(0, meterLeft - skipped));
    }
    for (;;)
    {
        const int64_t tickAt = ticking() ? nextTickMs : std::numeric_limits<int64_t>::max();
        const int64_t learnAt = nextLearnEventMs();
        const int64_t next = std::min(tickAt, learnAt);
        if (next > now)
            break;
        // Events run in time order, and a learn step goes before a tick of the same millisecond.
        // Each call moves its own next time on, which is what brings the loop to its end.
        if (learnAt <= tickAt)
            learnStep(learnAt);
        else
            tick(tickAt);
    }

    std::vector<HidReport> due;
    // The list is sorted by due time, so what is due forms its front part and can be removed in
    // one piece.
    auto end = pending.begin();
    while (end != pending.end() && end->dueMs <= now)
        due.push_back((end++)->report);
    pending.erase(pending.begin(), end);
    return due;
}

int64_t SimSpeaker::nextEventMs() const
{
    // Gives the largest int64 when nothing is planned; a caller must check for it before adding it
    // to a clock.
    int64_t next = nextLearnEventMs();
    if (ticking())
        next = std::min(next, nextTickMs);
    if (!pending.empty())
        next = std::min(next, pending.front().dueMs);
    return next;
}

void SimSpeaker::resetLink()
{
    // Only the link starts afresh: settings, presets, the lock and a running learn stay as they
    // are.
    pending.clear();
    online = false;
    meterLeft = 0;
}

//==============================================================================
void SimSpeaker::answer(SimMessage message)
{
    // The controls for dropping, renaming and doubling touch answers alone, not reports. A dropped
    // answer returns here, so a rename or a duplicate waits for the next answer that is sent.
    if (dropAnswers > 0)
    {
        --dropAnswers;
        return;
    }
    if (nextAnswerAddress)
    {
        message.address = *nextAnswerAddress;
        nextAnswerAddress.reset();
    }
    const int64_t due = nowMs + settings.latencyMs;
    enqueueMessage(message, due);
    // The copy has the same due time and follows directly after the first.
    if (duplicateNext)
    {
        duplicateNext = false;
        enqueueMessage(message, due);
    }
}

void SimSpeaker::report(const SimMessage& message, int64_t dueMs)
{
    enqueueMessage(message, dueMs);
}

void SimSpeaker::enqueueMessage(const SimMessage& message, int64_t dueMs)
{
    const auto bytes = message.encode();
    // A message too long for one report is left out without notice, for instance an alert with a
    // long text.
    if (bytes.empty())
        return;
    // The previous image is the base, so bytes of earlier messages remain behind a shorter payload
    // and a reader has to respect the length.
    lastImage = makeSimReport(bytes, lastImage);
    enqueue(lastImage, dueMs);
}

void SimSpeaker::enqueue(const HidReport& image, int64_t dueMs)
{
    // Silence stops the sending only: messages are still received, stored and logged.
    if (silent)
        return;
    // Inserting after equal times keeps the order of sending. If the latency is lowered meanwhile,
    // a later answer can be due before an earlier one and overtakes it.
    const auto at = std::upper_bound(pending.begin(), pending.end(), dueMs,
                                     [](int64_t due, const Pending& p) { return due < p.dueMs; });
    pending.insert(at, {dueMs, image});
}

//==============================================================================
std::optional<SimMessage> SimSpeaker::value(const std::string& address) const
{
    const Node* node = findNode(address);
    if (node == nullptr)
        return std::nullopt;
    return SimMessage{node->address, node->values};
}

std::vector<std::string> SimSpeaker::nodeAddresses() const
{
    std::vector<std::string> addresses;
    for (const auto& node : nodes)
        addresses.push_back(node.address);
    return addresses;
}

std::string SimSpeaker::slotName(int slot) const
{
    return slot >= 1 && slot <= slotCount ? slots[size_t(slot - 1)].name : std::string();
}

std::string SimSpeaker::deviceName() const
{
    return std::get<std::string>(findNode("/devname")->values[0]);
}

std::vector<SimMessage> SimSpeaker::receivedWith(const std::string& address) const
{
    std::vector<SimMessage> found;
    for (const auto& r : receivedLog)
        if (r.message.address == address)
            found.push_back(r.message);
    return found;
}

void SimSpeaker::clearReceived()
{
    receivedLog.clear();
    rejected = 0;
}

//==============================================================================
void SimSpeaker::setLatencyMs(int ms)
{
    // Applies to what is sent from now on; reports already pending keep their due time.
    settings.latencyMs = std::max(0, ms);
}

void SimSpeaker::dropNextAnswers(int n)
{
    dropAnswers = std::max(0, n);
}

void SimSpeaker::setSilent(bool shouldBeSilent)
{
    silent = shouldBeSilent;
    // What was pending is lost for good and does not come back when the silence ends.
    if (silent)
        pending.clear();
}

void SimSpeaker::duplicateNextAnswer()
{
    duplicateNext = true;
}

void SimSpeaker::answerNextWithAddress(const std::string& address)
{
    nextAnswerAddress = address;
}

void SimSpeaker::setLearnDurationMs(int ms)
{
    // Also affects a run in progress, as its event times are worked out anew at each query; steps
    // that are overdue by then follow at the next poll.
    settings.learnDurationMs = std::max(0, ms);
}

void SimSpeaker::sendUnsolicited(const SimMessage& message)
{
    // Due at the time of the last call that moved the clock, so the next poll hands it out without
    // latency.
    report(message, nowMs);
}

void SimSpeaker::sendAlert(const std::string& text)
{
    report({"/alert", {text}}, nowMs);
}

void SimSpeaker::sendRawReport(const HidReport& image)
{
    enqueue(image, nowMs);
}

void SimSpeaker::sendMalformed(Malformed kind)
{
    // A valid message of 28 bytes, on which several kinds build by breaking a single thing.
    const auto meter = SimMessage{"/meter", {0.5f, 0.5f, 0.5f}}.encode();
    switch (kind)
    {
    case Malformed::lengthTooLong:
        // One more than the 62 bytes a report can carry.
        sendRawReport(reportOfBytes(meter, 63));
        break;
    case Malformed::lengthZero:
        sendRawReport(reportOfBytes(meter, 0));
        break;
    case Malformed::lengthNotMultiple:
    {
        auto bytes = meter;
        // Filler brings the 28 bytes to 62, which fits the report but is no multiple of 4.
        bytes.resize(62, 0x55);
        sendRawReport(reportOfBytes(bytes, 62));
        break;
    }
    case Malformed::noSlash:
    {
        auto bytes = meter;
        bytes[0] = 'x';
        sendRawReport(reportOfBytes(bytes, uint8_t(bytes.size())));
        break;
    }
    case Malformed::bundle:
    {
        // "#bundle", a time tag, then an element whose size runs far past the report.
        static const char bundle[] = "#bundle\0\0\0\0\0\0\0\0\1\xff\xff\xff\xfc/meter\0\0";
        sendRawReport(reportOfBytes(bytesOf(bundle, 28), 28));
        break;
    }
    case Malformed::unterminated:
        // Without a zero byte the address has no end, and a reader that does not bound its search
        // would run on.
        sendRawReport(reportOfBytes(std::vector<uint8_t>(60, 'a'), 60));
        break;
    case Malformed::badTypeTags:
    {
        // The strings are padded correctly and 12 bytes follow for arguments; only the tags x, y
        // and z are unknown.
        static const char text[] = "/meter\0\0,xyz\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0";
        sendRawReport(reportOfBytes(bytesOf(text, 28), 28));
        break;
    }
    case Malformed::oversizedBlob:
    {
        // The blob claims 0x7ffffff0 bytes where 4 follow; adding that size to a 32-bit position
        // can overflow.
        static const char text[] = "/delay\0\0,b\0\0\x7f\xff\xff\xf0\0\0\0\0";
        sendRawReport(reportOfBytes(bytesOf(text, 20), 20));
        break;
    }
    case Malformed::truncatedArgs:
    {
        // Three floats are announced, but the data ends after the first.
        static const char text[] = "/meter\0\0,fff\0\0\0\0\x3f\0\0\0";
        sendRawReport(reportOfBytes(bytesOf(text, 20), 20));
        break;
    }
    }
}

void SimSpeaker::setAnalogGain(float dB)
{
    if (std::isnan(dB))
        return;
    const float clamped = std::clamp(dB, -60.0f, 0.0f);
    // Compared after clamping, so a knob turned further down at -60 dB sends nothing.
    if (clamped == analogGain_)
        return;
    analogGain_ = clamped;
    report({"/gain", {analogGain_}}, nowMs);
}

// Makes the same changes as handle(), but as the speaker's own doing: the result goes out as a
// report due now, without latency and untouched by the controls for answers. False means that
// nothing changed.
bool SimSpeaker::changeFromPanel(const SimMessage& message)
{
    Node* node = findNode(message.address);
    if (node == nullptr || message.args.empty())
        return false;
    if (message.address == "/hwlmode")
    {
        if (message.typeTags() != "i")
            return false;
        const int mode = std::clamp(std::get<int32_t>(message.args[0]), 0, 4);
        handleHwlMode(mode);
        // Shows the mode in force afterwards, which after a reset is the one kept; the eight
        // filters follow it.
        report(*value(message.address), nowMs);
        if (mode == 4)
            reportFilters(nowMs);
        return true;
    }
    bool sourceChanged = false;
    if (!storeSetting(*node, message.args, sourceChanged))
        return false;
    // Reports the stored value, which may differ from the one passed in when it was clamped.
    report(*value(message.address), nowMs);
    if (sourceChanged)
        report(*value("/input"), nowMs);
    return true;
}
