/*
 * Checks the rules that decide what is shown for a speaker model: its position or throw choice,
 * voicing labels, channel meters and pictures. Two helpers flatten a layout or a placement into a
 * short string, so that a whole expected result fits in one table row. Some tables and loops step
 * past the valid numbers on purpose, to fix what an unknown model, source or voicing gives. The
 * last test ties the rules to the embedded pictures by loading those they name for the models.
 */
#include "model/ConfigRules.h"
#include "model/ModelCatalogue.h"
#include "resources/Pictures.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// The visible position buttons with their new texts ("-" keeps a text), e.g. "Stand Wall Ceiling -".
std::string shownButtons(const ConfigRules::PositionLayout& layout)
{
    std::string text;
    for (size_t i = 0; i < layout.texts.size(); ++i)
    {
        // A hidden button leaves no word at all, so the number of words is also the number of
        // visible buttons.
        if (!layout.visible[i])
            continue;
        if (!text.empty())
            text += ' ';
        // A null text does not hide the button; it leaves the text it already has. Three new texts
        // and a null, all visible, read "Stand Wall Ceiling -".
        text += layout.texts[i] != nullptr ? layout.texts[i] : "-";
    }
    return text;
}

std::string at(const ConfigRules::Placement& p)
{
    // An empty name is how the rules say that there is no picture; its coordinates then mean
    // nothing and are left out.
    if (p.name.isEmpty())
        return "none";
    return p.name.toStdString() + " " + std::to_string(p.at.x) + "," + std::to_string(p.at.y);
}
} // namespace

// The rows sit mostly where the answer changes, such as 5 to 6 and 7 to 8. Numbers that are no
// model, here -1, 43 and 44, get the ordinary full-range layout, not an empty one.
TEST(ConfigRules, PositionChoicePerModel)
{
    struct Case
    {
        int model;
        const char* heading;
        bool throwButtons;
        bool subwoofer;
        // In button order, as shownButtons() writes them. Empty for models 6 and 7, where the
        // throw buttons stand in for the position buttons.
        const char* buttons;
    } cases[] = {
        {0, "Position", false, false, "Stand Wall Ceiling -"},
        {3, "Position", false, false, "Stand Wall Ceiling -"},
        {4, "Position", false, true, "Floor Wall Corner"},
        {5, "Position", false, true, "Floor Wall Corner"},
        {6, "Throw", true, false, ""},
        {7, "Throw", true, true, ""},
        {8, "Position", false, false, "Stand Wall Floor -"},
        {9, "Position", false, false, "Stand Wall Floor -"},
        {10, "Position", false, true, "Floor Wall Corner"},
        {11, "Position", false, false, "Stand Wall Ceiling -"},
        {22, "Position", false, true, "Floor Wall Corner"},
        {23, "Position", false, false, "Free Wall Ceiling -"},
        {29, "Position", false, true, "Floor Wall Corner"},
        {36, "Position", false, false, "Free Wall Ceiling -"},
        {38, "Position", false, true, "Floor Wall Corner"},
        {39, "Position", false, false, "Stand Floor Corner"},
        {42, "Position", false, false, "Stand Floor Corner"},
        {43, "Position", false, false, "Stand Wall Ceiling -"},
        {44, "Position", false, false, "Stand Wall Ceiling -"},
        {-1, "Position", false, false, "Stand Wall Ceiling -"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.model);
        const auto layout = ConfigRules::positionLayout(c.model);
        EXPECT_STREQ(layout.heading, c.heading);
        EXPECT_EQ(layout.throwButtons, c.throwButtons);
        EXPECT_EQ(layout.subwoofer, c.subwoofer);
        // The layout and the catalogue each answer this question; a model changed in only one of
        // them fails here.
        EXPECT_EQ(layout.subwoofer, ModelCatalogue::isSubwoofer(c.model));
        EXPECT_EQ(shownButtons(layout), c.buttons);
    }
}

