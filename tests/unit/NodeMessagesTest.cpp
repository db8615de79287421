/*
 * Sends OSC messages into the nodes of a parameter tree and out of them again. On the way in,
 * receive() builds a packet in memory and delivers it to the node at a path, and the node's text
 * shows what was stored. On the way out, sendMessage() puts a packet into a CapturingQueue, which
 * it reaches through a global pointer, so the queue must exist before the send. The round trip
 * joins both ways across two trees. Listener callbacks arrive through the message loop, which has
 * to be run before they are counted.
 */
#include "TreeTestSupport.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using tree_test::CapturingQueue;
using tree_test::describe;
using tree_test::ScopedTree;
using tree_test::textOf;

namespace
{
using Args = std::function<void(osc::OutboundPacketStream&)>;

/** Delivers a message with the arguments written by `args` to the node at `path`. */
void receive(Croot& root, const char* path, const Args& args)
{
    char buffer[256];
    osc::OutboundPacketStream stream(buffer, sizeof(buffer));
    Cnode* node = root.findNode(path);
    // ASSERT_NE returns from this helper alone; the calling test carries on after an unknown path.
    ASSERT_NE(node, nullptr) << path;
    stream << osc::BeginMessage(node->address);
    args(stream);
    stream << osc::EndMessage;
    // Exceptions from the node's handler pass through here to the caller, which the test of
    // malformed messages depends on.
    tree_test::deliver(*node, stream);
}

// Counts change callbacks. They are delivered by the message loop, so `calls` means nothing until
// pending messages have been dispatched.
struct CountingListener : juce::ChangeListener
{
    void changeListenerCallback(juce::ChangeBroadcaster*) override { ++calls; }
    int calls = 0;
};

/** Well-formed arguments for a node's type tags. */
void writeArgs(osc::OutboundPacketStream& s, const std::string& tags)
{
    // One argument per tag, so "fi" gives 1.0 and 1. A tag other than i or f gets the text "PEQ".
    for (char c : tags)
    {
        if (c == 'i')
            s << (osc::int32) 1;
        else if (c == 'f')
            s << 1.0f;
        else
            s << "PEQ";
    }
}
} // namespace

TEST(NodeMessages, ReceivedValuesAreStoredClampedAndQuantised)
{
    // All rows share this tree, so their order matters: the "NOPE" row for peq/01 expects the LS12
    // that the row before it stored.
    ScopedTree t;
    struct Case
    {
        const char* path;
        Args args;
        const char* text;
    };
    // Out-of-range numbers go to the nearest limit and the others to the nearest step: a delay of
    // 400 becomes 300.00, a limiter of -12.2 becomes -12.0. An unknown type name leaves the type
    // as it was, while the other arguments of that message are still stored.
    const Case cases[] = {
        {"delay", [](auto& s) { s << 12.5f << (osc::int32) 180; }, "  12.50 180"},
        {"delay", [](auto& s) { s << 400.0f << (osc::int32) 999; }, " 300.00 180"},
        {"limiter", [](auto& s) { s << -12.2f; }, " -12.0"},
        {"xover", [](auto& s) { s << (osc::int32) 3 << 100.0f << (osc::int32) 180; }, " 3 100.0 180"},
        {"xover", [](auto& s) { s << (osc::int32) 9 << 1000.0f << (osc::int32) -4; }, " 6 400.0 0"},
        {"input", [](auto& s) { s << (osc::int32) 3 << -29.7f << (osc::int32) 1; }, " 3 -29.5 1"},
        {"position", [](auto& s) { s << (osc::int32) 9; }, " 5"},
        {"eqmode", [](auto& s) { s << (osc::int32) 7; }, " 7"},
        {"hwlmode", [](auto& s) { s << (osc::int32) 5; }, " 4"},
        {"setup", [](auto& s) { s << (osc::int32) 1 << (osc::int32) 2; }, " 1 2"},
        {"lanecast", [](auto& s) { s << (osc::int32) 2 << (osc::int32) 0; }, " 2 1"},
        {"model", [](auto& s) { s << (osc::int32) 4; }, " 4"},
        {"devname", [](auto& s) { s << "FOH-Left-Main!"; }, " FOH-Left-M"},
        {"devname", [](auto& s) { s << ""; }, " "},
        {"peq/02", [](auto& s) { s << "HS6" << 10000.0f << 3.0f << 0.7f; }, " HS6 10000.0  +3.0 0.70"},
        {"peq/01", [](auto& s) { s << "LS12" << 100.0f << -20.0f << 20.0f; }, " LS12 100.0 -15.0 10.00"},
        {"peq/01", [](auto& s) { s << "NOPE" << 200.0f << 0.0f << 1.0f; }, " LS12 200.0  +0.0 1.00"},
        {"hwl/05", [](auto& s) { s << "SNGL" << 1000.0f << -6.5f << 20.0f; }, " SNGL 1000.0  -6.0 18.3"},
        {"hwl/01", [](auto& s) { s << "LOCK" << 40.0f << 0.0f << 1.0f; }, " LOCK  40.0  +0.0 10.0"},
    };
    for (const auto& c : cases)
    {
        receive(t.root, c.path, c.args);
        EXPECT_EQ(textOf(*t.root.findNode(c.path)), c.text) << c.path;
    }

    // Stored as steps: the EQ band's gain step and the quality in thousandths.
    EXPECT_EQ(t.root.peq.bands[1]->type.value, 4);
    // Steps of 0.1 counted from the lower limit of -15: (3.0 + 15) / 0.1 = 180.
    EXPECT_EQ(t.root.peq.bands[1]->gain.value, 180);
    EXPECT_NEAR(t.root.peq.bands[1]->freq.getFloat(), 10000.0f, 1.0f);
    EXPECT_NEAR(t.root.peq.bands[1]->qual.getFloat(), 0.7f, 1e-4f);
    // This gain has whole steps from -30, so the -6.5 sent was stored as -6, which is step 24.
    EXPECT_EQ(t.root.hwl.bands[4]->gain.value, 24);
    // Steps of about 8.33 from 10: the 20.0 sent is 1.2 steps up, so step 1 is stored and shown as
    // 18.3.
    EXPECT_EQ(t.root.hwl.bands[4]->qual.value, 1);
    // The highest step lies just below 400; the text shows 400.0 because it is rounded to one
    // decimal.
    EXPECT_NEAR(t.root.xover.freq.getFloat(), 399.98f, 1e-3f);
}

