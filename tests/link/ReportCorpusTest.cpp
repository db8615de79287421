/*
 * Feeds the bytes of each corpus file to one shared feed rig and counts how many it accepts,
 * stopping at once on a missing or empty corpus or a file that cannot be read.
 */
#include "tests/support/ReportFeed.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

// Every input the report fuzzer kept, replayed as an ordinary test.
TEST(ReportCorpus, EveryReportIsHandledOrDropped)
{
    const auto corpus =
        juce::File(KORVANE_SOURCE_DIR).getChildFile("tests").getChildFile("fuzz").getChildFile("corpus");
    const auto files = corpus.findChildFiles(juce::File::findFiles, false);
    ASSERT_FALSE(files.isEmpty()) << corpus.getFullPathName();

    report_feed::FeedRig rig;
    ASSERT_TRUE(rig.isOnline());
    int accepted = 0;
    for (const auto& file : files)
    {
        juce::MemoryBlock bytes;
        ASSERT_TRUE(file.loadFileAsData(bytes)) << file.getFileName();
        accepted += rig.feed(static_cast<const uint8_t*>(bytes.getData()), bytes.getSize()) ? 1 : 0;
    }
    // Without this, a rig that refused every report would still pass.
    EXPECT_GT(accepted, 0);
}
