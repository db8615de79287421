/*
 * Tests the OSC-like message codec and the speaker model directly, without threads, sockets or
 * real time. The fixture holds the clock: a message goes in through receive() with the current
 * time, and poll() hands out the reports due by then, so timing can be checked to the millisecond.
 * A bare address asks for a value and an address with arguments sets it; both are answered with
 * what the speaker has stored. State carries over from one message to the next within a test, so
 * the order of the sends and of the table rows matters.
 */
#include "sim/SimSpeaker.h"
#include "support/TestSeed.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>

namespace
{
using Args = std::vector<SimArg>;

// Gives one entry per report even when it cannot be decoded, so counts and positions still match
// the reports.
std::vector<SimMessage> messagesOf(const std::vector<HidReport>& reports)
{
    std::vector<SimMessage> messages;
    for (const auto& report : reports)
    {
        auto message = report[1] <= 62 ? SimMessage::decode(report.data() + 2, report[1]) : std::nullopt;
        messages.push_back(message ? *message : SimMessage{"<undecodable>"});
    }
    return messages;
}

// One line per message and "" for none. Comparing texts makes a failed check show both sides in
// readable form.
std::string textOf(const std::vector<SimMessage>& messages)
{
    std::string text;
    for (const auto& m : messages)
        text += m.toText() + "\n";
    return text;
}

struct Timed
{
    // The fixture's clock at the poll that delivered the message.
    int64_t ms;
    SimMessage message;
};

class SpeakerTest : public ::testing::Test
{
protected:
    SpeakerTest() : speaker(settings()) {}

    static SimSpeaker::Settings settings()
    {
        SimSpeaker::Settings s;
        // The learn-mode tests build their times on these 1200 ms.
        s.learnDurationMs = 1200;
        return s;
    }

    /** Delivers `message` now and returns what is due at once. */
    std::vector<SimMessage> send(const SimMessage& message)
    {
        // Both steps use the same time, so with a latency set this returns nothing yet and the
        // answer has to be fetched later.
        receive(message);
        return messagesOf(speaker.poll(now));
    }

    void receive(const SimMessage& message)
    {
        const auto bytes = message.encode();
        // A message too long for a report encodes to nothing; without this check the speaker would
        // be handed an empty input. The assertion leaves only this helper, and the calling test
        // goes on.
        ASSERT_FALSE(bytes.empty()) << message.toText();
        speaker.receive(bytes.data(), bytes.size(), now);
    }

    /** Advances the clock 1 ms at a time up to `end`, noting when each report came out. */
    std::vector<Timed> runUntil(int64_t end)
    {
        std::vector<Timed> out;
        // Polls at both ends: from 10000 to 10003 makes four polls. The loop leaves the clock one
        // past the end, so it is set back below. The end must not lie before the current time, or
        // the clock would run backwards.
        for (; now <= end; ++now)
            for (auto& m : messagesOf(speaker.poll(now)))
                out.push_back({now, std::move(m)});
        now = end;
        return out;
    }

    // Keeps the order and the times of the messages it picks.
    static std::vector<Timed> withAddress(const std::vector<Timed>& all, const std::string& address)
    {
        std::vector<Timed> found;
        for (const auto& t : all)
            if (t.message.address == address)
                found.push_back(t);
        return found;
    }

    SimSpeaker speaker;
    // Simulated milliseconds; they advance only where a test moves them on.
    int64_t now = 10000;
};

// Packs four characters with the first in the lowest byte: "ABCD" becomes 0x44434241. The shifts
// are done unsigned so that a high last byte cannot overflow a signed value.
int32_t code(const char* four)
{
    return int32_t(uint32_t(uint8_t(four[0])) | uint32_t(uint8_t(four[1])) << 8 |
                   uint32_t(uint8_t(four[2])) << 16 | uint32_t(uint8_t(four[3])) << 24);
}
} // namespace

