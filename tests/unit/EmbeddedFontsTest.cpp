#include "resources/EmbeddedFonts.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
void touch(const juce::File& file)
{
    ASSERT_TRUE(file.create().wasOk()) << file.getFullPathName();
}
} // namespace

// Only a font file named after Arial can hold it: the system's fonts are
// opened to find it only when one is there.
TEST(EmbeddedFonts, AFontFileNamedAfterArialIsWhatMakesTheSystemFontsWorthAsking)
{
    struct Case
    {
        const char* files;
        bool mayHold;
    } cases[] = {
        {"", false},
        {"truetype/dejavu/DejaVuSans.ttf truetype/liberation/LiberationSans-Regular.ttf", false},
        {"notes/arial.txt Arial", false},
        {"truetype/msttcorefonts/Arial.ttf", true},
        {"a/b/c/ARIALBD.TTF", true},
        {"type1/arial.pfb", true},
        {"misc/ArialNarrow.otf", true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.files);
        const juce::TemporaryFile folder;
        ASSERT_TRUE(folder.getFile().createDirectory().wasOk());
        for (const auto& name : juce::StringArray::fromTokens(c.files, " ", ""))
            touch(folder.getFile().getChildFile(name));
        EXPECT_EQ(EmbeddedFonts::mayHoldArial({folder.getFile()}), c.mayHold);
        // A folder that is not there holds nothing.
        EXPECT_EQ(EmbeddedFonts::mayHoldArial({folder.getFile().getChildFile("gone"), folder.getFile()}),
                  c.mayHold);
    }
}

TEST(EmbeddedFonts, ArialIsInstalledWhereTheSystemHasAFaceOfThatName)
{
    EXPECT_EQ(EmbeddedFonts::isArialInstalled(), juce::Font::findAllTypefaceNames().contains("Arial"));
}

#if JUCE_LINUX || JUCE_BSD
// The folders the framework reads, which the environment can name.
TEST(EmbeddedFonts, TheSystemFontFoldersAreTheFrameworksOwn)
{
    const juce::TemporaryFile one, two;
    setenv("JUCE_FONT_PATH",
           (one.getFile().getFullPathName() + ";" + two.getFile().getFullPathName()).toRawUTF8(), 1);
    const auto named = EmbeddedFonts::systemFontFolders();
    unsetenv("JUCE_FONT_PATH");
    EXPECT_EQ(named, (juce::Array<juce::File>{one.getFile(), two.getFile()}));

    // Without it, the folders of the system's fonts.conf.
    const auto folders = EmbeddedFonts::systemFontFolders();
    ASSERT_FALSE(folders.isEmpty());
    if (juce::File("/etc/fonts/fonts.conf").existsAsFile())
    {
        EXPECT_TRUE(folders.contains(juce::File("/usr/share/fonts")));
    }
}
#endif
