/*
 * Checks the parameter tree: how parameters turn numbers and text into clamped integer steps and
 * back, how nodes string the texts of their parameters together, and how a path leads to a node.
 * Most tests build a ScopedTree of their own and work on its root, so nothing carries over to the
 * next test, while the cases within one test share that tree. Text goes from a node down to its
 * parameters, and each of them reports how many characters it used. Change messages arrive later,
 * when the message loop is run.
 */
#include "TreeTestSupport.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

using tree_test::ScopedTree;
using tree_test::textOf;

namespace
{
// The text is built in a local buffer and copied into the returned string before the buffer goes
// out of scope, so writeText has to end it with a NUL.
std::string paramText(Cparam& p)
{
    char buffer[Cnode::textBufferSize];
    p.writeText(buffer, sizeof(buffer));
    return buffer;
}

const float infinity = std::numeric_limits<float>::infinity();
// NaN makes every < and > false, so a clamp built from those alone would pass it on to the integer
// conversion.
const float notANumber = std::numeric_limits<float>::quiet_NaN();

// Counts deliveries, not sends: the callback runs from the message loop, so calls lags behind
// until the pending messages have been dispatched.
struct CountingListener : juce::ChangeListener
{
    void changeListenerCallback(juce::ChangeBroadcaster*) override { ++calls; }
    int calls = 0;
};
} // namespace

// A logarithmic parameter stores thousandths of a step, so 600 steps give values from 0 to 600000.
// setFloat works on that fine scale, while setValue, getValue and stepBy count in whole steps.
TEST(Cparam, LogarithmicFrequencyKeepsThousandthsOfAStep)
{
    std::unique_ptr<Cparam> f(Cparam::logarithmic("freq", 2, 20.0f, 20000.0f, 600, "%5.1f"));
    f->setFloat(1000.0f);
    // 600000 * ln(1000 / 20) / ln(20000 / 20) = 600000 * 0.566323 = 339794.
    EXPECT_EQ(f->value, 339794);
    // The thousandths are cut off, not rounded: 339.794 steps read as 339.
    EXPECT_EQ(f->getValue(), 339);
    // A thousandth of a step is about 0.012 Hz here and a whole step about 11.6 Hz, so this
    // tolerance fails as soon as the fraction of the step is lost.
    EXPECT_NEAR(f->getFloat(), 1000.0f, 0.05f);
    EXPECT_EQ(paramText(*f), "1000.0"); // wider than the field of 5

    f->setValue(600);
    EXPECT_EQ(f->value, 600000);
    EXPECT_FLOAT_EQ(f->getFloat(), 20000.0f); // limited to the top
    // One step down takes off 1000; five steps up from 599000 would give 604000 and stop at the
    // top.
    f->stepBy(-1);
    EXPECT_EQ(f->value, 599000);
    f->stepBy(5);
    EXPECT_EQ(f->value, 600000);
}

TEST(Cparam, SetFloatQuantisesAndClampsEveryKind)
{
    ScopedTree t;
    auto& r = t.root;
    struct Case
    {
        const char* what;
        Cparam& p;
        float x;
        // In stored units: whole steps, but thousandths of a step for the logarithmic kind.
        int expected;
    };
    // Delay has 50 steps per millisecond and ends at 300 ms, so 12.5 gives 625 and 400 stops at
    // 15000. The hwl quality runs from 10 to 60 in six steps of 8.33, so 20 lies 1.2 steps up and
    // becomes 1, while 1.0 is below the range and becomes 0.
    const Case cases[] = {
        {"delay 12.5 ms", r.delay.del, 12.5f, 625},
        {"delay below range", r.delay.del, -5.0f, 0},
        {"delay 400 ms", r.delay.del, 400.0f, 15000},
        {"input gain -29.7 dB", r.input.gain, -29.7f, 1},
        {"limiter -0.2 dB", r.limiter.thres, -0.2f, 60},
        {"hwl gain -6.5 dB", r.hwl.bands[4]->gain, -6.5f, 24},
        {"hwl quality 20", r.hwl.bands[4]->qual, 20.0f, 1},
        {"hwl quality 1.0", r.hwl.bands[4]->qual, 1.0f, 0},
        {"peq gain 3 dB", r.peq.bands[1]->gain, 3.0f, 180},
        {"peq gain -20 dB", r.peq.bands[1]->gain, -20.0f, 0},
        {"xover 1000 Hz", r.xover.freq, 1000.0f, 600000},
        {"xover 10 Hz", r.xover.freq, 10.0f, 0},
        {"integer truncates", r.position.spkpos, 3.9f, 3},
        {"integer above range", r.position.spkpos, 9.0f, 5},
        {"integer below range", r.lanecast.channel, -3.0f, 1},
        {"choice truncates", r.peq.bands[0]->type, 4.5f, 4},
    };
    for (const auto& c : cases)
    {
        c.p.setFloat(c.x);
        EXPECT_EQ(c.p.value, c.expected) << c.what;
    }
}

