// korvane-preset list, pull and push against the speaker program: several
// speakers at once, each on its own link, with what each received and holds.
#include "program/ProgramRig.h"
#include "tools/preset/PresetTool.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <vector>

using program_rig::SpeakerProgram;

namespace
{
// The expected texts below depend on what this preset holds: model KX12, 23 settings, `/peq/01`
// first and `/devname "Stage Left"` last. A change to it also shifts the message counts that the
// mid-push test relies on.
const juce::File fixture = juce::File(KORVANE_SOURCE_DIR).getChildFile("tests/fixtures/stage-left.vpr");

// As the tests expect it, status 0 means everything asked for was done, 1 that a speaker failed or
// a diff found differences, and 2 that the request itself was refused or did not say which
// speaker.
struct Outcome
{
    int status;
    juce::String out;
    juce::String err;
};

/** The arguments of every list, in order. */
juce::StringArray join(std::initializer_list<juce::StringArray> parts)
{
    juce::StringArray all;
    for (const auto& part : parts)
        all.addArray(part);
    return all;
}

// Runs the tool inside the test process with streams of its own, so its status and both texts can
// be checked directly; only the speakers are separate programs.
Outcome tool(const juce::StringArray& args)
{
    std::ostringstream out, err;
    const int status = PresetTool::run(args, out, err);
    // Read as UTF-8 because a diff prints an arrow between the old and the new value, which is not
    // ASCII.
    return {status, juce::String::fromUTF8(out.str().c_str()), juce::String::fromUTF8(err.str().c_str())};
}

/** Speaker programs, one per argument list, each with its own serial number
    ("KV-1", "KV-2", ...) unless the arguments give one. */
struct Speakers
{
    explicit Speakers(const std::vector<juce::StringArray>& each)
    {
        int n = 0;
        // Taken by copy, as a serial number may be added to it.
        for (auto args : each)
        {
            // Counts speakers, not serials handed out, so the number is the position: the third is
            // "KV-3" even if the second brought its own serial.
            ++n;
            if (!args.contains("--serial"))
                args.addArray({"--serial", "KV-" + juce::String(n)});
            programs.push_back(std::make_unique<SpeakerProgram>(args));
            // An ASSERT cannot be used in a constructor, so a speaker that did not start is
            // recorded as a failure and the test goes on.
            EXPECT_TRUE(programs.back()->ready);
        }
    }

    /** "--device unix:..." for every speaker. */
    juce::StringArray devices() const
    {
        // Keeps the order of the programs, which is also the order in which the tests expect the
        // tool's lines.
        juce::StringArray args;
        for (auto& p : programs)
            args.addArray({"--device", p->device()});
        return args;
    }

    // Counts from zero without a bounds check: `speakers[0]` is "KV-1" unless its arguments gave
    // another serial.
    SpeakerProgram& operator[](size_t i) { return *programs[i]; }

    std::vector<std::unique_ptr<SpeakerProgram>> programs;
};

/** Pulls speaker `serial` into a file in `folder` and diffs `preset` with it. */
Outcome pulledDiff(const Speakers& speakers, const juce::String& serial, const juce::File& preset,
                   const juce::File& folder)
{
    // Named after the serial, so pulls from several speakers can share one folder without
    // overwriting each other.
    const auto pulled = folder.getChildFile(serial + ".vpr");
    // All devices are passed on, so `--serial` has to narrow them to one: a pull writes a single
    // file.
    const auto pull =
        tool(join({{"pull", "--serial", serial, "-o", pulled.getFullPathName()}, speakers.devices()}));
    EXPECT_EQ(pull.status, 0) << pull.err;
    EXPECT_EQ(pull.out, "pulled " + pulled.getFullPathName() + "\n");
    return tool({"diff", preset.getFullPathName(), pulled.getFullPathName()});
}

// TemporaryFile only picks an unused name, so the directory has to be created here before anything
// can be written into it.
struct Folder
{
    Folder() { EXPECT_TRUE(file.getFile().createDirectory()); }
    juce::File get() const { return file.getFile(); }
    const juce::TemporaryFile file;
};
} // namespace

