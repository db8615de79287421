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

// Let go at shutdown, before the leak detector counts what is left.
class HeldFaces : public juce::DeletedAtShutdown
{
public:
    ~HeldFaces() override { clearSingletonInstance(); }

    juce::Typeface::Ptr regular = typefaceFromResource("LiberationSansRegular_ttf");
    juce::Typeface::Ptr bold = typefaceFromResource("LiberationSansBold_ttf");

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