TEST(ConfigRules, VoicingSectionBelongsToTheKxModels)
{
    // The row number is the model number, and the words are its labels from voicing 0 upwards. The
    // rows differ in length: model 0 has six labels, model 2 has eight.
    const char* const rows[6] = {
        "KX8 RefM8 RefK8 RefT8 RefW8 RefA8",
        "KX10 RefK10 RefH10 RefW10 RefA10",
        "KX12 RefM12 RefC12 RefY12 RefV12 RefK12 RefH12 RefA12",
        "KX15 RefC15 RefY15 RefV15 RefK15 RefH15 RefW15 RefA15",
        "KX15B RefM15 RefR15 RefZ15",
        "KX18B RefY18 RefV18 RefR18 RefZ18",
    };
    for (int model = -2; model <= 45; ++model)
    {
        SCOPED_TRACE(model);
        std::string labels;
        // Runs one step past both ends, from -1 to voicingButtons itself. Those steps, and the
        // buttons a model has no voicing for, must give null and so add no word.
        for (int v = -1; v <= ConfigRules::voicingButtons; ++v)
            if (const char* label = ConfigRules::voicingLabel(model, v))
                labels += (labels.empty() ? "" : " ") + std::string(label);
        EXPECT_EQ(labels, model >= 0 && model <= 5 ? rows[model] : "");
        // The section and the analog gain exclude each other. Negative numbers count as having the
        // section, although the check above finds no labels for them.
        EXPECT_EQ(ConfigRules::hasVoicingSection(model), model <= 5);
        EXPECT_EQ(ConfigRules::hasAnalogGain(model), model > 5);
    }
}

