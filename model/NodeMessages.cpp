/*
 * Translates between a node's parameter children and the arguments of one OSC message, matched by
 * position. Receiving takes two passes over a local array, one to read and one to store, while
 * sending writes the children directly into a packet and queues it.
 */
#include "model/NodeMessages.h"

#include "model/Cparam.h"
#include "model/OutgoingPacket.h"

namespace
{
// A node has at most 9 parameters.
constexpr int maxParameters = 9;

// Carries one argument from the reading pass to the storing pass; only the field for the
// parameter's type tag is filled. The string pointer refers to the received message's own bytes,
// so it must not be kept after the call.
struct Argument
{
    Cparam* param = nullptr;
    osc::int32 i = 0;
    float f = 0.0f;
    const char* s = nullptr;
};
} // namespace

namespace NodeMessages
{
void receive(Cnode& node, osc::ReceivedMessageArgumentStream& args)
{
    Argument received[maxParameters];
    int count = 0;
    // The sibling chain leads back to the node itself rather than to null, which ends the walk.
    for (Cnode* c = node.firstChild; c != &node && count < maxParameters; c = c->nextSibling)
    {
        if (!c->isParameter())
            continue;
        auto& a = received[count++];
        a.param = static_cast<Cparam*>(c);
        switch (a.param->typeTag())
        {
        case 'i':
            args >> a.i;
            break;
        case 'f':
            args >> a.f;
            break;
        default:
            args >> a.s;
            break;
        }
    }
    // Throws on leftover arguments, so it has to stay ahead of the storing loop.
    args >> osc::EndMessage;

    for (int n = 0; n < count; ++n)
    {
        auto& a = received[n];
        switch (a.param->typeTag())
        {
        case 'i':
            a.param->setValue((int) a.i);
            break;
        case 'f':
            a.param->setFloat(a.f);
            break;
        default:
            a.param->parseText(a.s);
            break;
        }
    }
    node.sendChangeMessage();
}

void send(Cnode& node, const char* address, const int* firstIntOverride)
{
    auto packet = std::make_unique<OutgoingPacket>();
    auto& stream = packet->stream;
    stream << osc::BeginMessage(address);
    bool overridePending = firstIntOverride != nullptr;
    for (Cnode* c = node.firstChild; c != &node; c = c->nextSibling)
    {
        if (!c->isParameter())
            continue;
        auto& p = *static_cast<Cparam*>(c);
        switch (p.typeTag())
        {
        case 'i':
            stream << (osc::int32)(overridePending ? *firstIntOverride : p.getValue());
            // Cleared at the first integer, so later integers carry their own values.
            overridePending = false;
            break;
        case 'f':
            stream << p.getFloat();
            break;
        default:
        {
            char text[Cnode::textBufferSize];
            p.writeText(text, sizeof(text));
            stream << text;
            break;
        }
        }
    }
    stream << osc::EndMessage;
    queueMessage(std::move(packet));
}
} // namespace NodeMessages
