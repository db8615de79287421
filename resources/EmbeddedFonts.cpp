#include "resources/EmbeddedFonts.h"

#include <BinaryData.h>

#include <cstring>

namespace
{
/** Renames the table `tag` in the directory of the font `bytes` so that a
    reader no longer finds it; false when the font has no such table. */
bool hideTable(juce::MemoryBlock& bytes, const char* tag)
{
    auto* font = static_cast<juce::uint8*>(bytes.getData());
    if (bytes.getSize() < 12)
        return false;
    const int tables = (font[4] << 8) | font[5];
    for (int i = 0; i < tables && 12 + (size_t) (i + 1) * 16 <= bytes.getSize(); ++i)
    {
        auto* record = font + 12 + i * 16;
        if (std::memcmp(record, tag, 4) == 0)
        {
            for (int k = 0; k < 4; ++k)
                record[k] = (juce::uint8) juce::CharacterFunctions::toUpperCase((juce::juce_wchar) record[k]);
            return true;
        }
    }
    return false;
}

/** Adds the kerning pairs of scripts/make-fonts.py's list ("units N", then
    "LEFT RIGHT AMOUNT" with the characters in hex) to `face`, as JUCE's
    FreeType typeface adds them: the amount over the face's height. */
void addKerning(juce::CustomTypeface& face, const juce::String& list)
{
    float units = 0.0f;
    for (const auto& line : juce::StringArray::fromLines(list))
    {
        const auto fields = juce::StringArray::fromTokens(line, " ", "");
        if (fields.size() == 2 && fields[0] == "units")
            units = (float) fields[1].getIntValue();
        else if (fields.size() == 3 && units > 0.0f)
            face.addKerningPair((juce::juce_wchar) fields[0].getHexValue32(),
                                (juce::juce_wchar) fields[1].getHexValue32(),
                                (float) fields[2].getIntValue() / units);
    }
}

// JUCE's FreeType typeface (Linux, BSD) finds a glyph's kerning by pairing
// it with every character of the face as it loads it, a start-up's largest
// cost after the drawing: FreeType gets the face with its kerning table
// hidden, and the same pairs are added from the list beside it. Windows'
// GDI reads the table itself.
#if JUCE_LINUX || JUCE_BSD
constexpr bool kerningFromList = true;
#else
constexpr bool kerningFromList = false;
#endif

juce::Typeface::Ptr typefaceFromResource(const char* fontName, const char* kerningName)
{
    int size = 0;
    const char* data = BinaryData::getNamedResource(fontName, size);
    if (data == nullptr)
        return nullptr;
    int listSize = 0;
    const char* list = BinaryData::getNamedResource(kerningName, listSize);
    if (kerningFromList && list != nullptr)
    {
        // A copy to rename the table in; where the face is read as it is, none.
        juce::MemoryBlock bytes(data, (size_t) size);
        if (hideTable(bytes, "kern"))
        {
            auto face = juce::Typeface::createSystemTypefaceFor(bytes.getData(), bytes.getSize());
            if (auto* custom = dynamic_cast<juce::CustomTypeface*>(face.get()))
                addKerning(*custom, juce::String::fromUTF8(list, listSize));
            return face;
        }
    }
    return juce::Typeface::createSystemTypefaceFor(data, (size_t) size);
}

/** The embedded face of `style`. Where a face read from memory knows
    neither its family nor its style (Windows names it by its full name and
    GDI then draws the family's regular weight for both), it is asked for
    again by family and style, which finds the embedded face registered for
    this process; the loaded one is kept, since it holds that registration. */
juce::Typeface::Ptr styled(const juce::Typeface::Ptr& loaded, const char* style)
{
    if (loaded == nullptr || loaded->getStyle().isNotEmpty())
        return loaded;
    return juce::Typeface::createSystemTypefaceFor(juce::Font(EmbeddedFonts::family, style, 10.0f));
}

// Let go at shutdown, before the leak detector counts what is left.
class HeldFaces : public juce::DeletedAtShutdown
{
public:
    ~HeldFaces() override { clearSingletonInstance(); }

    const juce::Typeface::Ptr loadedRegular =
        typefaceFromResource("KorvaneSansRegular_ttf", "KorvaneSansRegular_kern");
    const juce::Typeface::Ptr loadedBold =
        typefaceFromResource("KorvaneSansBold_ttf", "KorvaneSansBold_kern");
    const juce::Typeface::Ptr regular = styled(loadedRegular, "Regular");
    const juce::Typeface::Ptr bold = styled(loadedBold, "Bold");

    JUCE_DECLARE_SINGLETON(HeldFaces, false)
};

JUCE_IMPLEMENT_SINGLETON(HeldFaces)
} // namespace

juce::Typeface::Ptr EmbeddedFonts::sans(bool bold)
{
    auto* faces = HeldFaces::getInstance();
    return bold ? faces->bold : faces->regular;
}

bool EmbeddedFonts::isArialInstalled()
{
    static const bool installed = juce::Font::findAllTypefaceNames().contains("Arial");
    return installed;
}

juce::Typeface::Ptr EmbeddedFonts::substituteFor(const juce::Font& font)
{
    const auto& name = font.getTypefaceName();
    const bool sansRequest = name == "Arial" || name == juce::Font::getDefaultSansSerifFontName();
    return sansRequest && !isArialInstalled() ? sans(font.isBold()) : nullptr;
}