TEST(ConfigRules, ChannelMetersFrameAndRemoteLabelFollowTheSource)
{
    struct Case
    {
        int source;
        bool meters;
        // The frame moves 24 to the right per source: source 5 gives 120 and source 16 gives 384.
        // Source 17 still shows the meters but has no frame, and 0 and -1 have neither.
        ConfigRules::Area frame;
    } cases[] = {
        {0, false, {}},
        {1, true, {24, 6, 26, 72}},
        {5, true, {120, 6, 26, 72}},
        {16, true, {384, 6, 26, 72}},
        {17, true, {}},
        {-1, false, {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.source);
        EXPECT_EQ(ConfigRules::showsChannelMeters(c.source), c.meters);
        EXPECT_EQ(ConfigRules::activeChannelFrame(c.source), c.frame);
    }

    // The first call is the one that shows the label. Each call after it changes a single
    // argument, so each argument is shown to be able to hide it by itself.
    EXPECT_TRUE(ConfigRules::showsControlledBy(1, 3, 2));
    EXPECT_FALSE(ConfigRules::showsControlledBy(0, 3, 2));
    EXPECT_FALSE(ConfigRules::showsControlledBy(1, 0, 2));
    EXPECT_FALSE(ConfigRules::showsControlledBy(1, 3, 6));
}

TEST(ConfigRules, PicturesByModelPositionAndVoicing)
{
    struct Case
    {
        int model;
        // Handed to the rules as an argument rather than looked up from the model. Model 7 is
        // passed as a subwoofer and still gets a throw picture, so the line arrays must be told
        // apart first.
        bool subwoofer;
        // For the line arrays the position picks the throw: 0 is short, 1 and 5 are long. For
        // models 0 to 5 a voicing above 0 picks a picture of its own, so model 4 with voicing 3
        // gives KX15B_voicing_3. Model 0 has voicings 0 to 5, so 6 leaves it without a speaker
        // picture. Models 6 and 11 ignore the voicing.
        int position, voicing;
        const char* room;
        // The same position number can mean different pictures: 2 is the corner for model 10 but
        // the ceiling for model 2. Models 8 and 39 use the ceiling picture for their Floor button,
        // set at 456,104 instead of 436,8.
        const char* position_;
        // The underscore is needed because throw is a C++ keyword.
        const char* throw_;
        const char* speaker;
    } cases[] = {
        // The line arrays: a throw picture in place of the room; model 7 is a subwoofer but has no sub
        // picture.
        {7, true, 0, 0, "none", "none", "shortThrow_png 434,288", "LW118L_P_trans_png 580,50"},
        {7, true, 1, 0, "none", "none", "longThrow_png 434,288", "LW118L_P_trans_png 580,50"},
        {6, false, 0, 3, "none", "none", "shortThrow_png 434,288", "LW123_P_trans_png 580,50"},
        {6, false, 5, 0, "none", "none", "longThrow_png 434,288", "LW123_P_trans_png 580,50"},
        // Subwoofers.
        {4, true, 0, 0, "position_room_png 436,8", "position_sub_front_png 436,8", "none",
         "KX15B_trans_png 580,50"},
        {4, true, 1, 3, "position_room_png 436,8", "position_sub_wall_png 436,8", "none",
         "KX15B_voicing_3_trans_png 580,50"},
        {10, true, 2, 0, "position_room_png 436,8", "position_sub_corner_png 436,8", "none",
         "MR118BP_trans_png 580,50"},
        {29, true, 3, 0, "position_room_png 436,8", "none", "none", "PL115BP_trans_png 580,50"},
        // Full-range models.
        {0, false, 0, 5, "position_room_png 436,8", "position_stand_png 436,8", "none",
         "KX8_voicing_5_trans_png 580,50"},
        {0, false, 3, 6, "position_room_png 436,8", "position_corner_png 436,8", "none", "none"},
        {11, false, 1, 7, "position_room_png 436,8", "position_wall_png 436,8", "none",
         "GD82P_trans_png 580,50"},
        {23, false, 0, 0, "position_room_png 436,8", "position_free_png 436,8", "none",
         "PL12264P_trans_png 580,50"},
        {36, false, 0, 0, "position_room_png 436,8", "position_free_png 436,8", "none",
         "PL15294PW_trans_png 580,50"},
        {8, false, 2, 0, "position_room_png 436,8", "position_ceiling_png 456,104", "none",
         "MR122_trans_png 580,50"},
        {9, false, 1, 0, "position_room_png 436,8", "position_wall_png 436,8", "none",
         "MR152_trans_png 580,50"},
        {2, false, 2, 0, "position_room_png 436,8", "position_ceiling_png 436,8", "none",
         "KX12_trans_png 580,50"},
        // Floor monitors.
        {39, false, 1, 0, "position_room_png 436,8", "position_ceiling_png 456,104", "none",
         "YZ122M_P_trans_png 580,50"},
        {40, false, 2, 0, "position_room_png 436,8", "position_corner_png 436,80", "none",
         "YZ152M_P_trans_png 580,50"},
        {42, false, 3, 0, "position_room_png 436,8", "position_corner_png 436,80", "none",
         "YV152M_P_trans_png 580,50"},
        {41, false, 4, 0, "position_room_png 436,8", "none", "none", "YV122M_P_trans_png 580,50"},
        // No model: no picture at all.
        {43, false, 0, 0, "none", "none", "none", "none"},
        {44, false, 0, 0, "none", "none", "none", "none"},
        {-1, false, 0, 0, "none", "none", "none", "none"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.model << " p" << c.position << " v" << c.voicing);
        const auto p = ConfigRules::pictures(c.model, c.subwoofer, c.position, c.voicing);
        EXPECT_EQ(at(p.room), c.room);
        EXPECT_EQ(at(p.position), c.position_);
        EXPECT_EQ(at(p.throwPicture), c.throw_);
        // Has no column in the table, as it depends on nothing but whether the model exists.
        EXPECT_EQ(at(p.spotlight), ModelCatalogue::isModel(c.model) ? "spotlight_png 576,1" : "none");
        EXPECT_EQ(at(p.speaker), c.speaker);
    }
}

TEST(ConfigRules, EveryPictureTheRulesNameIsEmbeddedAtItsSize)
{
    // Tries all combinations, including positions without a button and voicings the model lacks.
    // The rules may answer those with no picture, but must not name one that does not exist.
    for (int model = 0; model < ModelCatalogue::modelCount; ++model)
        for (int position = 0; position <= 5; ++position)
            for (int voicing = 0; voicing < ConfigRules::voicingButtons; ++voicing)
            {
                const auto p =
                    ConfigRules::pictures(model, ModelCatalogue::isSubwoofer(model), position, voicing);
                const struct
                {
                    // A reference, so nothing is copied; p is declared in the same loop body and
                    // outlives this array.
                    const ConfigRules::Placement& placement;
                    // All pictures of one kind share a size, so one can replace another in the
                    // same place without moving anything.
                    int width, height;
                } expected[] = {{p.room, 140, 180},
                                {p.position, 140, 180},
                                {p.throwPicture, 285, 181},
                                {p.spotlight, 159, 180},
                                {p.speaker, 140, 130}};
                for (const auto& e : expected)
                {
                    if (e.placement.name.isEmpty())
                        continue;
                    // The picture is looked up by its name at run time, so the compiler cannot
                    // notice a misspelt or removed one; this test does.
                    const auto image = Pictures::embedded(e.placement.name.toRawUTF8());
                    ASSERT_TRUE(image.isValid()) << e.placement.name;
                    EXPECT_EQ(image.getWidth(), e.width) << e.placement.name;
                    EXPECT_EQ(image.getHeight(), e.height) << e.placement.name;
                }
            }
}
