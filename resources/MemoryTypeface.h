#pragma once

#include <juce_graphics/juce_graphics.h>

struct FT_LibraryRec_;
struct FT_FaceRec_;

/** A typeface read with FreeType from font data in memory, glyph by glyph as
    text asks for them, and drawn as the framework's own FreeType typeface
    draws one: the unhinted outline over the face's height, the advance, the
    face's ascent. The framework's own one first scans every font file of the
    system, which the editor's embedded faces do not need. No kerning of its
    own: the face's pairs are added to it. Where the framework draws through
    FreeType (Linux, BSD); elsewhere create() gives null. */
class MemoryTypeface : public juce::CustomTypeface
{
public:
    /** The face in `data`, which must outlive it (the program's own
        resources); null when FreeType cannot read it. */
    static juce::Typeface::Ptr create(const void* data, size_t size);

    ~MemoryTypeface() override;

    bool loadGlyphIfPossible(juce::juce_wchar character) override;

private:
    MemoryTypeface(FT_LibraryRec_* library, FT_FaceRec_* face);

    FT_LibraryRec_* library = nullptr;
    FT_FaceRec_* face = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(MemoryTypeface)
};
