#pragma once

#include "model/Cnode.h"

/** The one pattern that every message node follows, in both directions. */
namespace NodeMessages
{
/** Reads one argument per parameter of `node`, in order (int32 for integer
    parameters, float32 for linear and logarithmic ones, string for choice and
    text ones), requires the end of the arguments, and only then stores them
    (setValue, setFloat or parseText) and notifies. Throws the OSC library's
    missing, excess or wrong-type exception before anything is stored. */
void receive(Cnode& node, osc::ReceivedMessageArgumentStream& args);

/** Builds the message `address` with the current values of `node`'s
    parameters (int32 of getValue, float32 of getFloat, the string of
    writeText) and queues it. With `firstIntOverride` set, the first integer
    argument carries that constant in place of the parameter's value. */
void send(Cnode& node, const char* address, const int* firstIntOverride = nullptr);
} // namespace NodeMessages
