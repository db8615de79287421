/*
 * Packs and unpacks with shifts rather than by copying memory, so a code comes out the same
 * whatever the machine's byte order. The functions share no changing state.
 */
#include "pages/LockCode.h"

namespace LockCode
{
const juce::String& allowedCharacters()
{
    static const juce::String characters = []
    {
        juce::String s;
        for (juce::juce_wchar c = 0x20; c <= 0x7e; ++c)
            s += c;
        return s;
    }();
    return characters;
}

std::optional<int> pack(const juce::String& text)
{
    if (text.length() != 4)
        return std::nullopt;

    unsigned char bytes[4] = {};
    bool oneBytePerCharacter = true;
    for (int i = 0; i < 4; ++i)
    {
        const auto c = text[i];
        oneBytePerCharacter = oneBytePerCharacter && c <= 0xff;
        bytes[i] = (unsigned char) c;
    }
    if (!oneBytePerCharacter)
    {
        // Four characters with at least one above U+00FF take five or more bytes in UTF-8, so four
        // can be read here; the cut may fall inside a character.
        const char* utf8 = text.toRawUTF8();
        for (int i = 0; i < 4; ++i)
            bytes[i] = (unsigned char) utf8[i];
    }
    // "1234" has the bytes 0x31, 0x32, 0x33, 0x34 and gives 0x34333231.
    const juce::uint32 code = (juce::uint32) bytes[0] | ((juce::uint32) bytes[1] << 8) |
                              ((juce::uint32) bytes[2] << 16) | ((juce::uint32) bytes[3] << 24);
    return (int) code;
}

juce::String text(int code)
{
    juce::String result;
    const auto bits = (juce::uint32) code;
    for (int i = 0; i < 4; ++i)
    {
        const auto byte = (juce::juce_wchar)((bits >> (8 * i)) & 0xff);
        if (byte == 0)
            break;
        result += byte;
    }
    return result;
}
} // namespace LockCode
