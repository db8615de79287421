#pragma once

#include "sim/SimMessage.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

/** A simulated speaker: the peer the editor talks to, built from the protocol's
    message tables alone.

    It holds the values of the 23 node messages (starting from the built-in
    initial preset, clamped to each value's range), 20 preset slots, a lock
    code, a device name, a model index and a firmware text; it answers what it
    receives, streams meters from a synthetic programme signal, reports clip and
    limiter lights and the network input's channel levels, and runs the feedback
    learn mode.

    Pure and deterministic: time is what the caller passes in. receive() takes
    one received payload; poll() advances time and returns the reports that are
    due. Not thread-safe; SimHidBackend and the speaker program wrap it.

    Answers (the reply to a received message) are due `latencyMs` after the
    message arrived; unsolicited reports are due at once. The fault controls
    act on answers unless they say otherwise. */
class SimSpeaker
{
public:
    struct Settings
    {
        int model = 2;                             ///< model index reported by "/info", 0..42
        std::string firmware = "V1.11";            ///< firmware text reported by "/info"
        std::string name = "KX12";                 ///< device name ("/devname", "/info")
        std::string indexedString4 = "AP0101";     ///< the HID indexed string 4 (begins "AP")
        std::string serialNumber = "KV0000000001"; ///< the HID serial number string
        int latencyMs = 0;                         ///< delay of every answer
        int learnDurationMs = 34000;               ///< length of a learn run
        int learnFilterCount = 5;                  ///< filters a learn run finds, 0..8
        /** dB added to the programme at the input; loudInputDb makes it clip
            and reach the limiter at the speaker's starting trim and threshold. */
        float inputBoostDb = 0.0f;
        /** Keep every decodable message received, for received(). A speaker
            that runs for long (the program) keeps none. */
        bool keepReceived = true;
    };

    /** Malformed reports the speaker can be told to send. */
    enum class Malformed
    {
        lengthTooLong,     ///< length byte 63
        lengthZero,        ///< length byte 0
        lengthNotMultiple, ///< length 62, not a multiple of 4
        noSlash,           ///< payload not beginning with "/"
        bundle,            ///< an OSC bundle whose element size runs away
        unterminated,      ///< address without its terminating zero
        badTypeTags,       ///< type tags with an unknown tag
        oversizedBlob,     ///< a blob whose size runs past the report
        truncatedArgs,     ///< "/meter" whose tags promise more data than there is
    };

    /** One message the speaker received and could decode. */
    struct Received
    {
        int64_t timeMs = 0;
        SimMessage message;
    };

    static constexpr uint16_t vendorId = 0x26A0;
    static constexpr uint16_t productId = 0x0101;
    static constexpr int meterIntervalMs = 50;
    /** A programme loud enough that its hit every 4 s lights the clip and
        limit lamps ("--loud"). */
    static constexpr float loudInputDb = 30.0f;
    static constexpr int meterMessagesPerRequest = 60; ///< sent after the answer to one request
    static constexpr int slotCount = 20;
    /** Bytes kept of a device or slot name (cut between characters). */
    static constexpr size_t nameLength = 10;

    /** The speaker's clock: milliseconds since `epoch`, rounded down. */
    static int64_t clockMs(std::chrono::steady_clock::time_point epoch);
    /** The time to stamp a received report with: the clock rounded up, so that
        an answer due `latency` after it never comes sooner. */
    static int64_t arrivalMs(std::chrono::steady_clock::time_point epoch);

    SimSpeaker();
    explicit SimSpeaker(Settings settings);

    //==============================================================================
    /** Takes one received report image: applies the report's length byte and
        passes the payload on. A length above 62 is ignored like an unreadable report. */
    void receiveReport(const HidReport& report, int64_t nowMs);

    /** Takes one received payload (one OSC message). Undecodable payloads and
        messages that do not fit their address are counted and not answered. */
    void receive(const uint8_t* payload, size_t size, int64_t nowMs);

    /** Advances the speaker's time to `nowMs` (meter stream, lights, channel
        levels, learn mode) and returns every report due by then, in order. */
    std::vector<HidReport> poll(int64_t nowMs);

    /** The earliest time at which poll() will have something to do; INT64_MAX
        when nothing is scheduled. */
    int64_t nextEventMs() const;

    /** Forgets the link: drops the reports not yet taken, ends the meter stream
        and goes offline (a new host opened the device). Settings stay. */
    void resetLink();

    //==============================================================================
    /** The node message for `address` (e.g. "/delay") with the current values in
        the form the speaker sends them; none for an address it does not hold. */
    std::optional<SimMessage> value(const std::string& address) const;

    /** The addresses of the 23 node messages, in the editor's tree order. */
    std::vector<std::string> nodeAddresses() const;

