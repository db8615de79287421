/*
 * Turns the speaker's bytes into a string: tests them sequence by sequence, then reads them as
 * UTF-8 or one character per byte.
 */
#include "model/SpeakerText.h"

#include "model/LineText.h"
#include "model/Utf8.h"

#include <cstring>

namespace
{
bool isStrictUtf8(const char* text, size_t length)
{
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    for (size_t i = 0; i < length;)
    {
        const size_t n = utf8SequenceLength(p + i, length - i);
        if (n == 0)
            return false;
        i += n;
    }
    return true;
}
} // namespace

juce::String decodedSpeakerText(const char* text)
{
    const auto length = std::strlen(text);
    if (isStrictUtf8(text, length))
        return juce::String::fromUTF8(text, (int) length);
    // Through unsigned char, a byte from 0x80 up stays positive: a lone 0xE9 becomes U+00E9, not a
    // sign-extended number.
    juce::String result;
    for (const char* c = text; *c != 0; ++c)
        result += (juce::juce_wchar)(unsigned char) *c;
    return result;
}

juce::String speakerText(const char* text)
{
    return lineText(decodedSpeakerText(text));
}
