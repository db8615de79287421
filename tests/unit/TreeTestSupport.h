#pragma once

#include "model/Croot.h"
#include "model/OutgoingPacket.h"

#include <osc/OscOutboundPacketStream.h>
#include <osc/OscReceivedElements.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace tree_test
{
/** A fresh tree with addresses, installed as theRoot for the test's life. */
struct ScopedTree
{
    ScopedTree()
    {
        root.buildAddresses();
        previous = theRoot;
        theRoot = &root;
    }
    ~ScopedTree() { theRoot = previous; }

    Croot root;
    Croot* previous = nullptr;
};

/** Collects every packet the nodes send, installed for the test's life. */
struct CapturingQueue : PacketQueue
{
    CapturingQueue() { setPacketQueue(this); }
    ~CapturingQueue() override { setPacketQueue(nullptr); }

    void queueMessage(std::unique_ptr<OutgoingPacket> packet) override
    {
        packets.push_back(std::move(packet));
    }

    std::vector<std::unique_ptr<OutgoingPacket>> packets;
};

/** A received message as the nodes see it: "address ,tags arg arg ...". */
inline std::string describe(const char* data, std::size_t size)
{
    osc::ReceivedPacket packet(data, (osc::osc_bundle_element_size_t) size);
    osc::ReceivedMessage message(packet);
    std::ostringstream out;
    out << message.AddressPattern() << " ," << message.TypeTags();
    for (auto a = message.ArgumentsBegin(); a != message.ArgumentsEnd(); ++a)
    {
        out << ' ';
        if (a->IsInt32())
            out << a->AsInt32();
        else if (a->IsFloat())
            out << a->AsFloat();
        else if (a->IsString())
            out << '"' << a->AsString() << '"';
    }
    return out.str();
}

/** Feeds the bytes of a finished packet stream to `node` as a received message. */
inline void deliver(Cnode& node, const osc::OutboundPacketStream& stream)
{
    osc::ReceivedPacket packet(stream.Data(), (osc::osc_bundle_element_size_t) stream.Size());
    osc::ReceivedMessage message(packet);
    auto args = message.ArgumentStream();
    node.handleMessage(args);
}

/** The node's text form as a std::string. */
inline std::string textOf(Cnode& node)
{
    char buffer[Cnode::textBufferSize];
    node.writeText(buffer, sizeof(buffer));
    return buffer;
}
} // namespace tree_test