    /** Name of preset slot 1..20 ("" for an unknown slot). */
    std::string slotName(int slot) const;

    int32_t lockCode() const { return lockCode_; }
    std::string deviceName() const;
    int model() const { return settings.model; }
    const std::string& firmware() const { return settings.firmware; }
    const Settings& getSettings() const { return settings; }
    float analogGain() const { return analogGain_; }
    bool isOnline() const { return online; }
    bool isLearning() const { return learning; }
    int meterMessagesLeft() const { return meterLeft; }

    /** Every decodable message received so far, oldest first (none unless
        Settings::keepReceived). */
    const std::vector<Received>& received() const { return receivedLog; }
    /** The received messages with this address, oldest first. */
    std::vector<SimMessage> receivedWith(const std::string& address) const;
    /** Payloads that could not be decoded or did not fit their address. */
    int rejectedCount() const { return rejected; }
    void clearReceived();

    //==============================================================================
    /** Delays every later answer by `ms` (0 for none). */
    void setLatencyMs(int ms);
    /** The next `n` answers are not sent (the messages are still acted on). */
    void dropNextAnswers(int n);
    /** A silent speaker acts on what it receives but sends nothing at all. */
    void setSilent(bool silent);
    /** The next answer is sent twice. */
    void duplicateNextAnswer();
    /** The next answer carries `address` instead of its own. */
    void answerNextWithAddress(const std::string& address);
    /** Sets the length of later learn runs. */
    void setLearnDurationMs(int ms);

    /** Sends a message unsolicited (any content; too long for a report: nothing). */
    void sendUnsolicited(const SimMessage& message);
    /** Sends "/alert" with `text`. */
    void sendAlert(const std::string& text);
    /** Sends one malformed report. */
    void sendMalformed(Malformed kind);
    /** Sends a report image exactly as given. */
    void sendRawReport(const HidReport& report);
    /** The analog gain changes at the speaker (its rear knob): clamps to
        -60..0 dB and reports "/gain" when the value changed. */
    void setAnalogGain(float dB);
    /** A node value changes at the speaker (its front panel): stores `message`
        like a received one and reports the node's message. False when the
        message does not fit a node. */
    bool changeFromPanel(const SimMessage& message);

private:
    enum class FieldKind
    {
        integer,
        real,
        peqType,
        hwlType,
        name
    };
    struct Field
    {
        FieldKind kind;
        float min = 0.0f, max = 0.0f;
    };
    struct Node
    {
        std::string address;
        std::vector<Field> fields;
        std::vector<SimArg> values;
    };
    struct Slot
    {
        std::string name;
        std::vector<std::vector<SimArg>> values; ///< one per node, in node order
    };
    struct Pending
    {
        int64_t dueMs;
        HidReport report;
    };

    Node* findNode(const std::string& address);
    const Node* findNode(const std::string& address) const;
    bool storeNode(Node& node, const std::vector<SimArg>& args);
    /** storeNode for a received setting; the input's source then follows the
        lanecast setting, and `sourceChanged` says whether it moved. */
    bool storeSetting(Node& node, const std::vector<SimArg>& args, bool& sourceChanged);
    int sourceFromLanecast() const;

    void handle(const SimMessage& message);
    void handleHwlMode(int mode);
    void handlePreset(const SimMessage& message);
    void startLearn();
    void stopLearn(int modeAfter);
    void resetFilters();
    void reportFilters(int64_t dueMs);
    void storeSlot(int slot, const std::string& name);
    void recallSlot(int slot);

    void answer(SimMessage message);
    void report(const SimMessage& message, int64_t dueMs);
    void enqueue(const HidReport& report, int64_t dueMs);
    void enqueueMessage(const SimMessage& message, int64_t dueMs);

    void tick(int64_t tickMs);
    void learnStep(int64_t eventMs);
    int64_t nextLearnEventMs() const;
    bool ticking() const { return online || meterLeft > 0; }
    void startTicking(int64_t fromMs);

    Settings settings;
    std::vector<Node> nodes;
    std::vector<Slot> slots;
    int32_t lockCode_ = 0;
    float analogGain_ = 0.0f;

    bool online = false;
    int meterLeft = 0;
    int64_t nextTickMs = 0;
    int tickCount = 0;
    bool lastClip = false, lastLimitA = false, lastLimitB = false;

    bool learning = false;
    int64_t learnStartMs = 0;
    int learnReported = 0;
    int modeBeforeLearn = 0;

    int64_t nowMs = 0;
    std::vector<Pending> pending;
    HidReport lastImage{};

    int dropAnswers = 0;
    bool silent = false;
    bool duplicateNext = false;
    std::optional<std::string> nextAnswerAddress;

    std::vector<Received> receivedLog;
    int rejected = 0;
};
