#pragma once

#include <juce_core/juce_core.h>

#include <optional>

/** The speaker's lock code: four characters packed into one 32-bit integer,
    the first character in the lowest byte; 0 means unlocked. Pure. */
namespace LockCode
{
/** Characters the lock code box takes: printable ASCII (blank to "~"), so
    that a typed code is exactly the bytes the speaker stores and shows back
    as the same text. */
const juce::String& allowedCharacters();

/** The packed code of `text` when it holds exactly 4 characters; none
    otherwise. Characters up to U+00FF are one byte each (a code shown from
    the speaker goes back as the same bytes); a text with any other
    character packs the first four bytes of its UTF-8 form. */
std::optional<int> pack(const juce::String& text);

/** The text of a code as the lock code box shows it: its four bytes, lowest
    first, as characters up to the first zero byte (a byte above 0x7f shows as
    the character of that number). Empty for 0. */
juce::String text(int code);
} // namespace LockCode