// Converting a NaN, or a float beyond the range of int, to an int is undefined in C++, so the
// limits have to be applied while the number is still a float. NaN belongs to neither end and has
// to leave the parameter alone.
TEST(Cparam, SetFloatSurvivesValuesNoIntegerCanHold)
{
    ScopedTree t;
    auto& r = t.root;
    // Start each parameter in the middle, then check where each input leaves it.
    struct Case
    {
        const char* what;
        Cparam& p;
        float x;
        enum
        {
            unchanged,
            lowEnd,
            highEnd
        } result;
    };
    // The logarithm of 0 is minus infinity and that of a negative number is NaN, yet both inputs
    // belong at the low end, while a NaN passed in changes nothing. The two kinds of NaN can only
    // be told apart before the logarithm is taken.
    const Case cases[] = {
        {"linear NaN", r.delay.del, notANumber, Case::unchanged},
        {"linear +inf", r.delay.del, infinity, Case::highEnd},
        {"linear -inf", r.delay.del, -infinity, Case::lowEnd},
        {"linear huge", r.delay.del, 3e38f, Case::highEnd},
        {"linear huge negative", r.delay.del, -3e38f, Case::lowEnd},
        {"log NaN", r.xover.freq, notANumber, Case::unchanged},
        {"log +inf", r.xover.freq, infinity, Case::highEnd},
        {"log -inf", r.xover.freq, -infinity, Case::lowEnd},
        {"log zero", r.peq.bands[0]->freq, 0.0f, Case::lowEnd},
        {"log negative", r.peq.bands[0]->freq, -100.0f, Case::lowEnd},
        {"log tiny positive", r.peq.bands[0]->qual, 1e-38f, Case::lowEnd},
        {"log huge", r.peq.bands[0]->qual, 3e38f, Case::highEnd},
        {"integer NaN", r.xover.type, notANumber, Case::unchanged},
        {"integer huge", r.xover.type, 1e20f, Case::highEnd},
        {"integer -inf", r.xover.type, -infinity, Case::lowEnd},
        {"choice +inf", r.hwl.bands[0]->type, infinity, Case::highEnd},
    };
    for (const auto& c : cases)
    {
        // The middle differs from both ends, so an ignored input cannot be mistaken for a clamped
        // one. minValue and maxValue are in the same stored units as value.
        const int middle = (c.p.minValue + c.p.maxValue) / 2;
        // Set directly, because several cases reuse one parameter and would otherwise start where
        // the case before left it.
        c.p.value = middle;
        c.p.setFloat(c.x);
        const int expected =
            c.result == Case::unchanged ? middle : (c.result == Case::lowEnd ? c.p.minValue : c.p.maxValue);
        EXPECT_EQ(c.p.value, expected) << c.what;
    }
}

// Whole steps are multiplied by 1000 for storage, and the largest int times 1000 does not fit in
// an int. The limits therefore have to apply before the product is formed, or the product needs a
// wider type.
TEST(Cparam, SetValueAndStepByClampWithoutOverflow)
{
    ScopedTree t;
    auto& f = t.root.peq.bands[0]->freq;
    f.setValue(std::numeric_limits<int>::max());
    EXPECT_EQ(f.value, 600000);
    f.setValue(std::numeric_limits<int>::min());
    EXPECT_EQ(f.value, 0);
    f.stepBy(std::numeric_limits<int>::max());
    EXPECT_EQ(f.value, 600000);

    auto& ch = t.root.lanecast.channel;
    // The channel's range starts at 1, so 0 is pulled up to it; 100 steps from there would give
    // 101 and stop at 16.
    ch.setValue(0);
    EXPECT_EQ(ch.getValue(), 1);
    ch.stepBy(100);
    EXPECT_EQ(ch.getValue(), 16);
}

