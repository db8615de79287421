#pragma once

#include "model/Cnode.h"

/** A node that owns parameters and maps one OSC message ("/" and its name)
    in both directions: its arguments are its parameters in order, read and
    written as NodeMessages does. Nodes whose message differs override one
    direction. */
class MessageNode : public Cnode
{
public:
    using Cnode::Cnode;

    void handleMessage(osc::ReceivedMessageArgumentStream& args) override;
    void sendMessage(const char* oscAddress) override;
};
