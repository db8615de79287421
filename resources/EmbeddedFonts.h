#pragma once

#include <juce_graphics/juce_graphics.h>

/** The sans-serif faces embedded in the program, for machines without Arial. */
class EmbeddedFonts
{
public:
    /** The regular or bold face, made once and held until JUCE shuts down;
        null when the face is not embedded. Message thread. */
    static juce::Typeface::Ptr sans(bool bold);

    EmbeddedFonts() = delete;
};