// parseText returns the number of characters it used, which need not be the whole text: "+180
// rest" uses 4 and leaves the blank to the caller. Numbers beyond the range are consumed to their
// last digit and then clamped.
TEST(Cparam, ParseTextByKind)
{
    ScopedTree t;
    auto& r = t.root;
    // The table keeps only a pointer into this string, so the string has to live as long as the
    // table.
    const std::string nines(500, '9');
    struct Case
    {
        const char* what;
        Cparam& p;
        const char* text;
        int used;
        const char* textAfter;
    };
    // A k takes the place of the decimal point and multiplies by a thousand: "1k2" is 1200 and
    // "0k1" is 100. Device names hold ten bytes, and "Monitor-" has 8, so a two-byte character
    // still fits after it. The UTF-8 literals are broken after \xbc because the d that follows is
    // a hex digit and would join the escape.
    const Case cases[] = {
        {"integer clamps", r.position.spkpos, "9", 1, "5"},
        {"integer with sign", r.xover.pol, "+180 rest", 4, "180"},
        {"integer negative clamps", r.xover.pol, "-5", 2, "0"},
        {"integer lone sign reads 0", r.xover.pol, "-", 1, "0"},
        {"integer endless digits clamp", r.xover.pol, "99999999999999999999999999", 26, "180"},
        {"linear thousands", r.delay.del, "0k1", 3, "100.00"},
        {"log thousands", r.peq.bands[0]->freq, "10k", 3, "10000.0"},
        {"log thousand and fraction", r.peq.bands[0]->freq, "1k2", 3, "1200.0"},
        {"log stops at second point", r.peq.bands[0]->qual, "1.5.3", 3, "1.50"},
        {"log endless digits clamp", r.peq.bands[0]->qual, nines.c_str(), 500, "10.00"},
        {"choice longest wins by order", r.peq.bands[0]->type, "LS12", 4, "LS12"},
        {"choice first match", r.peq.bands[0]->type, "LS6 100", 3, "LS6"},
        {"hwl choice", r.hwl.bands[0]->type, "SNGL", 4, "SNGL"},
        {"text keeps ten characters", r.devname.speakername, "ABCDEFGHIJKLMN", 10, "ABCDEFGHIJ"},
        {"text short", r.devname.speakername, "Stage L", 7, "Stage L"},
        // "Monitor-S" is 9 bytes, the "ü" after it two: it is left out whole.
        {"text cut before a split character", r.devname.speakername,
         "Monitor-S\xc3\xbc"
         "d",
         9, "Monitor-S"},
        {"text cut after a whole character", r.devname.speakername,
         "Monitor-\xc3\xbc"
         "d!",
         10, "Monitor-\xc3\xbc"},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.p.parseText(c.text), c.used) << c.what;
        EXPECT_EQ(paramText(c.p), c.textAfter) << c.what;
    }
}

// Linear and logarithmic parameters report failure with a count below 1 and keep their value. They
// do not skip leading blanks, so " 5" fails here although a node accepts blanks before its values.
TEST(Cparam, UnreadableTextIsAFailureAndStoresNothing)
{
    ScopedTree t;
    auto& r = t.root;
    r.delay.del.setFloat(12.5f);
    r.peq.bands[0]->freq.setFloat(1000.0f);
    for (const char* text : {"", "abc", "-", ".", " 5"})
    {
        EXPECT_LT(r.delay.del.parseText(text), 1) << text;
        EXPECT_LT(r.peq.bands[0]->freq.parseText(text), 1) << text;
    }
    // Checked once after the loop: a stray store by any one of the five texts would still show.
    EXPECT_EQ(r.delay.del.value, 625);
    EXPECT_EQ(r.peq.bands[0]->freq.value, 339794);

    // Integers read nothing from a letter and store 0 (clamped to the range).
    r.lanecast.channel.setValue(9);
    EXPECT_EQ(r.lanecast.channel.parseText("x"), 0);
    EXPECT_EQ(r.lanecast.channel.getValue(), 1);

    // A choice that matches no name keeps its value and reports the last name's
    // length, but never more than the text has.
    auto& type = r.peq.bands[0]->type;
    type.setValue(4);
    EXPECT_EQ(type.parseText("WXYZ 100"), 4);
    EXPECT_EQ(type.parseText("XYZ"), 3);
    EXPECT_EQ(type.value, 4);

    // So a short unknown name at the end of a preset line ends the line there
    // (the band reads nothing past the end of its text).
    auto& band = *r.peq.bands[0];
    band.freq.setFloat(1000.0f);
    const std::string line = "X";
    // The type reports the single character as used, the text is then at its end, and the band
    // returns 0, the same as for a line with fewer values than parameters.
    EXPECT_EQ(band.parseText(line.c_str()), 0);
    EXPECT_FLOAT_EQ(band.freq.getFloat(), 1000.0f);
}

