#pragma once

#include <juce_core/juce_core.h>

/** Text the speaker sent (a name, a slot name) as a string: its UTF-8 when the
    bytes are well-formed UTF-8, otherwise each byte as the character of that
    number, so that nothing the speaker sends is lost and the string always
    writes as valid UTF-8. `text` ends at its first zero byte. */
juce::String decodedSpeakerText(const char* text);

/** decodedSpeakerText() as lineText() makes it, so that any one-line box can
    show it: the form in which the editor shows and handles what the speaker
    sent. */
juce::String speakerText(const char* text);
