#include "resources/EmbeddedFonts.h"

#include <BinaryData.h>

namespace
{
juce::Typeface::Ptr typefaceFromResource(const char* resourceName)
{
    int size = 0;
    if (const char* data = BinaryData::getNamedResource(resourceName, size))
        return juce::Typeface::createSystemTypefaceFor(data, (size_t) size);
    return nullptr;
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

    const juce::Typeface::Ptr loadedRegular = typefaceFromResource("KorvaneSansRegular_ttf");
    const juce::Typeface::Ptr loadedBold = typefaceFromResource("KorvaneSansBold_ttf");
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
