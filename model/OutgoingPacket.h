#pragma once

#include <osc/OscOutboundPacketStream.h>

#include <cstddef>
#include <memory>

/** One outgoing OSC message, built in its own 64-byte buffer (one USB report
    carries at most 62 bytes of it; every node message fits). Not copyable:
    the stream points into the packet's own buffer. */
class OutgoingPacket
{
public:
    static constexpr std::size_t capacity = 64;

    OutgoingPacket() = default;
    OutgoingPacket(const OutgoingPacket&) = delete;
    OutgoingPacket& operator=(const OutgoingPacket&) = delete;

    /** The packet's bytes (valid once the message has ended). */
    const char* data() const { return stream.Data(); }
    /** Number of bytes written so far. */
    std::size_t size() const { return stream.Size(); }
    /** The message's address, read from the buffer; "" while nothing has been
        written or when the packet does not start with an address. */
    const char* address() const { return (size() > 0 && buffer[0] == '/') ? buffer : ""; }

    char buffer[capacity] = {};
    osc::OutboundPacketStream stream{buffer, capacity};
};

/** Where nodes' messages go: the OSC communication implements it. */
class PacketQueue
{
public:
    virtual ~PacketQueue() = default;
    /** Takes ownership of a finished packet. Called on the message thread. */
    virtual void queueMessage(std::unique_ptr<OutgoingPacket> packet) = 0;
};

/** Sets the queue that queueMessage() forwards to (nullptr: drop packets).
    Set once by the main component when it creates the OSC communication;
    tests install a capturing queue. Message thread only. */
void setPacketQueue(PacketQueue* queue);

/** The queue set by setPacketQueue(), or nullptr. */
PacketQueue* getPacketQueue();

/** Hands a packet to the set queue; drops it when none is set. */
void queueMessage(std::unique_ptr<OutgoingPacket> packet);
