/*
 * Turns a font held in memory into a JUCE typeface through FreeType where the platform draws with
 * it; elsewhere the same members are stubs that yield nothing. create() opens a library and a
 * face, the constructor takes over both, and loadGlyphIfPossible() converts one outline per
 * requested character. Outlines and advances are read in font units and divided by ascender minus
 * descender, as the ascent is, so that shapes, advances and ascent share one scale.
 */
#include "resources/MemoryTypeface.h"

#if JUCE_LINUX || JUCE_BSD

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

namespace
{
/** The outline as a path scaled by `scale` (y up becomes y down), point by
    point as the framework's FreeType typeface builds it, so that the text
    looks the same; false for an outline it would not draw either. */
bool outlineToPath(const FT_Outline& outline, float scale, juce::Path& path)
{
    const auto at = [&](int i)
    { return juce::Point<float>(scale * (float) outline.points[i].x, -scale * (float) outline.points[i].y); };
    const auto tag = [&](int i) { return FT_CURVE_TAG(outline.tags[i]); };
    for (int c = 0; c < outline.n_contours; ++c)
    {
        // FreeType stores just the last point of each contour, so a contour starts one past the
        // end of the one before.
        const int first = c == 0 ? 0 : outline.contours[c - 1] + 1;
        const int last = outline.contours[c];
        for (int p = first; p <= last; ++p)
        {
            const auto point = at(p);
            if (p == first)
            {
                // A contour may begin off the curve: the path then starts at the last point if
                // that lies on the curve, otherwise halfway to it, since two neighbouring conic
                // controls imply a curve point in their middle.
                if (tag(p) == FT_CURVE_TAG_CONIC)
                {
                    auto start = at(last);
                    if (tag(last) != FT_CURVE_TAG_ON)
                        start = (point + start) * 0.5f;
                    path.startNewSubPath(start);
                }
                else
                    path.startNewSubPath(point);
            }

            if (tag(p) == FT_CURVE_TAG_ON)
            {
                if (p != first)
                    path.lineTo(point);
            }
            else if (tag(p) == FT_CURVE_TAG_CONIC)
            {
                // The contour is closed, so the last point's neighbour is the first. A conic
                // neighbour stays unconsumed, as it controls the next curve; an end point on the
                // curve is skipped by the extra step.
                const int next = p == last ? first : p + 1;
                auto end = at(next);
                if (tag(next) == FT_CURVE_TAG_CONIC)
                    end = (point + end) * 0.5f;
                else
                    ++p;
                path.quadraticTo(point, end);
            }
            else if (tag(p) == FT_CURVE_TAG_CUBIC)
            {
                const int next1 = p + 1;
                const int next2 = p == last - 1 ? first : p + 2;
                // The test of p comes first so that no tag past the contour is read; the end point
                // alone may wrap round to the first.
                if (p >= last || tag(next1) != FT_CURVE_TAG_CUBIC || tag(next2) != FT_CURVE_TAG_ON)
                    return false;
                path.cubicTo(point, at(next1), at(next2));
                p += 2;
            }
        }
        path.closeSubPath();
    }
    return true;
}
} // namespace

juce::Typeface::Ptr MemoryTypeface::create(const void* data, size_t size)
{
    FT_Library library = nullptr;
    if (data == nullptr || FT_Init_FreeType(&library) != 0)
        return nullptr;
    FT_Face face = nullptr;
    if (FT_New_Memory_Face(library, static_cast<const FT_Byte*>(data), (FT_Long) size, 0, &face) != 0)
    {
        // No typeface owns the library yet, so it is released here.
        FT_Done_FreeType(library);
        return nullptr;
    }
    return new MemoryTypeface(library, face);
}

MemoryTypeface::MemoryTypeface(FT_LibraryRec_* freeType, FT_FaceRec_* readFace)
    : library(freeType), face(readFace)
{
    // With ascender 1800 and descender -200 the ascent is 1800 / 2000 = 0.9.
    setCharacteristics(juce::String::fromUTF8(face->family_name), juce::String::fromUTF8(face->style_name),
                       (float) face->ascender / (float) (face->ascender - face->descender), L' ');
}

MemoryTypeface::~MemoryTypeface()
{
    // The face belongs to the library and must go first.
    FT_Done_Face(face);
    FT_Done_FreeType(library);
}

bool MemoryTypeface::loadGlyphIfPossible(juce::juce_wchar character)
{
    // A character the face lacks is glyph 0, its box.
    const auto glyph = FT_Get_Char_Index(face, (FT_ULong) character);
    if (FT_Load_Glyph(face, glyph,
                      FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP | FT_LOAD_IGNORE_TRANSFORM | FT_LOAD_NO_HINTING) !=
            0 ||
        face->glyph->format != FT_GLYPH_FORMAT_OUTLINE)
        return false;
    // With a height of 2000 units, an advance of 1000 becomes 0.5.
    const float scale = 1.0f / (float) (face->ascender - face->descender);
    juce::Path shape;
    if (!outlineToPath(face->glyph->outline, scale, shape))
        return false;
    addGlyph(character, shape, (float) face->glyph->metrics.horiAdvance * scale);
    return true;
}

#else

juce::Typeface::Ptr MemoryTypeface::create(const void*, size_t)
{
    return nullptr;
}

MemoryTypeface::MemoryTypeface(FT_LibraryRec_*, FT_FaceRec_*) {}

MemoryTypeface::~MemoryTypeface() = default;

bool MemoryTypeface::loadGlyphIfPossible(juce::juce_wchar)
{
    return false;
}

#endif
