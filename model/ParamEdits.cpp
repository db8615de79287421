#include "model/ParamEdits.h"

#include "model/Cnode.h"

// The returned String copies the local buffer, so it outlives this call.
juce::String ParamEdits::textOf(Cnode& node)
{
    char text[Cnode::textBufferSize];
    node.writeText(text, sizeof(text));
    return text;
}
