/*
 * Keeps outgoing packets in a circular array between a read and a write index. offer() replaces a
 * waiting packet for the same address or falls back on append(); acknowledge() removes the oldest
 * once its address is answered. Slots outside the waiting range hold null, so the index arithmetic
 * decides which slots may be dereferenced.
 */
#include "device/SendRing.h"

#include <juce_core/juce_core.h>

#include <cstring>

namespace
{
// "/delay" and "xdelay" count as equal. An empty address equals only another empty one, and is
// caught first because a + 1 would step past its terminator.
bool sameAddress(const char* a, const char* b)
{
    // Addresses are compared after their first character, the "/".
    if (*a == 0 || *b == 0)
        return *a == *b;
    return std::strcmp(a + 1, b + 1) == 0;
}
} // namespace

SendRing::Offer SendRing::offer(std::unique_ptr<OutgoingPacket> packet, bool oldestHandedOver)
{
    const char* address = packet->address();
    const bool neverMerged = *address != 0 && std::strcmp(address + 1, "preset/name") == 0;

    if (!neverMerged)
    {
        // Newest first: the first match is the only waiting one for this address.
        for (int i = ringWrite; i != ringRead;)
        {
            // Adding `slots` keeps the index from going negative: from 0 it steps back to 511.
            i = (i - 1 + slots) % slots;
            if (!sameAddress(sendRing[(size_t) i]->address(), address))
                continue;
            if (i == ringRead && oldestHandedOver)
                break;
            // The old packet is deleted here, but the new one keeps its place in the sending
            // order.
            sendRing[(size_t) i] = std::move(packet);
            return Offer::replaced;
        }
    }
    return append(std::move(packet)) ? Offer::appended : Offer::dropped;
}

bool SendRing::append(std::unique_ptr<OutgoingPacket> packet)
{
    // With ringRead 0 and ringWrite 511, next() gives 0: full, with 511 packets waiting.
    if (next(ringWrite) == ringRead)
    {
        juce::Logger::writeToLog("Send ring full: dropped " + juce::String(packet->address()));
        return false;
    }
    sendRing[(size_t) ringWrite] = std::move(packet);
    ringWrite = next(ringWrite);
    return true;
}

bool SendRing::waitsUnsent(const OutgoingPacket& packet, bool oldestHandedOver) const
{
    for (int i = oldestHandedOver ? 1 : 0; i < size(); ++i)
    {
        const auto* waiting = at(i);
        if (waiting->size() == packet.size() &&
            std::memcmp(waiting->data(), packet.data(), packet.size()) == 0)
            return true;
    }
    return false;
}

bool SendRing::acknowledge(const char* address)
{
    if (empty() || !sameAddress(sendRing[(size_t) ringRead]->address(), address))
        return false;
    // Emptied before the index moves on, so the packet does not linger in a slot that counts as
    // free.
    sendRing[(size_t) ringRead].reset();
    ringRead = next(ringRead);
    return true;
}

void SendRing::clear()
{
    for (auto& slot : sendRing)
        slot.reset();
    ringRead = ringWrite = 0;
}

const OutgoingPacket* SendRing::at(int position) const
{
    if (position < 0 || position >= size())
        return nullptr;
    // With ringRead 510, position 3 wraps to slot 1.
    return sendRing[(size_t) ((ringRead + position) % slots)].get();
}

int SendRing::count(const char* address) const
{
    int n = 0;
    for (int i = 0; i < size(); ++i)
        if (sameAddress(at(i)->address(), address))
            ++n;
    return n;
}
