/*
 * Checks two rule tables that go from a model index and a subwoofer flag to the EQ mode buttons,
 * and from there to a picture for the chosen mode. Button texts and mode count are read from the
 * same row, so a change to one without the other fails. Picture values follow button positions:
 * position 0 has no picture, and the names for later positions are also decoded as embedded
 * images.
 */
#include "model/EqRules.h"
#include "model/ModelCatalogue.h"
#include "resources/Pictures.h"

#include <gtest/gtest.h>

TEST(EqRules, ModeButtonsPerModel)
{
    struct Case
    {
        int model;
        bool subwoofer;
        juce::StringArray texts;
    };
    const juce::StringArray live{"None", "Live", "Speech", "Playback"};
    const juce::StringArray vocal{"None", "Vocal", "Speech", "Playback"};
    const juce::StringArray arrays{"None", "Array 2", "Array 3+"};
    // The flag is passed separately from the index, and the same index can give different buttons:
    // 38 has three array modes without it and only "None" with it, while 7 gives "None" either
    // way.
    const Case cases[] = {
        {0, false, live},
        {5, true, live}, // a subwoofer outside the arrays keeps the four modes
        {6, false, {"1-Box", "2-Box", "3-Box"}},
        {7, true, {"None"}},
        {7, false, {"None"}},
        {8, false, live},
        {22, true, live},
        {23, false, arrays},
        {29, true, {"None"}},
        {38, false, arrays},
        {38, true, {"None"}},
        {39, false, vocal},
        {42, false, vocal},
        {44, false, vocal}, // no model: as the models above 38
        {-1, false, live},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "model " << c.model << (c.subwoofer ? " sub" : ""));
        EXPECT_EQ(eqModeButtonTexts(c.model, c.subwoofer), c.texts);
        // The count includes the first button, so model 23 gives 3 and model 29 as a subwoofer
        // gives 1.
        EXPECT_EQ(presetModeCount(c.model, c.subwoofer), c.texts.size());
    }
}

TEST(EqRules, ModePicturePerModelAndValue)
{
    struct Case
    {
        int model;
        bool subwoofer;
        const char* pictures[4]; // for values 1, 2, 3 and 4
    };
    // Model 6 shows how values and buttons line up: value 1 is its second button, "2-Box", and
    // gives icons_Array2_LW_png.
    const Case cases[] = {
        {6, false, {"icons_Array2_LW_png", "icons_Array3_LW_png", nullptr, nullptr}},
        {23, false, {"icons_ARRAY2_png", "icons_ARRAY3_png", nullptr, nullptr}},
        {38, false, {"icons_ARRAY2_png", "icons_ARRAY3_png", nullptr, nullptr}},
        {7, true, {nullptr, nullptr, nullptr, nullptr}},
        {30, true, {nullptr, nullptr, nullptr, nullptr}},
        {0, false, {"icons_LIVE_png", "icons_SPEECH_png", "icons_PLAYBACK_png", nullptr}},
        {22, false, {"icons_LIVE_png", "icons_SPEECH_png", "icons_PLAYBACK_png", nullptr}},
        {39, false, {"icons_VOCAL_png", "icons_SPEECH_png", "icons_PLAYBACK_png", nullptr}},
        {42, false, {"icons_VOCAL_png", "icons_SPEECH_png", "icons_PLAYBACK_png", nullptr}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "model " << c.model);
        EXPECT_EQ(eqModePicture(c.model, c.subwoofer, 0), nullptr);
        EXPECT_EQ(eqModePicture(c.model, c.subwoofer, -1), nullptr);
        // Value 4 is one past the longest button list, whose last position is 3, so it expects
        // null in each row.
        for (int v = 1; v <= 4; ++v)
        {
            const char* picture = eqModePicture(c.model, c.subwoofer, v);
            if (c.pictures[v - 1] == nullptr)
                EXPECT_EQ(picture, nullptr) << "value " << v;
            else
            {
                // A null here ends the test at once, before the name is used to look up an image.
                ASSERT_NE(picture, nullptr) << "value " << v;
                EXPECT_STREQ(picture, c.pictures[v - 1]);
                // Every name the rules give is an embedded picture of the mode-picture size.
                EXPECT_EQ(Pictures::embedded(picture).getBounds(), juce::Rectangle<int>(0, 0, 84, 120));
            }
        }
    }
}