TEST(NodeMessages, SentMessagesCarryTheCurrentValues)
{
    ScopedTree t;
    CapturingQueue queue;
    auto& r = t.root;
    r.delay.del.setFloat(12.5f);
    r.delay.pol.setValue(180);
    r.input.source.setValue(3);
    r.input.gain.setFloat(-6.0f);
    r.input.remote.setValue(1);
    r.devname.speakername.parseText("Stage");
    r.peq.bands[0]->parseText("LS6 100.0 +0.0 1.0");
    r.hwl.bands[7]->parseText("AUTOM 10k -3 35");

    struct Case
    {
        Cnode& node;
        const char* expected;
    };
    // Lanecast and limiter were not set above, so their rows show the values of a fresh tree.
    const Case cases[] = {
        {r.delay, "/delay ,fi 12.5 180"},
        {r.input, "/input ,ifi 100 -6 1"}, // the source is never sent
        {r.lanecast, "/lanecast ,ii 0 1"},
        {r.limiter, "/limiter ,f -30"},
        {r.devname, "/devname ,s \"Stage\""},
        {*r.peq.bands[0], "/peq/01 ,sfff \"LS6\" 100 0 1"},
        {*r.hwl.bands[7], "/hwl/08 ,sfff \"AUTOM\" 10000 -3 35"},
    };
    for (const auto& c : cases)
    {
        // Emptied before each send, so that the count of one below belongs to this node alone.
        queue.packets.clear();
        c.node.sendMessage(c.node.address);
        ASSERT_EQ(queue.packets.size(), 1u) << c.node.address;
        const auto& p = *queue.packets[0];
        // A report has room for 62 bytes of OSC data, so a longer message could not be sent in
        // one.
        EXPECT_LE(p.size(), 62u);
        EXPECT_STREQ(p.address(), c.node.address);
        EXPECT_EQ(describe(p.data(), p.size()), c.expected);
    }

    // An empty name still has to go out as a string argument; leaving it out would make the
    // message one argument short.
    r.devname.speakername.parseText("");
    queue.packets.clear();
    r.devname.sendMessage(r.devname.address);
    EXPECT_EQ(describe(queue.packets[0]->data(), queue.packets[0]->size()), "/devname ,s \"\"");

    // Without a queue, packets are dropped quietly.
    setPacketQueue(nullptr);
    r.delay.sendMessage(r.delay.address);
    setPacketQueue(&queue);
}

TEST(NodeMessages, EveryNodeRoundTripsThroughItsOwnMessage)
{
    ScopedTree from;
    // Starts with fresh values, so a value that the message fails to carry shows up as a
    // difference in the text.
    ScopedTree to;
    CapturingQueue queue;
    auto& r = from.root;
    r.delay.parseText("123.46 90");
    r.limiter.parseText("-7.5");
    r.xover.parseText("2 120 180");
    // The first argument goes out as 100 whatever the source is, and a fresh tree that receives it
    // shows source 16. Another source here, such as 3, would not come back.
    r.input.parseText("16 +4.5 1");
    r.position.parseText("4");
    r.eqmode.parseText("6");
    r.hwlmode.parseText("3");
    r.setup.parseText("1 2");
    r.lanecast.parseText("2 16");
    r.model.parseText("7");
    r.devname.parseText("0123456789");
    const char* bands[] = {"PEQ 31.5 -14.9 0.3", "HC12 19k -0.1 9.9", "LC12 250 +15 4.5",
                           "HS12 2k2 +7.3 0.71"};
    for (int i = 0; i < 4; ++i)
        r.peq.bands[(size_t) i]->parseText(bands[i]);
    for (int i = 0; i < 8; ++i)
        r.hwl.bands[(size_t) i]->parseText(i % 2 ? "SNGL 777 -29 60" : "AUTOM 12k -1 26.7");

    r.forEachMessageNode(
        [&](Cnode& n)
        {
            queue.packets.clear();
            n.sendMessage(n.address);
            // Leaves the lambda only, so the remaining nodes are still tried.
            ASSERT_EQ(queue.packets.size(), 1u) << n.address;
            const auto& p = *queue.packets[0];
            // The packet and the message read point into p's bytes without copying them, so the
            // queue must keep the packet until handleMessage() has returned.
            osc::ReceivedPacket packet(p.data(), (osc::osc_bundle_element_size_t) p.size());
            osc::ReceivedMessage message(packet);
            // An address starts with a slash, which findNode() does without.
            Cnode* target = to.root.findNode(n.address + 1);
            ASSERT_NE(target, nullptr);
            auto args = message.ArgumentStream();
            target->handleMessage(args);
            EXPECT_EQ(textOf(*target), textOf(n)) << n.address;
        });
}

