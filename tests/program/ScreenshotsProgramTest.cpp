// The guide's screenshots as `make docs` takes them: the program photographs
// every page of the editor on the simulated speaker, and the guide shows
// exactly the pictures that it takes.
#include "ProgramRig.h"

#include <gtest/gtest.h>
#include <juce_graphics/juce_graphics.h>

#include <cstring>
#include <iterator>

namespace
{
const juce::String screenshotProgram = juce::String(KORVANE_BINARY_DIR) + "/bin/korvane-make-screenshots";
const juce::File sourceDir{KORVANE_SOURCE_DIR};

/** The screenshots the guide links, in its order. */
juce::StringArray linkedScreenshots()
{
    juce::StringArray names;
    const auto guide = sourceDir.getChildFile("docs/guide.md").loadFileAsString();
    for (int at = guide.indexOf("](screenshots/"); at >= 0; at = guide.indexOf(at + 1, "](screenshots/"))
    {
        const int start = at + (int) std::strlen("](screenshots/");
        names.add(guide.substring(start, guide.indexOfChar(start, ')')));
    }
    return names;
}
} // namespace

TEST(ScreenshotsProgram, TakesEveryPictureTheGuideShows)
{
    const juce::TemporaryFile folder;
    // A Return an earlier test left down at the X server would answer the
    // connect question before it is photographed.
    program_rig::releaseKeys();
    juce::ChildProcess child;
    ASSERT_TRUE(child.start(
        juce::StringArray{screenshotProgram, folder.getFile().getFullPathName(),
                          sourceDir.getChildFile("tests/fixtures/stage-left.vpr").getFullPathName()},
        juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr));
    const auto output = child.readAllProcessOutput();
    ASSERT_TRUE(child.waitForProcessToFinish(60000));
    ASSERT_EQ(child.getExitCode(), 0u) << output;

    struct Shot
    {
        const char* name;
        bool window; ///< the whole editor window, else one box
    };
    const Shot shots[] = {{"setup-offline.png", true}, {"connect-question.png", false},
                          {"setup-online.png", true},  {"configuration.png", true},
                          {"equaliser-eq.png", true},  {"equaliser-xover.png", true},
                          {"equaliser-hwl.png", true}};
    juce::StringArray taken;
    juce::Rectangle<int> windowSize;
    for (const auto& shot : shots)
    {
        SCOPED_TRACE(shot.name);
        taken.add(shot.name);
        const auto image = juce::ImageFileFormat::loadFrom(folder.getFile().getChildFile(shot.name));
        ASSERT_TRUE(image.isValid()) << output;
        if (!shot.window)
        {
            EXPECT_GT(image.getWidth(), 100);
            EXPECT_GT(image.getHeight(), 50);
            continue;
        }
        // The window at its own fixed size (the editor's 912 by 516 and its
        // title bar), the same in every picture.
        EXPECT_GE(image.getWidth(), 912);
        EXPECT_GT(image.getHeight(), 516);
        if (windowSize.isEmpty())
            windowSize = image.getBounds();
        EXPECT_EQ(image.getBounds(), windowSize);
    }
    EXPECT_EQ(folder.getFile().getNumberOfChildFiles(juce::File::findFiles), (int) std::size(shots));

    // The guide shows each picture and no other, and each is committed.
    auto linked = linkedScreenshots();
    for (const auto& name : linked)
        EXPECT_TRUE(sourceDir.getChildFile("docs/screenshots").getChildFile(name).existsAsFile()) << name;
    linked.sort(false);
    taken.sort(false);
    EXPECT_EQ(linked, taken);
    folder.getFile().deleteRecursively();
}
