/*
 * Exercises SendRing, a fixed-size queue of outgoing OSC packets that are acknowledged by address
 * from the oldest on. The tests put in small one-integer messages through append() or offer(),
 * then decode the ring back into text to check order and values. The flag given to offer() and
 * waitsUnsent() says whether the oldest packet has already been handed over, which shields that
 * packet from being replaced or counted as waiting.
 */
#include "device/SendRing.h"

#include <gtest/gtest.h>
#include <osc/OscReceivedElements.h>

#include <string>
#include <vector>

namespace
{
// Encodes a complete OSC message with one int32 argument. The default of 0 is why a packet made
// from "/xover" alone later reads "/xover=0".
std::unique_ptr<OutgoingPacket> packet(const char* address, int value = 0)
{
    auto p = std::make_unique<OutgoingPacket>();
    p->stream << osc::BeginMessage(address) << (osc::int32) value << osc::EndMessage;
    return p;
}

/** The ring as "address=value" entries, oldest first. */
std::vector<std::string> contents(const SendRing& ring)
{
    std::vector<std::string> entries;
    for (int i = 0; i < ring.size(); ++i)
    {
        const auto* p = ring.at(i);
        // Decodes the stored bytes, so the check covers what would be sent. The first argument is
        // read as an int32, which holds for packets made by packet().
        const osc::ReceivedMessage m(osc::ReceivedPacket(p->data(), p->size()));
        entries.push_back(std::string(m.AddressPattern()) + "=" +
                          std::to_string(m.ArgumentsBegin()->AsInt32()));
    }
    return entries;
}

using Entries = std::vector<std::string>;

TEST(SendRing, ReplacesAWaitingPacketInItsPlace)
{
    SendRing ring;
    EXPECT_EQ(ring.offer(packet("/delay", 1), false), SendRing::Offer::appended);
    EXPECT_EQ(ring.offer(packet("/limiter", 1), false), SendRing::Offer::appended);
    // The newer delay takes the older one's place ahead of the limiter instead of going to the
    // back.
    EXPECT_EQ(ring.offer(packet("/delay", 2), false), SendRing::Offer::replaced);
    EXPECT_EQ(ring.offer(packet("/limiter", 2), false), SendRing::Offer::replaced);
    EXPECT_EQ(contents(ring), (Entries{"/delay=2", "/limiter=2"}));
}

TEST(SendRing, QueuesBehindThePacketInFlight)
{
    // The oldest was handed over: its answer must not complete newer values.
    SendRing ring;
    ring.offer(packet("/peq/01", 1), false);
    ring.offer(packet("/delay", 1), false);
    // Value 2 can't overwrite entry 0, which is in flight, so it goes to the back. Value 3 then
    // finds that waiting copy and overwrites it, leaving 1 in front and 3 last.
    EXPECT_EQ(ring.offer(packet("/peq/01", 2), true), SendRing::Offer::appended);
    EXPECT_EQ(ring.offer(packet("/peq/01", 3), true), SendRing::Offer::replaced);
    EXPECT_EQ(contents(ring), (Entries{"/peq/01=1", "/delay=1", "/peq/01=3"}));

    ASSERT_TRUE(ring.acknowledge("/peq/01"));
    EXPECT_EQ(contents(ring), (Entries{"/delay=1", "/peq/01=3"}));
}

TEST(SendRing, TellsWhetherTheSamePacketWaitsUnsent)
{
    SendRing ring;
    ring.append(packet("/peq/01", 1));
    ring.append(packet("/delay", 1));
    struct Case
    {
        const char* address;
        int value;
        bool oldestHandedOver;
        bool waits;
    };
    // Address and value both have to match: "/delay" with 2 is not waiting. Handing over the
    // oldest changes the answer for "/peq/01" at the front, but not for "/delay" behind it.
    for (const auto& c : {Case{"/delay", 1, false, true}, Case{"/delay", 1, true, true},
                          Case{"/delay", 2, false, false}, Case{"/peq/01", 1, false, true},
                          Case{"/peq/01", 1, true, false}, Case{"/limiter", 1, false, false}})
    {
        SCOPED_TRACE(std::string(c.address) + "=" + std::to_string(c.value) +
                     (c.oldestHandedOver ? ", oldest handed over" : ""));
        EXPECT_EQ(ring.waitsUnsent(*packet(c.address, c.value), c.oldestHandedOver), c.waits);
    }
}

TEST(SendRing, NeverMergesPresetNameRequests)
{
    SendRing ring;
    ring.offer(packet("/preset/name", 1), false);
    ring.offer(packet("/preset/name", 2), false);
    // The exemption doesn't extend to the whole "/preset" group: save 4 replaces save 3, while
    // both name requests stay.
    ring.offer(packet("/preset/save", 3), false);
    ring.offer(packet("/preset/save", 4), false);
    EXPECT_EQ(contents(ring), (Entries{"/preset/name=1", "/preset/name=2", "/preset/save=4"}));
}

TEST(SendRing, AcknowledgesOnlyTheOldestWithItsAddress)
{
    SendRing ring;
    ring.append(packet("/delay"));
    ring.append(packet("/limiter"));
    // The limiter is in the ring but not at the front, so it is refused now and accepted once the
    // delay is gone. The next two addresses, one shorter and one longer than "/delay", show that a
    // shared beginning is not a match.
    EXPECT_FALSE(ring.acknowledge("/limiter"));
    EXPECT_FALSE(ring.acknowledge("/del"));
    EXPECT_FALSE(ring.acknowledge("/delayed"));
    EXPECT_TRUE(ring.acknowledge("/delay"));
    EXPECT_TRUE(ring.acknowledge("/limiter"));
    EXPECT_FALSE(ring.acknowledge("/limiter"));
    EXPECT_TRUE(ring.empty());
}

TEST(SendRing, FullRingDropsTheNewPacketAndKeepsTheRest)
{
    SendRing ring;
    // The ring holds one packet fewer than it has slots. Name requests fill it because they stay
    // separate even when offered.
    for (int i = 0; i < SendRing::slots - 1; ++i)
        ASSERT_TRUE(ring.append(packet("/preset/name", i)));
    EXPECT_EQ(ring.size(), SendRing::slots - 1);

    EXPECT_FALSE(ring.append(packet("/preset/name", 9999)));
    EXPECT_EQ(ring.offer(packet("/delay", 1), false), SendRing::Offer::dropped);
    EXPECT_EQ(ring.size(), SendRing::slots - 1);
    EXPECT_EQ(contents(ring).front(), "/preset/name=0");
    // Counting from 0, a last value of 510 means 511 packets, so this line ties the test to 512
    // slots.
    EXPECT_EQ(contents(ring).back(), "/preset/name=510");

    // Once the oldest is answered there is room again, and the ring wraps.
    ASSERT_TRUE(ring.acknowledge("/preset/name"));
    EXPECT_EQ(ring.offer(packet("/delay", 2), false), SendRing::Offer::appended);
    EXPECT_EQ(contents(ring).back(), "/delay=2");
    // The ring is full again at this point, yet replacing works because it needs no further slot.
    EXPECT_EQ(ring.offer(packet("/delay", 3), false), SendRing::Offer::replaced);
    EXPECT_EQ(contents(ring).back(), "/delay=3");
}

TEST(SendRing, ClearEmptiesIt)
{
    SendRing ring;
    ring.append(packet("/delay"));
    ring.append(packet("/limiter"));
    ring.clear();
    EXPECT_TRUE(ring.empty());
    // An empty ring answers with a null pointer, so callers have to check before using the result.
    EXPECT_EQ(ring.oldest(), nullptr);
    ring.append(packet("/xover"));
    EXPECT_EQ(contents(ring), (Entries{"/xover=0"}));
}
} // namespace
