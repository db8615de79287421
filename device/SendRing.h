#pragma once

#include "model/OutgoingPacket.h"

#include <array>
#include <memory>

/** The ring of outgoing packets waiting for the speaker, oldest first.

    Not thread-safe: OscCom guards every call with its ringLock. The oldest
    packet is the one being sent; only it can have been handed to the
    transport already. */
class SendRing
{
public:
    /** Slots of the ring; one always stays free to tell full from empty, so
        at most slots - 1 packets wait. */
    static constexpr int slots = 512;

    enum class Offer
    {
        appended, ///< stored at the end
        replaced, ///< took the place of a waiting packet for the same address
        dropped   ///< the ring was full; the packet was deleted
    };

    /** Stores a packet, keeping at most one waiting per address: a waiting
        packet for the same address is replaced in its place, except the oldest
        when `oldestHandedOver` (its answer is due, and must not complete the
        newer values unsent), in which case the new packet is appended behind
        it. "/preset/name" packets are never merged. */
    Offer offer(std::unique_ptr<OutgoingPacket> packet, bool oldestHandedOver);

    /** Appends a packet without looking for one to replace. False (and the
        packet deleted) when the ring is full. */
    bool append(std::unique_ptr<OutgoingPacket> packet);

    /** True when a packet with the same bytes as `packet` waits and has not
        been handed over (the oldest counts as handed over when
        `oldestHandedOver`). */
    bool waitsUnsent(const OutgoingPacket& packet, bool oldestHandedOver) const;

    /** When the oldest packet's address equals `address` (both compared after
        their first character), deletes it and returns true. */
    bool acknowledge(const char* address);

    /** Deletes every waiting packet. */
    void clear();

    bool empty() const { return ringRead == ringWrite; }
    int size() const { return (ringWrite - ringRead + slots) % slots; }

    /** The oldest waiting packet, or null when the ring is empty. */
    const OutgoingPacket* oldest() const { return empty() ? nullptr : sendRing[(size_t) ringRead].get(); }

    /** The waiting packet at `position` (0 is the oldest), or null. */
    const OutgoingPacket* at(int position) const;

    /** How many waiting packets carry `address`. */
    int count(const char* address) const;

private:
    static int next(int index) { return (index + 1) % slots; }

    std::array<std::unique_ptr<OutgoingPacket>, slots> sendRing;
    int ringRead = 0;  ///< slot of the oldest waiting packet
    int ringWrite = 0; ///< next free slot
};
