#pragma once

#include <juce_graphics/juce_graphics.h>

/** The sans-serif faces embedded in the program, for machines without Arial. */
class EmbeddedFonts
{
public:
    /** The family name the embedded faces carry (a subset of Liberation Sans,
        written by scripts/make-fonts.py). */
    static constexpr const char* family = "Korvane Sans";

    /** The regular or bold face, made once and held until JUCE shuts down;
        null when the face is not embedded. Message thread. */
    static juce::Typeface::Ptr sans(bool bold);

    /** The face to draw `font` with where the look and feel is asked: the
        embedded face of its weight when it asks for Arial or the default
        sans-serif face and Arial is not installed; null to let the system
        find it. Message thread. */
    static juce::Typeface::Ptr substituteFor(const juce::Font& font);

    /** True when the system has a face named "Arial" (looked up once). */
    static bool isArialInstalled();

    /** The folders the framework reads the system's fonts from where it reads
        them itself (Linux, BSD), as it finds them; empty elsewhere. */
    static juce::Array<juce::File> systemFontFolders();

    /** False when no font file in `folders` (and the folders within them)
        has a name that mentions Arial, so that none can hold it. */
    static bool mayHoldArial(const juce::Array<juce::File>& folders);

    EmbeddedFonts() = delete;
};