TEST(Cparam, InitialValuesAndKinds)
{
    ScopedTree t;
    auto& r = t.root;
    EXPECT_EQ(r.lanecast.channel.getValue(), 1);
    EXPECT_EQ(r.delay.pol.getValue(), 0);
    EXPECT_FLOAT_EQ(r.limiter.thres.getFloat(), -30.0f);
    EXPECT_FLOAT_EQ(r.xover.freq.getFloat(), 50.0f);
    EXPECT_FLOAT_EQ(r.peq.bands[0]->qual.getFloat(), 0.1f);
    EXPECT_EQ(paramText(r.peq.bands[0]->type), "OFF");
    EXPECT_EQ(paramText(r.devname.speakername), "");
    EXPECT_EQ(r.devname.speakername.getFloat(), 0.0f);

    // The crossover's top is the float 399.98, not 400.
    std::uint32_t bits;
    // The bits are compared because 399.98 reads as 400.0 with one decimal. memcpy gets at them
    // without breaking the aliasing rules.
    std::memcpy(&bits, &r.xover.freq.top, sizeof(bits));
    EXPECT_EQ(bits, 0x43c7fd71u);
    r.xover.freq.setValue(600);
    EXPECT_FLOAT_EQ(r.xover.freq.getFloat(), 399.98f);

    EXPECT_EQ(r.delay.del.kind, Cparam::linearKind);
    EXPECT_EQ(r.delay.pol.kind, Cparam::integerKind);
    EXPECT_EQ(r.peq.bands[0]->type.kind, Cparam::choiceKind);
    EXPECT_EQ(r.peq.bands[0]->freq.kind, Cparam::logKind);
    EXPECT_EQ(r.devname.speakername.kind, Cparam::textKind);
    EXPECT_EQ(r.devname.speakername.name, std::string("speakername"));

    // HWL quality runs 10.0, 18.3, 26.7, 35.0, 43.3, 51.7, 60.0.
    auto& q = r.hwl.bands[0]->qual;
    std::string steps;
    for (int s = 0; s <= 6; ++s)
    {
        // Step s stands for 10 + s * 50 / 6, so step 1 is 18.33 and is written as 18.3.
        q.setValue(s);
        steps += paramText(q) + " ";
    }
    EXPECT_EQ(steps, "10.0 18.3 26.7 35.0 43.3 51.7 60.0 ");
}

// A node writes a blank before each value, then the value in its own field width: 12.50 fills five
// of six columns, which makes two blanks in front. An empty device name leaves just the separating
// blank.
TEST(Cnode, TextFormOfNodes)
{
    ScopedTree t;
    auto& r = t.root;
    r.delay.del.setFloat(12.5f);
    r.delay.pol.setValue(180);
    EXPECT_EQ(textOf(r.delay), "  12.50 180");

    r.xover.freq.setFloat(100.0f);
    EXPECT_EQ(textOf(r.xover), " 0 100.0 0");

    auto& band = *r.peq.bands[0];
    EXPECT_EQ(band.parseText("LS6 100.0 +0.0 1.0"), 0);
    EXPECT_EQ(textOf(band), " LS6 100.0  +0.0 1.00");

    EXPECT_EQ(textOf(r.devname), " ");
    r.devname.speakername.parseText("Main");
    EXPECT_EQ(textOf(r.devname), " Main");

    // A buffer too short for the text is cut, never overrun.
    char small[6];
    // The size includes the closing NUL, so six bytes hold five characters.
    r.delay.writeText(small, sizeof(small));
    EXPECT_STREQ(small, "  12.");
}

