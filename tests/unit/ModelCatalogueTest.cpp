/*
 * Checks the catalogue that describes each speaker model by its index, and the code that builds on
 * it. One index runs through it all: it selects the name, the series and the traits, gives the
 * resource name that Pictures decodes, and sets the order and item ids of the model list. Indices
 * outside the models must give empty or null answers everywhere, so the tests go past both ends of
 * the range.
 */
#include "model/ModelCatalogue.h"
#include "pages/ModelList.h"
#include "resources/Pictures.h"

#include <BinaryData.h>
#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <set>
#include <vector>

using MC = ModelCatalogue;

TEST(ModelCatalogue, NamesAndWhatCountsAsAModel)
{
    struct Case
    {
        int index;
        const char* name;
        bool model;
    };
    // Having a name does not make an index a model: 43 and 44 have dashes for names but are not
    // models, and from 45 on the name is empty too.
    const Case cases[] = {
        {0, "KX8", true},         {5, "KX18B", true},
        {6, "LW123-P", true},     {10, "MR118B-P", true},
        {22, "GD118B-P-W", true}, {23, "PL122-64-P", true},
        {38, "PL218B-P-W", true}, {42, "YV152M-P", true},
        {43, "---", false},       {44, "-", false},
        {45, "", false},          {-1, "", false},
        {1 << 30, "", false},     {(int) 0x80000000, "", false},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(MC::modelName(c.index), juce::String(c.name)) << c.index;
        EXPECT_EQ(MC::isModel(c.index), c.model) << c.index;
    }
}

TEST(ModelCatalogue, ModelSetsUsedByThePages)
{
    const std::set<int> subwoofers = {4, 5, 7, 10, 15, 16, 21, 22, 29, 30, 37, 38};
    const std::set<int> frontLogo = {0, 1, 2, 3, 4, 5, 8, 9, 10};
    const int voicings[] = {6, 5, 8, 8, 4, 5};
    // The range starts below zero and runs past the last model, 42, so the dash entries and the
    // indices without a name are checked against the same sets.
    for (int i = -3; i <= 46; ++i)
    {
        EXPECT_EQ(MC::isSubwoofer(i), subwoofers.count(i) == 1) << i;
        EXPECT_EQ(MC::hasFrontLogo(i), frontLogo.count(i) == 1) << i;
        EXPECT_EQ(MC::isThrowModel(i), i == 6 || i == 7) << i;
        EXPECT_EQ(MC::isVoicingModel(i), i >= 0 && i <= 5) << i;
        // The range check comes first because the table has entries for 0 to 5 only.
        EXPECT_EQ(MC::voicingCount(i), i >= 0 && i <= 5 ? voicings[i] : 0) << i;
    }
    // The distance to the twin depends on the group: 17 goes back 6 to 11, while 38 goes back 8 to
    // 30. A black model is its own twin, and an index that is no model gives -1.
    EXPECT_EQ(MC::blackTwinOf(17), 11);
    EXPECT_EQ(MC::blackTwinOf(38), 30);
    EXPECT_EQ(MC::blackTwinOf(30), 30);
    EXPECT_EQ(MC::blackTwinOf(44), -1);
    // Twins share everything but name and picture.
    for (int white = 17; white <= 22; ++white)
        EXPECT_EQ(MC::isSubwoofer(white), MC::isSubwoofer(white - 6));
    for (int white = 31; white <= 38; ++white)
        EXPECT_EQ(MC::isSubwoofer(white), MC::isSubwoofer(white - 8));
}

