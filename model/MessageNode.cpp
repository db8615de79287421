/*
 * Hands both message directions to the shared NodeMessages functions, which walk this node's
 * parameter children.
 */
#include "model/MessageNode.h"

#include "model/NodeMessages.h"

void MessageNode::handleMessage(osc::ReceivedMessageArgumentStream& args)
{
    NodeMessages::receive(*this, args);
}

void MessageNode::sendMessage(const char* oscAddress)
{
    NodeMessages::send(*this, oscAddress);
}
