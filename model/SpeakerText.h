#pragma once

#include <juce_core/juce_core.h>

/** Text the speaker sent (a name, a slot name) as a string: its UTF-8 when the
    bytes are valid UTF-8, otherwise each byte as the character of that number,
    so that nothing the speaker sends is lost or shown as garbage. `text` ends
    at its first zero byte. */
juce::String speakerText(const char* text);
