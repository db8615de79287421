#pragma once

#include <juce_data_structures/juce_data_structures.h>

/** A widget's own value made quiet: a knob's value or a label's text.

    A framework widget keeps its state in a juce::Value and listens to that
    Value itself, so each change it makes is told back to it through a posted
    message, which then finds the change already done: one message per knob
    step and per text while a drag sets them. Made quiet, the Value holds
    what is set and tells no listener of it. Only for a widget's own Value
    that nothing else listens to or refers to. Message thread only. */
namespace QuietValue
{
/** Makes `value` refer to a quiet source that holds its present value. */
void quieten(juce::Value& value);
} // namespace QuietValue
