/*
 * Exercises the log of OSC traffic, from the text of one payload to the lines in the file.
 * report() packs a message the way a HID report carries it, and describe() decodes it again.
 * logReport() may be called from several threads and keeps its lines in memory; a timer on the
 * message thread writes them, and destroying the log writes what is left. The tests therefore
 * either close the log or run the message loop before they read the file.
 */
#include "device/OscLog.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>
#include <osc/OscOutboundPacketStream.h>

#include <functional>
#include <regex>
#include <thread>
#include <vector>

namespace
{
// Byte 1 holds the payload's length and the payload starts at byte 2; the rest stays zero. The
// stream throws if a message needs more than 62 bytes.
HidReport report(const std::function<void(osc::OutboundPacketStream&)>& write)
{
    HidReport r{};
    char buffer[62];
    osc::OutboundPacketStream stream(buffer, sizeof buffer);
    write(stream);
    r[1] = (uint8_t) stream.Size();
    std::copy(stream.Data(), stream.Data() + stream.Size(), r.begin() + 2);
    return r;
}

juce::String describe(const HidReport& r)
{
    // Passes the stated length, so the zeros that fill up the report are not taken for OSC data.
    return OscLog::describe(r.data() + 2, r[1]);
}

TEST(OscLog, DecodesMessagesAndMasksLockCodes)
{
    EXPECT_EQ(describe(report(
                  [](auto& s)
                  { s << osc::BeginMessage("/delay") << 12.5f << (osc::int32) 180 << osc::EndMessage; })),
              "/delay ,fi 12.5 180");
    EXPECT_EQ(describe(report(
                  [](auto& s)
                  {
                      s << osc::BeginMessage("/info") << "AB"
                        << "V1.11" << (osc::int32) 2 << osc::EndMessage;
                  })),
              "/info ,ssi \"AB\" \"V1.11\" 2");
    EXPECT_EQ(describe(report([](auto& s) { s << osc::BeginMessage("/online") << osc::EndMessage; })),
              "/online ,");
    // The code is replaced by a fixed mask, so the log shows neither its value nor its length.
    EXPECT_EQ(
        describe(report([](auto& s)
                        { s << osc::BeginMessage("/lock") << (osc::int32) 0x34333231 << osc::EndMessage; })),
        "/lock ,i ****");
    EXPECT_EQ(describe(report(
                  [](auto& s)
                  { s << osc::BeginMessage("/unlock") << (osc::int32) 0x34333231 << osc::EndMessage; })),
              "/unlock ,i ****");
    // Bytes that are not printable ASCII, in the address or a text, are escaped: one readable line.
    struct Escaped
    {
        const char* address;
        const char* text;
        const char* logged;
    };
    // The backslash is escaped too, as \x5c; otherwise a text that contains "\x0a" would look the
    // same as an escaped line feed. UTF-8 letters are escaped byte by byte.
    for (const auto& c : {Escaped{"/\xff", "x", "/\\xff ,s \"x\""},
                          Escaped{"/dev\nname", "Up\r\nstage", "/dev\\x0aname ,s \"Up\\x0d\\x0astage\""},
                          Escaped{"/a\\b", "B\xC3\xBChne\x7f", "/a\\x5cb ,s \"B\\xc3\\xbchne\\x7f\""}})
        EXPECT_EQ(describe(report([&](auto& s)
                                  { s << osc::BeginMessage(c.address) << c.text << osc::EndMessage; })),
                  juce::String(c.logged));
    // The blob claims 0x7ffffff0 bytes where none follow, so the payload is shown in hex instead
    // of being decoded. The length of 12 leaves out the literal's own terminator.
    const char bad[] = "/ab\0,b\0\0\x7f\xff\xff\xf0";
    EXPECT_EQ(OscLog::describe(bad, 12),
              juce::String("malformed (12 bytes) 2f 61 62 00 2c 62 00 00 7f ff ff f0"));
}

TEST(OscLog, WritesOneStampedLinePerReportFromAnyThread)
{
    const juce::TemporaryFile temp(".log");
    {
        OscLog log(temp.getFile());
        ASSERT_TRUE(log.isOpen());
        const auto delay =
            report([](auto& s)
                   { s << osc::BeginMessage("/delay") << 12.5f << (osc::int32) 180 << osc::EndMessage; });
        HidReport tooLong{};
        // One more than the 62 bytes a report can hold, so the log gives the length and leaves the
        // payload alone.
        tooLong[1] = 63;

        std::vector<std::thread> threads;
        // Even threads log as sent and odd ones as received: 2 x 100 lines each way. `t` is
        // captured by value because the loop goes on changing it.
        for (int t = 0; t < 4; ++t)
            threads.emplace_back(
                [&, t]
                {
                    for (int i = 0; i < 100; ++i)
                        log.logReport(t % 2 == 0 ? OscLog::Direction::sent : OscLog::Direction::received,
                                      delay);
                });
        for (auto& t : threads)
            t.join();
        log.logReport(OscLog::Direction::received, tooLong);
        log.logReport(OscLog::Direction::sent, delay, false);
    }

    juce::StringArray lines;
    lines.addLines(temp.getFile().loadFileAsString());
    lines.removeEmptyStrings();
    // 4 x 100 lines from the threads and two more. The checks below index into the list, so a
    // wrong count has to stop the test.
    ASSERT_EQ(lines.size(), 402);
    // Must match the whole line, so text from two threads mixed into one line would fail.
    const std::regex line(R"(\d\d:\d\d:\d\d\.\d{3} (->|<-) /delay ,fi 12\.5 180)");
    int sent = 0;
    for (int i = 0; i < 400; ++i)
    {
        EXPECT_TRUE(std::regex_match(lines[i].toStdString(), line)) << lines[i];
        sent += lines[i].contains(" -> ") ? 1 : 0;
    }
    EXPECT_EQ(sent, 200);
    EXPECT_TRUE(lines[400].endsWith("<- report with length 63")) << lines[400];
    EXPECT_TRUE(lines[401].endsWith("-> /delay ,fi 12.5 180 (not written)")) << lines[401];
}
TEST(OscLog, KeepsReportsInMemoryUntilItsTimerWritesThem)
{
    // Nothing reaches the file on the thread that logs (the USB thread, inside
    // the link's timing); the message thread's timer writes it a moment later.
    const juce::TemporaryFile temp(".log");
    OscLog log(temp.getFile());
    ASSERT_TRUE(log.isOpen());
    const auto online = report([](auto& s) { s << osc::BeginMessage("/online") << osc::EndMessage; });
    log.logReport(OscLog::Direction::sent, online);
    // The message loop has not run since the report was logged, so the timer had no chance to
    // write.
    EXPECT_EQ(temp.getFile().getSize(), 0);

    // Runs the message loop so that the timer can fire, and gives up after five intervals.
    ASSERT_TRUE(testing_support::pumpUntil([&] { return temp.getFile().getSize() > 0; },
                                           OscLog::flushIntervalMs * 5));
    EXPECT_TRUE(temp.getFile().loadFileAsString().endsWith("-> /online ,\n"));
}
} // namespace