// Covers the push from both ends: what the tool prints, and what each speaker logged and gives
// back when pulled. The latencies make the speakers finish at different times, yet the report must
// still come in device order.
TEST(SpeakerCommands, PushReachesSeveralSpeakersAtOnceAndAPullOfEachEqualsTheFile)
{
    // Different answer times; the last is a speaker of another model.
    Speakers speakers({{"--latency", "0", "--name", "Left"},
                       {"--latency", "15", "--name", "Right"},
                       {"--latency", "40", "--name", "Fill"},
                       {"--model", "11", "--name", "Sub"}});
    const Folder folder;

    const auto push = tool(join(
        {{"push", fixture.getFullPathName(), "--all", "--slot", "7", "--name", "Show"}, speakers.devices()}));
    // One refused speaker is enough for status 1, although the other three took the preset.
    EXPECT_EQ(push.status, 1) << push.out << push.err;
    const char* expected[] = {
        "KV-1 KX12 \"Left\": pushed 23 settings, verified, stored in slot 7 as \"Show\"",
        "KV-2 KX12 \"Right\": pushed 23 settings, verified, stored in slot 7 as \"Show\"",
        "KV-3 KX12 \"Fill\": pushed 23 settings, verified, stored in slot 7 as \"Show\"",
        "KV-4 GD82-P \"Sub\": failed: the preset is for KX12, the speaker is a GD82-P (--force sends it "
        "anyway)",
    };
    // Without trimEnd the final newline would count as an extra, empty line.
    EXPECT_EQ(juce::StringArray::fromLines(push.out.trimEnd()),
              juce::StringArray(expected, (int) std::size(expected)))
        << push.out;

    for (size_t i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(speakers[i].device());
        // Every setting in tree order, then the slot stored, then offline.
        const auto log = speakers[i].logText();
        // In the speaker's log "<-" marks what it received and "->" what it sent. A text that is
        // missing gives -1, which breaks the chain of comparisons below wherever it occurs.
        const int first = log.indexOf("<- /peq/01 \"LS12\" 120.2 -3.5");
        const int last = log.indexOf("<- /devname \"Stage Left\"");
        const int stored = log.indexOf("-> /preset/save 7 0 \"Show\"");
        EXPECT_TRUE(first >= 0 && first < last && last < stored) << speakers[i].lastLines();
        // The search starts at the stored reply, so an earlier "/offline" cannot satisfy it.
        EXPECT_TRUE(log.indexOf(stored, "<- /offline") > stored);

        const auto diff = pulledDiff(speakers, "KV-" + juce::String(i + 1), fixture, folder.get());
        EXPECT_EQ(diff.status, 0) << diff.out << diff.err;
        EXPECT_EQ(diff.out, "");
    }
    // Straight from the speaker, without a file between.
    const auto direct =
        tool(join({{"diff", fixture.getFullPathName()}, speakers.devices(), {"--serial", "KV-2"}}));
    EXPECT_EQ(direct.status, 0) << direct.out << direct.err;
    EXPECT_EQ(direct.out, "");

    // The speaker of another model was told nothing of the preset.
    EXPECT_FALSE(speakers[3].said("<- /peq/01 \"LS12\""));
    EXPECT_FALSE(speakers[3].said("<- /online"));

    // Asked to, it takes the preset anyway; then only the model tells the pulled file apart.
    const auto forced =
        tool(join({{"push", fixture.getFullPathName(), "--serial", "KV-4", "--force"}, speakers.devices()}));
    // Only the chosen speaker counts towards the status now, hence 0. No slot was asked for, so
    // the line ends at "verified".
    EXPECT_EQ(forced.status, 0) << forced.out << forced.err;
    EXPECT_EQ(forced.out, "KV-4 GD82-P \"Sub\": pushed 23 settings, verified\n");
    const auto diff = pulledDiff(speakers, "KV-4", fixture, folder.get());
    EXPECT_EQ(diff.status, 1);
    EXPECT_EQ(diff.out, juce::String::fromUTF8("Model: KX12 (2) \xe2\x86\x92 GD82-P (11)\n"));
}