//==============================================================================
TEST(SimMessageTest, EncodesLikeOscAndReadsBackOnlyWellFormedMessages)
{
    const auto info = SimMessage{"/info"}.encode();
    // The five characters of the address are padded with zeros to 8 bytes, and a lone comma, the
    // tag string for no arguments, is padded to 4.
    EXPECT_EQ(std::vector<uint8_t>({'/', 'i', 'n', 'f', 'o', 0, 0, 0, ',', 0, 0, 0}), info);

    const SimMessage band{"/peq/02", {std::string("HS6"), 10000.0f, 3.0f, 0.7f}};
    const auto bytes = band.encode();
    // 8 for the address, 8 for the tags ",sfff", 4 for "HS6" with its terminator and 12 for three
    // floats.
    ASSERT_EQ(32u, bytes.size());
    EXPECT_EQ(band, SimMessage::decode(bytes.data(), bytes.size()));
    // Would need 80 bytes: 12 for the address, 4 for the tags and 64 for the text with its
    // padding. A report holds 62.
    EXPECT_TRUE((SimMessage{"/devname", {std::string(60, 'x')}}.encode().empty())) << "does not fit a report";

    // Without a type-tag string a message has no arguments.
    const uint8_t bare[] = {'/', 'm', 'e', 't', 'e', 'r', 0, 0};
    EXPECT_EQ(SimMessage{"/meter"}, SimMessage::decode(bare, sizeof bare));

    struct Bad
    {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    // Takes its input by value, so each bad case starts from an unharmed message. The replacement
    // must fit inside it, as nothing is extended.
    const auto withBytes = [&](std::vector<uint8_t> b, size_t at, std::vector<uint8_t> replace)
    {
        std::copy(replace.begin(), replace.end(), b.begin() + long(at));
        return b;
    };
    // The offsets follow the layouts above. In the "/info" message, byte 7 is address padding and
    // byte 8 the comma; in the band message the tags start at byte 8 and the text at byte 16, so
    // four characters there wipe out its terminator.
    const std::vector<Bad> bad{
        {"empty", {}},
        {"not a multiple of 4", std::vector<uint8_t>(bytes.begin(), bytes.end() - 1)},
        {"no leading slash", withBytes(bytes, 0, {'#'})},
        {"address not terminated", std::vector<uint8_t>(8, '/')},
        {"padding not zero", withBytes(info, 7, {'x'})},
        {"tags without comma", withBytes(info, 8, {'i'})},
        {"unknown tag", withBytes(bytes, 8, {',', 'b'})},
        {"argument data missing", std::vector<uint8_t>(bytes.begin(), bytes.end() - 4)},
        {"surplus data",
         [&]
         {
             auto b = info;
             b.insert(b.end(), 4, 0);
             return b;
         }()},
        {"string not terminated", withBytes(bytes, 16, {'H', 'S', '6', 'x'})},
    };
    for (const auto& b : bad)
        EXPECT_FALSE(SimMessage::decode(b.bytes.data(), b.bytes.size())) << b.what;
}

TEST(SimMessageTest, ReportsCarryTheLengthAndLeaveTheTailOfTheBufferAsItWas)
{
    // The second report is built on top of the first one's buffer. Its 12 payload bytes end at
    // byte 13, so byte 20 still holds the "C" of the older text.
    const auto longer = makeSimReport(SimMessage{"/devname", {std::string("ABCDEFGHIJ")}}.encode());
    const auto shorter = makeSimReport(SimMessage{"/info"}.encode(), longer);
    EXPECT_EQ(0, shorter[0]);
    EXPECT_EQ(12, shorter[1]);
    EXPECT_EQ('/', shorter[2]);
    EXPECT_EQ(longer[20], shorter[20]) << "the sender does not clear the rest of the report";
}

//==============================================================================
TEST_F(SpeakerTest, StartsFromTheInitialPresetClampedToEachRange)
{
    // Listed in the order in which the speaker names its nodes, since that order is compared as
    // well.
    const std::vector<SimMessage> expected{
        {"/peq/01", {std::string("LS6"), 100.0f, 0.0f, 1.0f}},
        {"/peq/02", {std::string("HS6"), 10000.0f, 0.0f, 1.0f}},
        {"/peq/03", {std::string("PEQ"), 500.0f, 0.0f, 1.0f}},
        {"/peq/04", {std::string("PEQ"), 2000.0f, 0.0f, 1.0f}},
        {"/hwl/01", {std::string("OFF"), 40.0f, 0.0f, 10.0f}},
        {"/hwl/02", {std::string("OFF"), 100.0f, 0.0f, 10.0f}},
        {"/hwl/03", {std::string("OFF"), 200.0f, 0.0f, 10.0f}},
        {"/hwl/04", {std::string("OFF"), 400.0f, 0.0f, 10.0f}},
        {"/hwl/05", {std::string("OFF"), 1000.0f, 0.0f, 10.0f}},
        {"/hwl/06", {std::string("OFF"), 2000.0f, 0.0f, 10.0f}},
        {"/hwl/07", {std::string("OFF"), 4000.0f, 0.0f, 10.0f}},
        {"/hwl/08", {std::string("OFF"), 10000.0f, 0.0f, 10.0f}},
        {"/delay", {0.0f, int32_t(0)}},
        {"/limiter", {0.0f}},
        {"/xover", {int32_t(0), 100.0f, int32_t(0)}},
        {"/input", {int32_t(0), -30.0f, int32_t(0)}},
        {"/position", {int32_t(0)}},
        {"/eqmode", {int32_t(0)}},
        {"/hwlmode", {int32_t(0)}},
        {"/setup", {int32_t(0), int32_t(0)}},
        {"/lanecast", {int32_t(0), int32_t(1)}},
        {"/model", {int32_t(0)}},
        {"/devname", {std::string("KX12")}},
    };
    // "/gain", "/info", "/lock" and the preset addresses are answered elsewhere in these tests but
    // are not among the nodes.
    std::vector<std::string> order;
    for (const auto& m : expected)
        order.push_back(m.address);
    EXPECT_EQ(order, speaker.nodeAddresses());

    // Each value request is answered with the node's message and its values.
    for (const auto& m : expected)
        EXPECT_EQ(textOf({m}), textOf(send({m.address})));
}

TEST_F(SpeakerTest, AnswersEveryNodeMessageWithItsStoredValuesClampedToTheirRanges)
{
    struct Row
    {
        SimMessage sent, answer;
    };
    // Rows run on one speaker, so a value not replaced is the one left before. Out-of-range
    // numbers go to the nearest limit: a delay of 400 becomes 300 and an angle of -5 becomes 0.
    // "LOCK" and "OFF" stay valid types while their numbers are clamped too. In the name with the
    // umlaut, "Monitor-S" takes 9 bytes and the next character 2, which makes 11 and so drops it
    // whole. That literal is split so that the d is not read as part of the hex escape.
    const std::vector<Row> rows{
        {{"/delay", {12.5f, int32_t(180)}}, {"/delay", {12.5f, int32_t(180)}}},
        {{"/delay", {400.0f, int32_t(-5)}}, {"/delay", {300.0f, int32_t(0)}}},
        {{"/limiter", {-40.0f}}, {"/limiter", {-30.0f}}},
        {{"/xover", {int32_t(9), 1000.0f, int32_t(200)}}, {"/xover", {int32_t(6), 399.98f, int32_t(180)}}},
        // The source is the speaker's own (it follows "/lanecast"); the editor sends 100 there.
        {{"/input", {int32_t(100), 20.0f, int32_t(5)}}, {"/input", {int32_t(0), 10.0f, int32_t(1)}}},
        {{"/position", {int32_t(9)}}, {"/position", {int32_t(5)}}},
        {{"/eqmode", {int32_t(-1)}}, {"/eqmode", {int32_t(0)}}},
        {{"/hwlmode", {int32_t(1)}}, {"/hwlmode", {int32_t(1)}}},
        {{"/setup", {int32_t(1), int32_t(7)}}, {"/setup", {int32_t(1), int32_t(2)}}},
        {{"/lanecast", {int32_t(0), int32_t(0)}}, {"/lanecast", {int32_t(0), int32_t(1)}}},
        {{"/model", {int32_t(3)}}, {"/model", {int32_t(3)}}},
        // Ten bytes at most, cut before a character rather than inside it.
        {{"/devname",
          {std::string("Monitor-S\xc3\xbc"
                       "d")}},
         {"/devname", {std::string("Monitor-S")}}},
        {{"/devname", {std::string("ABCDEFGHIJKLMN")}}, {"/devname", {std::string("ABCDEFGHIJ")}}},
        {{"/peq/02", {std::string("HS6"), 10000.0f, 3.0f, 0.7f}},
         {"/peq/02", {std::string("HS6"), 10000.0f, 3.0f, 0.7f}}},
        // An unknown type name keeps the type; the numbers are still stored.
        {{"/peq/01", {std::string("XYZ"), 5.0f, -20.0f, 20.0f}},
         {"/peq/01", {std::string("LS6"), 20.0f, -15.0f, 10.0f}}},
        {{"/peq/04", {std::string("LC12"), 1e9f, 16.0f, 0.01f}},
         {"/peq/04", {std::string("LC12"), 20000.0f, 15.0f, 0.1f}}},
        {{"/hwl/05", {std::string("SNGL"), 1000.0f, -6.5f, 20.0f}},
         {"/hwl/05", {std::string("SNGL"), 1000.0f, -6.5f, 20.0f}}},
        {{"/hwl/08", {std::string("LOCK"), 5.0f, 5.0f, 1.0f}},
         {"/hwl/08", {std::string("LOCK"), 20.0f, 0.0f, 10.0f}}},
        {{"/gain", {-70.0f}}, {"/gain", {-60.0f}}},
        {{"/gain", {-12.5f}}, {"/gain", {-12.5f}}},
    };
    for (const auto& row : rows)
    {
        EXPECT_EQ(textOf({row.answer}), textOf(send(row.sent))) << "after " << row.sent.toText();
        // The second request carries no arguments and shows that the clamped value was stored and
        // not merely echoed.
        EXPECT_EQ(textOf({row.answer}), textOf(send({row.answer.address})))
            << "value request after " << row.sent.toText();
    }
    // Renaming changes the device name but leaves the settings the speaker was made with.
    EXPECT_EQ("KX12", speaker.getSettings().name);
    EXPECT_EQ("ABCDEFGHIJ", speaker.deviceName());
}

TEST_F(SpeakerTest, KeepsItsValueWhenGivenNaN)
{
    send({"/delay", {20.0f, int32_t(90)}});
    // NaN compares false with either limit, so clamping by comparison alone would not catch it.
    // The 20 stored before must come back.
    EXPECT_EQ(textOf({{"/delay", {20.0f, int32_t(90)}}}),
              textOf(send({"/delay", {std::numeric_limits<float>::quiet_NaN(), int32_t(90)}})));
}

TEST_F(SpeakerTest, LeavesUnanswered_WhatDoesNotFitOrNeedsNoAnswer)
{
    // Covers wrong argument types, too few and too many arguments, a band that does not exist,
    // unknown addresses and requests that lack a needed argument. The last two are valid but have
    // no answer.
    const std::vector<SimMessage> unanswered{
        {"/delay", {int32_t(1), int32_t(2)}},
        {"/delay", {1.0f}},
        {"/delay", {1.0f, int32_t(2), int32_t(3)}},
        {"/limiter", {int32_t(-3)}},
        {"/peq/05", {std::string("PEQ"), 1000.0f, 0.0f, 1.0f}},
        {"/nothing"},
        {"/meter", {10.0f, 10.0f}},
        {"/unlock"},
        {"/preset/name", {int32_t(1), int32_t(0)}},
        {"/preset/other", {int32_t(1), int32_t(0), std::string("X")}},
        {"/info", {int32_t(1)}},
        {"/online"},
        {"/offline"},
    };
    for (const auto& m : unanswered)
        EXPECT_EQ("", textOf(send(m))) << m.toText();
    // 13 messages less the two valid ones makes 11.
    EXPECT_EQ(int(unanswered.size()) - 2, speaker.rejectedCount())
        << "all but /online and /offline are rejected";

    // The layout is correct and only the tag "q" is unknown, so this has to fail in the decoder.
    const uint8_t garbage[] = {'/', 'x', 0, 0, ',', 'q', 0, 0};
    speaker.receive(garbage, sizeof garbage, now);
    HidReport tooLong{};
    // One more than the 62 bytes that follow the two leading ones.
    tooLong[1] = 63;
    speaker.receiveReport(tooLong, now);
    // Byte 0, the report id, is always 0.
    auto wrongId = makeSimReport(SimMessage{"/info"}.encode());
    wrongId[0] = 1;
    speaker.receiveReport(wrongId, now);
    EXPECT_TRUE(speaker.poll(now).empty());
    // The 11 from before and the three inputs just given make 14, which is 13 + 1.
    EXPECT_EQ(int(unanswered.size()) + 1, speaker.rejectedCount());
}

TEST_F(SpeakerTest, IdentifiesItselfWithNameFirmwareAndModel)
{
    SimSpeaker::Settings s;
    s.model = 9;
    s.firmware = "V2.20";
    s.name = "Stage left";
    SimSpeaker other(s);
    const auto bytes = SimMessage{"/info"}.encode();
    // A separate speaker keeps its own time, so 0 serves as well as the fixture's clock.
    other.receive(bytes.data(), bytes.size(), 0);
    EXPECT_EQ(textOf({{"/info", {std::string("Stage left"), std::string("V2.20"), int32_t(9)}}}),
              textOf(messagesOf(other.poll(0))));

    // "/info" gives the current device name, not the one from the settings.
    send({"/devname", {std::string("FOH")}});
    EXPECT_EQ(textOf({{"/info", {std::string("FOH"), std::string("V1.11"), int32_t(2)}}}),
              textOf(send({"/info"})));
}

TEST_F(SpeakerTest, LocksWithACodeAndUnlocksOnlyWithTheSameCode)
{
    struct Step
    {
        const char* address;
        // The code sent, and the one in force afterwards; 0 means unlocked.
        int32_t sent, inForce;
    };
    // Each step starts from the lock left by the one before. A wrong code changes nothing, and
    // locking with 0 leaves the speaker unlocked.
    const std::vector<Step> steps{
        {"/unlock", code("ABCD"), 0},
        {"/lock", code("ABCD"), code("ABCD")},
        {"/lock", code("WXYZ"), code("ABCD")}, // a second lock needs the first one unlocked
        {"/unlock", code("WXYZ"), code("ABCD")},
        {"/unlock", code("ABCD"), 0},
        {"/lock", 0, 0},
        {"/lock", code("****"), code("****")},
    };
    for (const auto& step : steps)
    {
        // "/unlock" is answered under "/lock" too, always with the code now in force, so the
        // sender learns from the value whether its request took effect.
        EXPECT_EQ(textOf({{"/lock", {step.inForce}}}), textOf(send({step.address, {step.sent}})))
            << step.address << " " << step.sent;
        EXPECT_EQ(step.inForce, speaker.lockCode());
    }
    EXPECT_EQ(textOf({{"/lock", {code("****")}}}), textOf(send({"/lock"})));
}

TEST_F(SpeakerTest, StoresAndRecallsPresetSlots)
{
    // The three arguments these messages need: slot number, a zero and a name.
    const auto preset = [](const char* address, int slot, const std::string& name) {
        return SimMessage{address, {int32_t(slot), int32_t(0), name}};
    };
    // The name sent along is ignored and the stored one comes back; an unused slot such as 20 has
    // an empty one.
    EXPECT_EQ(textOf({preset("/preset/name", 1, "INIT_DATA")}),
              textOf(send(preset("/preset/name", 1, "DUMMY"))));
    EXPECT_EQ(textOf({preset("/preset/name", 20, "")}), textOf(send(preset("/preset/name", 20, "DUMMY"))));

    send({"/delay", {42.0f, int32_t(180)}});
    send({"/lanecast", {int32_t(1), int32_t(5)}});
    send({"/devname", {std::string("Left")}});
    // The name is cut to ten bytes, as a device name is: "Evening 12345" is kept as "Evening 12".
    EXPECT_EQ(textOf({preset("/preset/save", 3, "Evening 12")}),
              textOf(send(preset("/preset/save", 3, "Evening 12345"))));
    EXPECT_EQ("Evening 12", speaker.slotName(3));

    // Slot 1 holds the initial data and is read-only.
    EXPECT_EQ(textOf({preset("/preset/save", 1, "INIT_DATA")}),
              textOf(send(preset("/preset/save", 1, "Mine"))));

    // Moves the values away from what was saved, since otherwise a load that did nothing would
    // pass.
    send({"/delay", {1.0f, int32_t(0)}});
    send({"/lanecast", {int32_t(0), int32_t(1)}});
    send({"/devname", {std::string("Right")}});
    speaker.poll(now);

    EXPECT_EQ(textOf({preset("/preset/load", 3, "Evening 12")}),
              textOf(send(preset("/preset/load", 3, "whatever"))));
    EXPECT_EQ(textOf({{"/delay", {42.0f, int32_t(180)}}}), textOf(send({"/delay"})));
    // The source 5 comes from the "/lanecast 1 5" saved with the preset, so the load restores it
    // along with the delay.
    EXPECT_EQ(textOf({{"/input", {int32_t(5), -30.0f, int32_t(0)}}}), textOf(send({"/input"})));
    EXPECT_EQ("Right", speaker.deviceName()) << "the device name is not part of a preset";

    EXPECT_EQ(textOf({preset("/preset/load", 1, "INIT_DATA")}),
              textOf(send(preset("/preset/load", 1, "INIT_DATA"))));
    // Loading slot 1 brings back the initial delay, which also proves that the attempt to save
    // over it had no effect.
    EXPECT_EQ(textOf({{"/delay", {0.0f, int32_t(0)}}}), textOf(send({"/delay"})));

    // Slots outside 1..20 are answered (so the editor's queue moves on) and change nothing.
    for (int slot : {0, 21, -3})
        for (const char* address : {"/preset/name", "/preset/save", "/preset/load"})
            EXPECT_EQ(textOf({preset(address, slot, "")}), textOf(send(preset(address, slot, "X"))));
    EXPECT_EQ(textOf({{"/delay", {0.0f, int32_t(0)}}}), textOf(send({"/delay"})));
}

//==============================================================================
TEST_F(SpeakerTest, StreamsSixtyMetersAfterTheAnswerAbout50msApart)
{
    const auto answer = send({"/meter", {10.0f}});
    ASSERT_EQ(1u, answer.size());
    ASSERT_EQ("/meter", answer[0].address);
    // Three floats; the other meter tests read the first as the input level and the other two as
    // levels held down by the limiter.
    EXPECT_EQ("fff", answer[0].typeTags());

    const int64_t start = now;
    const auto meters = withAddress(runUntil(start + 5000), "/meter");
    ASSERT_EQ(size_t(SimSpeaker::meterMessagesPerRequest), meters.size());
    for (size_t i = 0; i < meters.size(); ++i)
    {
        // The first streamed meter comes 50 ms after the request and the sixtieth after 3000 ms.
        // Running to 5000 ms shows that none follow.
        EXPECT_EQ(start + 50 * int64_t(i + 1), meters[i].ms);
        EXPECT_EQ("fff", meters[i].message.typeTags());
    }
    EXPECT_EQ(0, speaker.meterMessagesLeft());
    // INT64_MAX stands for no event planned, so a caller that sleeps until the next one has
    // nothing to wake for.
    EXPECT_EQ(INT64_MAX, speaker.nextEventMs()) << "nothing more to do while offline";
}

TEST_F(SpeakerTest, ARenewedMeterRequestRestartsTheCountAndABareOneAnswersOnce)
{
    send({"/meter", {10.0f}});
    // 51 * 50 - 25 is 2525 ms, when the meter of 2500 ms is out and that of 2550 ms still to come.
    runUntil(now + 51 * 50 - 25); // the editor renews on the 51st
    send({"/meter", {10.0f}});
    // The count is set back to the full number, not added to what was left of the first request.
    EXPECT_EQ(SimSpeaker::meterMessagesPerRequest, speaker.meterMessagesLeft());
    EXPECT_EQ(size_t(SimSpeaker::meterMessagesPerRequest),
              withAddress(runUntil(now + 10000), "/meter").size());

    // Without an argument the request gives one reading and starts no stream.
    EXPECT_EQ(1u, send({"/meter"}).size());
    EXPECT_TRUE(runUntil(now + 1000).empty());
}

TEST_F(SpeakerTest, MetersFollowTheTrimAndTheLimiterAndTheLightsReportClipAndLimit)
{
    send({"/online"});
    send({"/meter", {10.0f}});
    // 3000 ms is just long enough for sixty meters at 50 ms, so each run here sees a whole stream.
    auto quiet = runUntil(now + 3000);
    for (const auto& m : withAddress(quiet, "/meter"))
        EXPECT_LT(std::get<float>(m.message.args[0]), 0.1f) << "trim -30 dB keeps the input low";
    EXPECT_TRUE(withAddress(quiet, "/peaklimit").empty());

    send({"/input", {int32_t(100), 10.0f, int32_t(0)}});
    send({"/limiter", {-20.0f}});
    send({"/meter", {10.0f}});
    const auto loud = runUntil(now + 3000);
    // -20 dB as a linear level is 10 to the power of -20/20, or 0.1. The small margin in the
    // checks allows for float rounding.
    const float threshold = std::pow(10.0f, -1.0f);
    bool clipped = false;
    for (const auto& m : withAddress(loud, "/meter"))
    {
        EXPECT_LE(std::get<float>(m.message.args[1]), threshold + 1e-6f);
        EXPECT_LE(std::get<float>(m.message.args[2]), threshold + 1e-6f);
        // The input level is taken before the limiter and may reach full scale while the other two
        // are held down.
        clipped = clipped || std::get<float>(m.message.args[0]) >= 1.0f;
    }
    EXPECT_TRUE(clipped);
    const auto lights = withAddress(loud, "/peaklimit");
    ASSERT_FALSE(lights.empty());
    EXPECT_EQ("iii", lights[0].message.typeTags());
    bool sawClip = false;
    // The first of the three flags reports clipping. One report with it set is enough, as the
    // signal need not clip all the time.
    for (const auto& l : lights)
        sawClip = sawClip || std::get<int32_t>(l.message.args[0]) == 1;
    EXPECT_TRUE(sawClip);

    // Back to quiet: the lights are reported off once, then nothing.
    send({"/input", {int32_t(100), -30.0f, int32_t(0)}});
    send({"/limiter", {0.0f}});
    const auto after = withAddress(runUntil(now + 2000), "/peaklimit");
    // Reports come on a change only, so two seconds of quiet bring a single one with the three
    // lights off.
    ASSERT_EQ(1u, after.size());
    EXPECT_EQ(textOf({{"/peaklimit", {int32_t(0), int32_t(0), int32_t(0)}}}), textOf({after[0].message}));
}

TEST_F(SpeakerTest, ReportsChannelLevelsOfBothBanksWhileOnlineAndFedFromTheNetwork)
{
    send({"/online"});
    // With the analog input chosen there are no network channels to report, even while online.
    EXPECT_TRUE(withAddress(runUntil(now + 500), "/q24meter").empty()) << "analog input";

    const auto answer = send({"/lanecast", {int32_t(1), int32_t(5)}});
    EXPECT_EQ(textOf({{"/lanecast", {int32_t(1), int32_t(5)}}, {"/input", {int32_t(5), -30.0f, int32_t(0)}}}),
              textOf(answer))
        << "the changed source is reported after the answer";

    const auto levels = withAddress(runUntil(now + 1000), "/q24meter");
    // About one every 50 ms makes 20 in a second; the range leaves room for where the first one
    // falls.
    ASSERT_GE(levels.size(), 18u);
    ASSERT_LE(levels.size(), 22u);
    for (size_t i = 0; i < levels.size(); ++i)
    {
        EXPECT_EQ("iffffffff", levels[i].message.typeTags());
        // The first argument is the bank, which alternates from 0, and eight channel levels follow
        // it.
        EXPECT_EQ(int32_t(i % 2), std::get<int32_t>(levels[i].message.args[0]));
    }

    send({"/offline"});
    EXPECT_TRUE(runUntil(now + 1000).empty());
}

//==============================================================================
TEST_F(SpeakerTest, LearnModeReportsFiltersWithNegativeGainThenLeavesLearnMode)
{
    const int64_t start = now;
    EXPECT_EQ(textOf({{"/hwlmode", {int32_t(3)}}}), textOf(send({"/hwlmode", {int32_t(3)}})));
    EXPECT_TRUE(speaker.isLearning());

    // Runs 100 ms past the 1200 ms of learning, so that the closing mode report is included.
    const auto reports = runUntil(start + 1300);
    std::vector<SimMessage> seen;
    for (const auto& r : reports)
        seen.push_back(r.message);
    // Five filters and then the new mode. The answer to the request was already taken by send().
    ASSERT_EQ(6u, reports.size()) << textOf(seen);
    for (int k = 0; k < 5; ++k)
    {
        const auto& m = reports[size_t(k)].message;
        EXPECT_EQ("/hwl/0" + std::to_string(k + 1), m.address);
        EXPECT_EQ("SNGL", std::get<std::string>(m.args[0]));
        EXPECT_LT(std::get<float>(m.args[2]), 0.0f);
        // A reported filter has been stored as well, so a later value request agrees with it.
        EXPECT_EQ(speaker.value(m.address), m);
        EXPECT_LT(reports[size_t(k)].ms, start + 1200);
    }
    // Learning is mode 3; the speaker goes on to mode 2 by itself when the time is up.
    EXPECT_EQ(textOf({{"/hwlmode", {int32_t(2)}}}), textOf({reports[5].message}));
    EXPECT_EQ(start + 1200, reports[5].ms);
    EXPECT_FALSE(speaker.isLearning());
}

TEST_F(SpeakerTest, LearnModeEndsEarlyWhenSwitchedOffAndFindsAtMostEightFilters)
{
    send({"/hwlmode", {int32_t(3)}});
    runUntil(now + 450); // two filters found by then
    EXPECT_EQ(textOf({{"/hwlmode", {int32_t(0)}}}), textOf(send({"/hwlmode", {int32_t(0)}})));
    // Ending early must cancel the filters still to come and the automatic change to mode 2.
    EXPECT_TRUE(runUntil(now + 2000).empty());
    // What was found before the stop stays, while the third band was never touched and is still
    // off.
    EXPECT_EQ("SNGL", std::get<std::string>(speaker.value("/hwl/02")->args[0]));
    EXPECT_EQ("OFF", std::get<std::string>(speaker.value("/hwl/03")->args[0]));

    SimSpeaker::Settings s;
    // More filters than the eight "/hwl" bands, so four of them have nowhere to go.
    s.learnFilterCount = 12;
    s.learnDurationMs = 900;
    SimSpeaker many(s);
    const auto bytes = SimMessage{"/hwlmode", {int32_t(3)}}.encode();
    many.receive(bytes.data(), bytes.size(), 0);
    // A single late poll has to deliver all that fell due since time 0, in order, and not just the
    // latest event.
    const auto out = messagesOf(many.poll(1000));
    ASSERT_EQ(10u, out.size()); // the answer, eight filters, the new mode
    EXPECT_EQ("/hwl/08", out[8].address);
    EXPECT_EQ("/hwlmode", out[9].address);
}

TEST_F(SpeakerTest, ResetClearsTheFiltersAndKeepsTheSuppressorMode)
{
    send({"/hwlmode", {int32_t(1)}});
    send({"/hwl/03", {std::string("SNGL"), 800.0f, -9.0f, 35.0f}});
    // Mode 4 acts as a command and is not stored: the answer gives mode 1, which was set before,
    // and the eight bands follow.
    const auto out = send({"/hwlmode", {int32_t(4)}});
    ASSERT_EQ(9u, out.size());
    EXPECT_EQ(textOf({{"/hwlmode", {int32_t(1)}}}), textOf({out[0]}));
    // Entry 0 is the answer, so entry 3 is band 3, back at its initial 200 Hz with its type off.
    EXPECT_EQ(textOf({{"/hwl/03", {std::string("OFF"), 200.0f, 0.0f, 10.0f}}}), textOf({out[3]}));
    // Starts at 1 because the mode answer has one argument only, while the third argument of a
    // band is its gain.
    for (size_t i = 1; i < out.size(); ++i)
        EXPECT_EQ(0.0f, std::get<float>(out[i].args[2])) << out[i].toText();
}

//==============================================================================
TEST_F(SpeakerTest, AnswersLateByItsLatency)
{
    speaker.setLatencyMs(30);
    // Uses receive() rather than send() so that runUntil() makes the first poll and can note when
    // the answer really came.
    receive({"/limiter", {-3.0f}});
    const int64_t sent = now;
    const auto out = runUntil(now + 100);
    ASSERT_EQ(1u, out.size());
    EXPECT_EQ(sent + 30, out[0].ms);
    EXPECT_EQ(textOf({{"/limiter", {-3.0f}}}), textOf({out[0].message}));
}

TEST_F(SpeakerTest, FaultControlsActOnTheAnswers)
{
    // Drops answers only: the messages are still taken in, as the count of three below confirms.
    speaker.dropNextAnswers(2);
    EXPECT_TRUE(send({"/delay", {5.0f, int32_t(0)}}).empty());
    EXPECT_TRUE(send({"/delay", {6.0f, int32_t(0)}}).empty());
    EXPECT_EQ(textOf({{"/delay", {7.0f, int32_t(0)}}}), textOf(send({"/delay", {7.0f, int32_t(0)}})));
    EXPECT_EQ(3u, speaker.receivedWith("/delay").size()) << "dropped answers, not dropped messages";

    speaker.duplicateNextAnswer();
    // The duplication applies to one answer; the second request is back to a single one.
    EXPECT_EQ(2u, send({"/limiter"}).size());
    EXPECT_EQ(1u, send({"/limiter"}).size());

    speaker.answerNextWithAddress("/xover");
    // Only the address is swapped. The argument is still the limiter's, so the message does not
    // fit the "/xover" it claims to be.
    EXPECT_EQ(textOf({{"/xover", {0.0f}}}), textOf(send({"/limiter"})));
    EXPECT_EQ("/limiter", send({"/limiter"}).at(0).address);

    speaker.setSilent(true);
    EXPECT_TRUE(send({"/info"}).empty());
    // What is sent during silence is lost, not held back: after silence ends only the second alert
    // appears.
    speaker.sendAlert("Overheat");
    EXPECT_TRUE(speaker.poll(now).empty());
    speaker.setSilent(false);

    speaker.sendAlert("Overheat");
    speaker.sendUnsolicited({"/peaklimit", {int32_t(1), int32_t(0), int32_t(0)}});
    EXPECT_EQ(
        textOf({{"/alert", {std::string("Overheat")}}, {"/peaklimit", {int32_t(1), int32_t(0), int32_t(0)}}}),
        textOf(messagesOf(speaker.poll(now))));

    speaker.setAnalogGain(-12.0f);
    // Setting the same gain again reports nothing, and -99 is clamped to -60, so three calls give
    // two reports.
    speaker.setAnalogGain(-12.0f);
    speaker.setAnalogGain(-99.0f);
    EXPECT_EQ(textOf({{"/gain", {-12.0f}}, {"/gain", {-60.0f}}}), textOf(messagesOf(speaker.poll(now))));

    EXPECT_TRUE(speaker.changeFromPanel({"/position", {int32_t(3)}}));
    // The position takes an integer. A float is refused, changes nothing and sends nothing.
    EXPECT_FALSE(speaker.changeFromPanel({"/position", {3.0f}}));
    EXPECT_EQ(textOf({{"/position", {int32_t(3)}}}), textOf(messagesOf(speaker.poll(now))));

    // Switching the input to the network on the panel changes the source too.
    EXPECT_TRUE(speaker.changeFromPanel({"/lanecast", {int32_t(1), int32_t(2)}}));
    const auto sent = messagesOf(speaker.poll(now));
    // One change on the panel sends two messages, first the one changed and then the source that
    // follows it.
    ASSERT_EQ(2u, sent.size());
    EXPECT_EQ("/lanecast 1 2", sent[0].toText());
    EXPECT_EQ("/input", sent[1].address);
    EXPECT_EQ(int32_t(2), std::get<int32_t>(sent[1].args[0]));
}

TEST_F(SpeakerTest, MalformedReportsFailTheTransportRuleOrTheOscRules)
{
    using M = SimSpeaker::Malformed;
    struct Row
    {
        M kind;
        // The value expected in byte 1, which need not be a length that a sound report could have.
        int length;
        char first;
    };
    // The first three break the length rule and the next three the rule on the leading slash; the
    // last three pass both and must be caught by the decoder.
    const std::vector<Row> rows{
        {M::lengthTooLong, 63, '/'}, {M::lengthZero, 0, '/'},     {M::lengthNotMultiple, 62, '/'},
        {M::noSlash, 28, 'x'},       {M::bundle, 28, '#'},        {M::unterminated, 60, 'a'},
        {M::badTypeTags, 28, '/'},   {M::oversizedBlob, 20, '/'}, {M::truncatedArgs, 20, '/'},
    };
    for (const auto& row : rows)
    {
        speaker.sendMalformed(row.kind);
        const auto out = speaker.poll(now);
        ASSERT_EQ(1u, out.size());
        EXPECT_EQ(0, out[0][0]);
        EXPECT_EQ(row.length, out[0][1]) << int(row.kind);
        EXPECT_EQ(row.first, char(out[0][2])) << int(row.kind);
        // Caps the claimed length at what the report can hold, so that the 63 of the first row
        // cannot lead the decoder past the end.
        const size_t length = std::min<size_t>(out[0][1], 62);
        // Repeats the order of checks on the receiving side: a length that is not zero and divides
        // by 4, then the slash, then decoding. The capped 62 fails on the multiple of 4.
        EXPECT_FALSE(length > 0 && length % 4 == 0 && out[0][2] == '/' &&
                     SimMessage::decode(out[0].data() + 2, length))
            << int(row.kind) << " must be refused somewhere";
    }
}

TEST_F(SpeakerTest, ForgetsTheLinkWhenANewHostOpensIt)
{
    // With a delay the answer to the meter request is still waiting when the link is reset, so the
    // test covers queued answers as well as the stream and the online state.
    speaker.setLatencyMs(20);
    send({"/online"});
    send({"/meter", {10.0f}});
    speaker.resetLink();
    EXPECT_FALSE(speaker.isOnline());
    EXPECT_TRUE(runUntil(now + 1000).empty());
}

TEST_F(SpeakerTest, SurvivesArbitraryReports)
{
    // Random reports, many of them almost right: a real address, a few tags, random bytes.
    const auto seed = testing_support::testSeed();
    // Puts the seed into any failure message, so that the same run can be repeated.
    SCOPED_TRACE(testing_support::seedTrace(seed));
    std::mt19937 random(seed);
    const auto addresses = speaker.nodeAddresses();
    for (int i = 0; i < 20000; ++i)
    {
        // Fully random bytes fill the odd rounds. Even rounds overwrite the front with something
        // close to a real message, which gets further into the speaker than pure noise.
        HidReport report{};
        for (auto& b : report)
            b = uint8_t(random());
        if (i % 2 == 0)
        {
            auto bytes = SimMessage{addresses[random() % addresses.size()]}.encode();
            // Gives 8 to 56 bytes, always a multiple of 4 and within the 62 allowed. Longer
            // encodings are cut, and shorter ones gain zeros.
            bytes.resize(8 + 4 * (random() % 13), 0);
            std::copy(bytes.begin(), bytes.end(), report.begin() + 2);
            report[1] = uint8_t(bytes.size());
            const char tags[] = "ifsb";
            // Payload byte 8 is where the tags start for addresses of up to seven characters, such
            // as "/delay". In longer ones this spoils the address, which makes for another kind of
            // bad input.
            report[2 + 8] = ',';
            for (int t = 1; t < 4; ++t)
                report[size_t(2 + 8 + t)] = uint8_t(tags[random() % 4]);
        }
        speaker.receiveReport(report, now);
        for (const auto& out : speaker.poll(now))
            ASSERT_TRUE(SimMessage::decode(out.data() + 2, out[1])) << "answers stay well formed";
        // Moving the clock on lets timed events such as meters fall due between reports; the 20000
        // rounds span a simulated minute.
        now += 3;
    }
}