// A node returns 0 when it could read what was there, even if values were missing at the end, and
// -1 when a parameter could not read its value. It stores while it reads, so a -1 does not take
// back the values before the bad one.
TEST(Cnode, ParseTextReadsValuesInOrderAndStopsAtTheFirstBadOne)
{
    ScopedTree t;
    auto& d = t.root.delay;

    EXPECT_EQ(d.parseText(" 0.00 0"), 0);
    d.del.setFloat(5.0f);
    d.pol.setValue(90);
    EXPECT_EQ(d.parseText(" 1.00"), 0); // the second keeps its value
    EXPECT_EQ(d.del.value, 50);
    EXPECT_EQ(d.pol.getValue(), 90);

    EXPECT_EQ(d.parseText("   2.00    45   "), 0); // any number of blanks
    EXPECT_EQ(d.del.value, 100);
    EXPECT_EQ(d.pol.getValue(), 45);

    EXPECT_EQ(d.parseText("3.00,7"), 0); // stops at a character that is not a blank
    EXPECT_EQ(d.del.value, 150);
    EXPECT_EQ(d.pol.getValue(), 45);

    EXPECT_EQ(d.parseText("4.00 x"), -1); // the first keeps what it read
    EXPECT_EQ(d.del.value, 200);
    EXPECT_EQ(d.pol.getValue(), 0); // the integer read nothing and stored 0

    EXPECT_EQ(d.parseText("abc 7"), -1);
    EXPECT_EQ(d.del.value, 200);

    auto& p = t.root.position;
    EXPECT_EQ(p.parseText("q"), -1);
    EXPECT_EQ(p.spkpos.getValue(), 0);

    // The device name reports what it took, so its line is not a failure.
    EXPECT_EQ(t.root.devname.parseText("FOH Left"), 0);
    EXPECT_STREQ(t.root.devname.speakername.getText(), "FOH Left");
}

// Both texts are read before the message loop runs, so one pending message stands for the two
// changes.
TEST(Cnode, NotifiesOncePerBurstAfterTextIsRead)
{
    ScopedTree t;
    CountingListener listener;
    t.root.delay.addChangeListener(&listener);
    t.root.delay.parseText(" 1.00 2");
    t.root.delay.parseText(" 3.00 4");
    testing_support::dispatchPending();
    EXPECT_EQ(listener.calls, 1); // coalesced

    t.root.delay.parseText("x");
    testing_support::dispatchPending();
    EXPECT_EQ(listener.calls, 1); // nothing read, nothing announced
    // The listener is declared after the tree and destroyed before it, so without this call the
    // node would be left holding a dangling pointer.
    t.root.delay.removeChangeListener(&listener);
}

