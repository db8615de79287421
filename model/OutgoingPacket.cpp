#include "model/OutgoingPacket.h"

#include <atomic>

namespace
{
// Set and read on the message thread only; atomic so that a queue installed
// before the device threads start is seen by whoever asks later.
std::atomic<PacketQueue*> currentQueue{nullptr};
} // namespace

void setPacketQueue(PacketQueue* queue)
{
    currentQueue.store(queue, std::memory_order_release);
}

PacketQueue* getPacketQueue()
{
    return currentQueue.load(std::memory_order_acquire);
}

void queueMessage(std::unique_ptr<OutgoingPacket> packet)
{
    if (auto* queue = getPacketQueue())
        queue->queueMessage(std::move(packet));
}
