#include "resources/EmbeddedFonts.h"

#include "resources/MemoryTypeface.h"

#include <BinaryData.h>

namespace
{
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

// JUCE's FreeType typeface (Linux, BSD) scans every font file of the system
// before it reads one from memory, and finds a glyph's kerning by pairing it
// with every character of the face as it loads it: there the faces are read
// with FreeType directly, and their pairs added from the list beside them.
// Windows' GDI reads the faces and their kerning itself.
#if JUCE_LINUX || JUCE_BSD
constexpr bool readDirectly = true;
#else
constexpr bool readDirectly = false;
#endif

juce::Typeface::Ptr typefaceFromResource(const char* fontName, const char* kerningName)
{
    int size = 0;
    const char* data = BinaryData::getNamedResource(fontName, size);
    if (data == nullptr)
        return nullptr;
    int listSize = 0;
    const char* list = BinaryData::getNamedResource(kerningName, listSize);
    if (readDirectly && list != nullptr)
        if (auto face = MemoryTypeface::create(data, (size_t) size))
        {
            addKerning(dynamic_cast<juce::CustomTypeface&>(*face), juce::String::fromUTF8(list, listSize));
            return face;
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
    // Where the framework reads the fonts itself, asking it for their names
    // opens every font file of the system: the largest cost of a start on a
    // desktop with many fonts. A system without a file named after Arial is
    // not asked.
#if JUCE_LINUX || JUCE_BSD
    static const bool installed =
        mayHoldArial(systemFontFolders()) && juce::Font::findAllTypefaceNames().contains("Arial");
#else
    static const bool installed = juce::Font::findAllTypefaceNames().contains("Arial");
#endif
    return installed;
}

juce::Array<juce::File> EmbeddedFonts::systemFontFolders()
{
    juce::Array<juce::File> folders;
#if JUCE_LINUX || JUCE_BSD
    // As the framework does: the folders of JUCE_FONT_PATH, else the <dir>
    // entries of the first fonts.conf found, else the old X11 folder.
    juce::StringArray paths;
    paths.addTokens(juce::SystemStats::getEnvironmentVariable("JUCE_FONT_PATH", {}), ";,", "");
    paths.removeEmptyStrings(true);
    if (paths.isEmpty())
        for (const char* conf : {"/etc/fonts/fonts.conf", "/usr/share/fonts/fonts.conf",
                                 "/usr/local/etc/fonts/fonts.conf", "/usr/share/defaults/fonts/fonts.conf"})
            if (const auto xml = juce::parseXML(juce::File(conf)))
            {
                for (auto* dir : xml->getChildWithTagNameIterator("dir"))
                {
                    auto path = dir->getAllSubText().trim();
                    if (path.isNotEmpty() && dir->getStringAttribute("prefix") == "xdg")
                    {
                        auto dataHome = juce::SystemStats::getEnvironmentVariable("XDG_DATA_HOME", {});
                        if (dataHome.trimStart().isEmpty())
                            dataHome = "~/.local/share";
                        path = juce::File(dataHome).getChildFile(path).getFullPathName();
                    }
                    if (path.isNotEmpty())
                        paths.add(path);
                }
                break;
            }
    if (paths.isEmpty())
        paths.add("/usr/X11R6/lib/X11/fonts");
    paths.removeDuplicates(false);
    for (const auto& path : paths)
        folders.add(juce::File::getCurrentWorkingDirectory().getChildFile(path));
#endif
    return folders;
}

bool EmbeddedFonts::mayHoldArial(const juce::Array<juce::File>& folders)
{
    for (const auto& folder : folders)
        for (const auto& entry : juce::RangedDirectoryIterator(folder, true, "*", juce::File::findFiles))
        {
            const auto& file = entry.getFile();
            if (file.getFileName().containsIgnoreCase("arial") && file.hasFileExtension("ttf;pfb;pcf;otf"))
                return true;
        }
    return false;
}

juce::Typeface::Ptr EmbeddedFonts::substituteFor(const juce::Font& font)
{
    const auto& name = font.getTypefaceName();
    const bool sansRequest = name == "Arial" || name == juce::Font::getDefaultSansSerifFontName();
    return sansRequest && !isArialInstalled() ? sans(font.isBold()) : nullptr;
}
