#pragma once

#include <juce_core/juce_core.h>

#include <limits>

/** `text` in a form a one-line text box can hold and draw: every control
    character (U+0000 to U+001F, U+007F to U+009F, the line and paragraph
    separators) becomes a blank, as a line break written into a preset file
    does, and at most `maxLength` characters are kept. */
juce::String lineText(const juce::String& text, int maxLength = std::numeric_limits<int>::max());