// The second speaker falls silent but keeps running, the third ends its process; the user must be
// told the same of both. Both stop after 52 messages, 46 of them spent on coming online, so 6
// belong to the push: enough for the first setting, too few for all 23. If the number of messages
// needed to come online changes, 52 has to change with it.
TEST(SpeakerCommands, ASpeakerThatStopsAnsweringOrVanishesMidPushIsReportedAndTheOthersGoOn)
{
    // 46 messages bring a speaker online (its "/info" and "/online", 23 value
    // requests, 20 slot names, the meters); the push's own messages follow.
    Speakers speakers(
        {{"--latency", "5"}, {"--mute-after", "52"}, {"--quit-after", "52"}, {"--latency", "20"}});
    const Folder folder;
    // Nothing listens at this path. Such a device is reported on the error stream, so the normal
    // output still has four lines.
    const auto none = folder.get().getChildFile("nobody.sock");

    const auto push = tool(join({{"push", fixture.getFullPathName(), "--all"},
                                 speakers.devices(),
                                 {"--device", "unix:" + none.getFullPathName()}}));
    EXPECT_EQ(push.status, 1);
    const auto lines = juce::StringArray::fromLines(push.out.trimEnd());
    ASSERT_EQ(lines.size(), 4) << push.out;
    EXPECT_EQ(lines[0], "KV-1 KX12 \"KX12\": pushed 23 settings, verified");
    EXPECT_EQ(lines[1], "KV-2 KX12 \"KX12\": failed: lost: it stopped answering or was unplugged");
    EXPECT_EQ(lines[2], "KV-3 KX12 \"KX12\": failed: lost: it stopped answering or was unplugged");
    EXPECT_EQ(lines[3], "KV-4 KX12 \"KX12\": pushed 23 settings, verified");
    EXPECT_TRUE(push.err.contains(none.getFullPathName() + ": no speaker there")) << push.err;

    // The two that stopped got part of the preset and nothing after it.
    for (size_t i : {1u, 2u})
    {
        EXPECT_TRUE(speakers[i].said("<- /peq/01 \"LS12\"")) << speakers[i].lastLines();
        EXPECT_FALSE(speakers[i].said("<- /devname \"Stage Left\""));
    }
    // The process may still be ending when the push returns, so this waits instead of checking
    // once.
    EXPECT_TRUE(program_rig::waitFor([&] { return !speakers[2].program.process.isRunning(); }, 5000))
        << "the speaker that vanished is still there";
    // The others hold the preset.
    for (const char* serial : {"KV-1", "KV-4"})
    {
        const auto diff = pulledDiff(speakers, serial, fixture, folder.get());
        EXPECT_EQ(diff.status, 0) << serial << diff.out << diff.err;
    }
}

