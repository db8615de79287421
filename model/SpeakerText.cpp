#include "model/SpeakerText.h"

#include <cstring>

juce::String speakerText(const char* text)
{
    const auto length = (int) std::strlen(text);
    if (juce::CharPointer_UTF8::isValidString(text, length))
        return juce::String::fromUTF8(text, length);
    juce::String result;
    for (const char* c = text; *c != 0; ++c)
        result += (juce::juce_wchar)(unsigned char) *c;
    return result;
}
