/*
 * Copies the text one whole character at a time, so maxLength counts characters rather than bytes,
 * and a limit of zero or less gives an empty string.
 */
#include "model/LineText.h"

namespace
{
bool isControl(juce::juce_wchar c)
{
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029;
}
} // namespace

juce::String lineText(const juce::String& text, int maxLength)
{
    juce::String result;
    int kept = 0;
    for (auto p = text.getCharPointer(); !p.isEmpty() && kept < maxLength; ++kept)
    {
        const auto c = p.getAndAdvance();
        result += isControl(c) ? (juce::juce_wchar) ' ' : c;
    }
    return result;
}