TEST(NodeMessages, MalformedMessagesRaiseTheLibraryErrorsAndChangeNothing)
{
    ScopedTree t;
    t.root.forEachMessageNode(
        [&](Cnode& node)
        {
            // The bare letters without OSC's leading comma, such as "fi". The cases below need at
            // least one.
            const std::string tags = node.typeTags();
            const std::string before = textOf(node);
            CountingListener listener;
            node.addChangeListener(&listener);

            struct Case
            {
                const char* what;
                Args args;
                const char* error;
            };
            // The faults at the end matter most: a handler that stored its first values before
            // checking the last argument, or before checking that nothing follows it, could leave
            // a half-applied message. For "fi", the short message has just the float and the long
            // one has an extra int.
            const Case cases[] = {
                {"no arguments", [](auto&) {}, "missing argument"},
                {"one short", [&](auto& s) { writeArgs(s, tags.substr(0, tags.size() - 1)); },
                 "missing argument"},
                {"one too many",
                 [&](auto& s)
                 {
                     writeArgs(s, tags);
                     s << (osc::int32) 0;
                 },
                 "too many arguments"},
                {"first of the wrong type",
                 [&](auto& s)
                 {
                     if (tags[0] == 'f')
                         s << "x";
                     else
                         s << 1.0f;
                     writeArgs(s, tags.substr(1));
                 },
                 "wrong argument type"},
                {"last of the wrong type",
                 [&](auto& s)
                 {
                     writeArgs(s, tags.substr(0, tags.size() - 1));
                     // A float or string is replaced by an int, so an int sent where a float
                     // belongs must be refused, not converted.
                     if (tags.back() == 'i')
                         s << "x";
                     else
                         s << (osc::int32) 1;
                 },
                 "wrong argument type"},
            };
            for (const auto& c : cases)
            {
                if (tags.size() == 1 && std::string(c.what) == "one short")
                    continue; // the same as no arguments
                try
                {
                    receive(t.root, node.address + 1, c.args);
                    ADD_FAILURE() << node.address << ": " << c.what << " was accepted";
                }
                catch (const osc::Exception& e)
                {
                    // The exact text tells the library's exception types apart; catching the base
                    // class alone would accept the wrong one.
                    EXPECT_STREQ(e.what(), c.error) << node.address << ": " << c.what;
                }
                EXPECT_EQ(textOf(node), before) << node.address << ": " << c.what;
            }
            // Without this, a notification still waiting in the message loop would go unseen and
            // the count of zero would prove nothing.
            testing_support::dispatchPending();
            EXPECT_EQ(listener.calls, 0) << node.address;
            // The node outlives this local listener and holds a plain pointer to it.
            node.removeChangeListener(&listener);
        });
}

TEST(NodeMessages, StoredMessageNotifiesListeners)
{
    ScopedTree t;
    CountingListener listener;
    t.root.lanecast.addChangeListener(&listener);
    receive(t.root, "lanecast", [](auto& s) { s << (osc::int32) 1 << (osc::int32) 5; });
    testing_support::dispatchPending();
    // The message stores two values but leads to a single callback.
    EXPECT_EQ(listener.calls, 1);
    t.root.lanecast.removeChangeListener(&listener);
}

// Single parameters and sections can be found by path like other nodes, but they take no part in
// messaging: a delivered message is ignored without an exception, and sending queues nothing.
TEST(NodeMessages, ParametersAndSectionsIgnoreMessages)
{
    ScopedTree t;
    CapturingQueue queue;
    auto* freq = t.root.findNode("peq/01/freq");
    ASSERT_NE(freq, nullptr);
    const float before = t.root.peq.bands[0]->freq.getFloat();
    receive(t.root, "peq/01/freq", [](auto& s) { s << 1000.0f; });
    EXPECT_EQ(t.root.peq.bands[0]->freq.getFloat(), before);
    freq->sendMessage(freq->address);
    t.root.peq.sendMessage(t.root.peq.address);
    EXPECT_TRUE(queue.packets.empty());
}