// An address is the path of names from the root, whose own address is empty. Bands count from 01
// with two digits, so bands[0] is "/peq/01". The type tags have one letter per parameter in order:
// s for a choice or text, f for a linear or logarithmic one, i for an integer; a section such as
// peq has none of its own.
TEST(Croot, TreeShapeAddressesAndTypeTags)
{
    ScopedTree t;
    auto& r = t.root;
    EXPECT_EQ(std::string(r.delay.address), "/delay");
    EXPECT_EQ(r.delay.addressLength, 6);
    EXPECT_EQ(std::string(r.peq.bands[0]->address), "/peq/01");
    EXPECT_EQ(std::string(r.hwl.bands[7]->address), "/hwl/08");
    EXPECT_EQ(std::string(r.peq.bands[0]->freq.address), "/peq/01/freq");
    EXPECT_EQ(std::string(r.address), "");

    struct Tags
    {
        Cnode& node;
        const char* tags;
    };
    const Tags tags[] = {
        {*r.peq.bands[0], "sfff"}, {*r.hwl.bands[3], "sfff"}, {r.delay, "fi"},   {r.limiter, "f"},
        {r.xover, "ifi"},          {r.input, "ifi"},          {r.position, "i"}, {r.setup, "ii"},
        {r.lanecast, "ii"},        {r.devname, "s"},          {r.peq, ""}};
    for (const auto& c : tags)
        EXPECT_EQ(c.node.typeTags(), c.tags) << c.node.address;

    // Groups and ids tell changed nodes apart.
    EXPECT_EQ(r.peq.bands[2]->kind, 2);
    // A band's id is its number, counted from 1, times 256: bands[2] gives 768. The parameter ids
    // checked below stay under 256.
    EXPECT_EQ(r.peq.bands[2]->id, 3 * 256);
    EXPECT_EQ(r.hwl.bands[7]->id, 8 * 256);
    EXPECT_EQ(r.hwl.kind, 3);
    EXPECT_EQ(r.devname.id, 7);
    EXPECT_EQ(r.lanecast.id, 2);
    EXPECT_EQ(r.delay.pol.id, 4);
    EXPECT_EQ(r.peq.bands[0]->gain.id, 2);

    // The ring: the last child points back to its parent; a leaf points to itself.
    EXPECT_EQ(r.delay.pol.nextSibling, &r.delay);
    EXPECT_EQ(r.delay.del.firstChild, &r.delay.del);
    EXPECT_EQ(r.devname.nextSibling, &r);
    EXPECT_EQ(r.parent, nullptr);
    // There is no result to check here: the calls pass by returning, once for the whole tree and
    // once for a single leaf.
    r.refresh();
    r.delay.del.refresh();
}

// A segment may be the beginning of a name but not longer than it: "pe" finds peq, "delayed" finds
// nothing, and "1" is not the beginning of "01". Paths have no leading slash and end at a comma,
// so a message line can be passed from its second character on.
TEST(Croot, FindNode)
{
    ScopedTree t;
    auto& r = t.root;
    struct Case
    {
        const char* path;
        Cnode* expected;
    };
    const Case cases[] = {
        {"peq/01", r.peq.bands[0]},
        {"pe/01", r.peq.bands[0]},
        {"pe/1", nullptr},
        {"peq/", nullptr},
        {"peq", &r.peq},
        {"delay,fi", &r.delay},
        {"delay,fi    0.00 0", &r.delay},
        {"d", &r.delay}, // the first child that starts with the segment
        {"dev", &r.devname},
        {"peq/01/freq", &r.peq.bands[0]->freq},
        {"peq/01/q", &r.peq.bands[0]->qual},
        {"hwl/08", r.hwl.bands[7]},
        {"hwl/09", nullptr},
        {"peq/05", nullptr},
        {"hwl/8", nullptr},
        {"", nullptr},
        {"/delay", nullptr},
        {"delayed", nullptr},
        {"lanecast/channel", &r.lanecast.channel},
        {"model", &r.model},
    };
    for (const auto& c : cases)
        EXPECT_EQ(r.findNode(c.path), c.expected) << '"' << c.path << '"';

    EXPECT_EQ(r.findNode("peq/01xyz", 6), r.peq.bands[0]); // the length bounds the path
    EXPECT_EQ(r.findNode("peq/01", 3), &r.peq);
    // A length of 0 makes an empty path, which finds nothing rather than the root.
    EXPECT_EQ(r.findNode("peq/01", 0), nullptr);
    EXPECT_EQ(r.findNode(nullptr), nullptr);
}

// The 4 peq bands, 8 hwl bands and 11 single nodes make 23; the sections peq and hwl and the
// parameters are passed over. Presets are written in this order, so changing it changes the files.
TEST(Croot, MessageNodesInTreeOrder)
{
    ScopedTree t;
    std::vector<std::string> addresses;
    t.root.forEachMessageNode([&](Cnode& n) { addresses.push_back(n.address); });
    const std::vector<std::string> expected = {
        "/peq/01",   "/peq/02", "/peq/03",  "/peq/04", "/hwl/01",   "/hwl/02",  "/hwl/03", "/hwl/04",
        "/hwl/05",   "/hwl/06", "/hwl/07",  "/hwl/08", "/delay",    "/limiter", "/xover",  "/input",
        "/position", "/eqmode", "/hwlmode", "/setup",  "/lanecast", "/model",   "/devname"};
    EXPECT_EQ(addresses, expected);
}