TEST(SpeakerCommands, ListSaysWhoIsThereAndPullNeedsToKnowWhichOne)
{
    // The second speaker is given no firmware, so the "V1.11" expected of it below is the
    // program's default.
    Speakers speakers({{"--name", "Left", "--firmware", "V1.12"}, {"--model", "9", "--name", "Centre"}});
    const auto list = tool(join({{"list"}, speakers.devices()}));
    EXPECT_EQ(list.status, 0) << list.err;
    EXPECT_EQ(list.out, "KV-1\tKX12\t\"Left\"\tV1.12\t" + speakers[0].device() + "\n" +
                            "KV-2\tMR152-P\t\"Centre\"\tV1.11\t" + speakers[1].device() + "\n");

    const auto json = tool(join({{"list", "--json", "--serial", "KV-2"}, speakers.devices()}));
    EXPECT_EQ(json.status, 0) << json.err;
    const auto parsed = juce::JSON::parse(json.out);
    ASSERT_TRUE(parsed.isArray()) << json.out;
    // The serial filter leaves one entry, but the result is still an array.
    ASSERT_EQ(parsed.size(), 1);
    EXPECT_EQ(parsed[0]["serial"].toString(), "KV-2");
    EXPECT_EQ((int) parsed[0]["model"], 9);
    EXPECT_EQ(parsed[0]["modelName"].toString(), "MR152-P");
    EXPECT_EQ(parsed[0]["name"].toString(), "Centre");
    EXPECT_EQ(parsed[0]["firmware"].toString(), "V1.11");

    // Listing changes nothing: no speaker went online.
    for (size_t i = 0; i < 2; ++i)
        EXPECT_FALSE(speakers[i].said("<- /online"));

    const Folder folder;
    const auto out = folder.get().getChildFile("x.vpr").getFullPathName();
    struct Case
    {
        juce::StringArray args;
        int status;
        const char* says;
    } cases[] = {
        {join({{"pull", "-o", out}, speakers.devices()}), 2,
         "2 speakers are attached: name one with --serial"},
        {join({{"pull", "-o", out, "--serial", "KV-9"}, speakers.devices()}), 1,
         "KV-9: no speaker with this serial"},
        {join({{"list", "--serial", "KV-9"}, speakers.devices()}), 1, "KV-9: no speaker with this serial"},
        {join({{"push", fixture.getFullPathName()}, speakers.devices()}), 2, "2 speakers are attached"},
    };
    // Not saying which of several speakers is meant gives 2, while a serial that none of them has
    // gives 1. The output path is shared, so the check after each case also shows that no refused
    // pull left a file behind.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.args.joinIntoString(" "));
        const auto outcome = tool(c.args);
        EXPECT_EQ(outcome.status, c.status);
        EXPECT_TRUE(outcome.err.contains(c.says)) << outcome.err;
        EXPECT_FALSE(juce::File(out).exists());
    }
    for (size_t i = 0; i < 2; ++i)
        EXPECT_FALSE(speakers[i].said("<- /online")) << "a speaker not chosen went online";
}

TEST(SpeakerCommands, BadArgumentsAndABadPresetTalkToNoSpeaker)
{
    // The type is spelled out to mean one speaker with no arguments; bare nested braces could be
    // read differently.
    Speakers speakers(std::vector<juce::StringArray>{juce::StringArray()});
    const auto device = speakers[0].device();
    const Folder folder;
    const auto bad = folder.get().getChildFile("bad.vpr");
    // This file exists and can be read, so its refusal has to come from the unknown address in it;
    // "/no/such.vpr" below covers the missing file.
    bad.replaceWithText("Bad\nKVMODELCODE 2\nBEGIN_OSC_DATA\n/nosuch,f 1\nEND_OSC_DATA");
    const auto preset = fixture.getFullPathName();
    for (const auto& args : {
             // Slots 1 and 21 are refused where 7 was accepted above, and "Eleven char" is 11
             // characters long. Two serials cannot share the one file a pull writes, and `--all`
             // contradicts `--serial`.
             juce::StringArray{"push", "--device", device},
             juce::StringArray{"push", preset, "--device", device, "--slot", "1", "--name", "X"},
             juce::StringArray{"push", preset, "--device", device, "--slot", "21", "--name", "X"},
             juce::StringArray{"push", preset, "--device", device, "--slot", "3"},
             juce::StringArray{"push", preset, "--device", device, "--slot", "3", "--name", "Eleven char"},
             juce::StringArray{"push", preset, "--device", device, "--all", "--serial", "KV-1"},
             juce::StringArray{"push", preset, "--device", "usb"},
             juce::StringArray{"push", preset, "--device", device, "--frobnicate"},
             juce::StringArray{"push", bad.getFullPathName(), "--device", device},
             juce::StringArray{"push", "/no/such.vpr", "--device", device},
             juce::StringArray{"pull", "--device", device},
             juce::StringArray{"pull", "--device", device, "--serial", "A", "--serial", "B", "-o", "x.vpr"},
             juce::StringArray{"list", "--device", device, "extra"},
         })
    {
        SCOPED_TRACE(args.joinIntoString(" "));
        const auto outcome = tool(args);
        EXPECT_EQ(outcome.status, 2);
        EXPECT_TRUE(outcome.err.isNotEmpty());
    }
    // All cases but the "usb" one name this running speaker, so the missing "/info" shows that
    // they were refused before any link was used.
    EXPECT_FALSE(speakers[0].said("<- /info")) << speakers[0].lastLines();
}