TEST(ModelCatalogue, SeriesAndPictures)
{
    struct Case
    {
        int first, last;
        MC::Series series;
        const char* picture;
    };
    // The rows join up without a gap from -5 to 50, so a series that starts or ends one index off
    // fails. The picture name need not contain the series name, as LW shows.
    const Case cases[] = {
        {0, 5, MC::Series::KX, "Series_KX_png"},
        {6, 7, MC::Series::LW, "Series_Quenby_png"},
        {8, 10, MC::Series::MR, "Series_Dovetail_png"},
        {11, 22, MC::Series::GD, "Series_GD_png"},
        {23, 38, MC::Series::PL, "Series_Marrow_png"},
        {39, 40, MC::Series::YZ, "Series_YZ_png"},
        {41, 42, MC::Series::YV, "Series_YV_png"},
        {43, 50, MC::Series::none, ""},
        {-5, -1, MC::Series::none, ""},
    };
    for (const auto& c : cases)
        for (int i = c.first; i <= c.last; ++i)
        {
            EXPECT_EQ(MC::seriesOf(i), c.series) << i;
            // Compares as text, where a null pointer differs from "", so an index without a series
            // must still give a real empty string.
            EXPECT_STREQ(MC::seriesPictureName(i), c.picture) << i;
        }

    // These names cannot be worked out from the model names: "LW123-P" keeps its dash as an
    // underscore, while "PL218B-P-W" loses both dashes.
    EXPECT_STREQ(MC::modelPictureName(0), "KX8_trans_png");
    EXPECT_STREQ(MC::modelPictureName(6), "LW123_P_trans_png");
    EXPECT_STREQ(MC::modelPictureName(8), "MR122_trans_png");
    EXPECT_STREQ(MC::modelPictureName(38), "PL218BPW_trans_png");
    EXPECT_STREQ(MC::modelPictureName(42), "YV152M_P_trans_png");
    EXPECT_STREQ(MC::modelPictureName(43), "");

    for (int i : {43, 44, -1, 1000})
    {
        EXPECT_FALSE(Pictures::seriesPicture(i).isValid()) << i;
        EXPECT_FALSE(Pictures::modelPicture(i).isValid()) << i;
    }
    EXPECT_FALSE(Pictures::embedded("no_such_picture_png").isValid());

    // A picture is decoded once: the cache keeps what someone holds, and the
    // catalogue holds every picture it has handed out.
    int size = 0;
    const char* data = BinaryData::getNamedResource("emblem_png", size);
    ASSERT_NE(data, nullptr);
    Pictures::embedded("emblem_png");
    // Drops each image that only the cache still refers to. The result of the call above was
    // thrown away, so the image can survive only if Pictures holds it.
    juce::ImageCache::releaseUnusedImages();
    // The lookup key is the address of the embedded data, so this finds the picture only if it was
    // cached under that same key.
    EXPECT_TRUE(juce::ImageCache::getFromHashCode((juce::int64)(juce::pointer_sized_int) data).isValid());

    // Pictures that are embedded decode at their stated size; missing ones are null.
    for (int i = 0; i < MC::modelCount; ++i)
    {
        int bytes = 0;
        // A model whose picture is not embedded is skipped here, so the sizes are checked only for
        // those that are.
        if (BinaryData::getNamedResource(MC::modelPictureName(i), bytes) != nullptr)
        {
            const auto image = Pictures::modelPicture(i);
            EXPECT_EQ(image.getWidth(), 140) << i;
            EXPECT_EQ(image.getHeight(), 130) << i;
        }
        if (BinaryData::getNamedResource(MC::seriesPictureName(i), bytes) != nullptr)
        {
            const auto image = Pictures::seriesPicture(i);
            EXPECT_EQ(image.getWidth(), 152) << i;
            EXPECT_EQ(image.getHeight(), 47) << i;
        }
    }
}

TEST(ModelCatalogue, ModelListHasEveryModelAndASeparatorBetweenSeries)
{
    juce::ComboBox box;
    fillModelList(box);
    ASSERT_EQ(box.getNumItems(), 43);
    for (int i = 0; i < 43; ++i)
    {
        // Ids start at 1 because a combo box uses 0 for no selection; the model index is the id
        // minus one.
        EXPECT_EQ(box.getItemId(i), i + 1);
        EXPECT_EQ(box.getItemText(i), MC::modelName(i));
    }

    // Walk the menu: record the name before each separator.
    std::vector<juce::String> beforeSeparator;
    juce::String previous;
    // The box's item count leaves separators out, so the menu behind it is walked to see where
    // they stand.
    for (juce::PopupMenu::MenuItemIterator it(*box.getRootMenu()); it.next();)
    {
        const auto& item = it.getItem();
        if (item.isSeparator)
            beforeSeparator.push_back(previous);
        else
            previous = item.text;
    }
    // No separator between a series' black and white models; the last one ends the list.
    const std::vector<juce::String> expected = {"KX18B",      "LW118L-P", "MR118B-P", "GD118B-P-W",
                                                "PL218B-P-W", "YZ152M-P", "YV152M-P"};
    // Seven series give seven separators. GD, 11 to 22, has just one, after its last white model
    // at 22, and none at 16 where the black ones end.
    EXPECT_EQ(beforeSeparator, expected);
}
