#pragma once

#include <juce_events/juce_events.h>

/** What the device threads post to the message thread: a received report
    payload (tag given by the receiver, data not empty), or a notice of the
    link's own (tag -1, no data). The message owns its copy of the bytes. */
class MyMessage : public juce::Message
{
public:
    MyMessage(int messageTag, juce::MemoryBlock payload = {}) : tag(messageTag), data(std::move(payload)) {}

    const int tag;
    const juce::MemoryBlock data;
};
