/*
 * Pins the crossover rules as tables over model index, role (subwoofer or full range) and preset
 * type. The type count comes first in the chain: curve() and firingPicture() take it as an
 * argument to tell presets from the user's own setting, which begins at type == count. Labels,
 * curves and paired models are then checked against literal rows, so changing a rule means
 * changing the matching row here.
 */
#include "model/XoverRules.h"
#include "model/ModelCatalogue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Turns a null label into "[keep]", so that a button left as it is can be told from one given an
// empty text, and a mismatch prints readably.
std::string describe(const XoverRules::Labels& labels)
{
    std::string text;
    for (const char* label : labels)
        text += std::string("[") + (label != nullptr ? label : "keep") + "]";
    return text;
}

std::string labels(std::vector<const char*> given)
{
    // Value-initialised, so entries beyond the given ones stay null and read as "[keep]". The list
    // must not be longer than Labels, since the loop writes by index without a check.
    XoverRules::Labels all{};
    for (size_t i = 0; i < given.size(); ++i)
        all[i] = given[i];
    return describe(all);
}
} // namespace

TEST(XoverRules, TypeCountPerModelAndRole)
{
    struct Row
    {
        int first, last;
        int fullRange, subwoofer;
    };
    // The rows cover models 0 to 42 without a gap or overlap.
    const Row rows[] = {{0, 3, 3, 3},   {4, 5, 5, 5},   {6, 7, 3, 4},  {8, 10, 4, 4},
                        {11, 22, 5, 6}, {23, 38, 3, 2}, {39, 42, 3, 3}};
    for (const auto& row : rows)
        for (int m = row.first; m <= row.last; ++m)
        {
            // 99 is the count to keep when a model has none of its own. No row expects it, so a
            // model that fell through would fail here.
            EXPECT_EQ(XoverRules::typeCount(m, false, 99), row.fullRange) << m;
            EXPECT_EQ(XoverRules::typeCount(m, true, 99), row.subwoofer) << m;
        }
    // No model: the count stays what it was.
    for (int m : {43, 44, 45, -1, 1 << 30})
        EXPECT_EQ(XoverRules::typeCount(m, false, 4), 4) << m;
}

TEST(XoverRules, ButtonLabelsPerModelInTheOrderTheRowsAreTried)
{
    struct Row
    {
        std::vector<int> models;
        bool subwoofer;
        std::string expected;
    };
    // Texts are compared exactly, including the trailing space in "KX8 " and "GD82 ". A label's
    // position is its preset type: for subwoofer model 10, position 2 is "MR122". Positions past
    // the listed ones must be null.
    const Row rows[] = {
        {{7}, true, labels({"LP 80 Hz", "Cardioid", "LP 120 Hz", "Cardioid"})},
        {{23, 29, 30, 37, 38}, true, labels({"LP 120 Hz", "LP 100 Hz"})},
        {{11, 15, 16, 21, 22}, true, labels({"LP 120 Hz", "LP 100 Hz", "GD82 ", "GD102", "GD122", "GD152"})},
        {{4}, true, labels({"LP 130 Hz", "KX8 ", "KX10", "KX12", "KX15"})},
        {{5}, true, labels({"LP 100 Hz", "KX8 ", "KX10", "KX12", "KX15"})},
        {{8, 10}, true, labels({"LP 120 Hz", "LP 100 Hz", "MR122", "MR152"})},
        {{6}, false, labels({"Full", "HP 80 Hz", "HP 120 Hz"})},
        {{23, 28, 38, 39, 42}, false, labels({"None", "HP 120 Hz", "HP 100 Hz"})},
        {{0, 1, 2, 3}, false, labels({"None", "KX15B", "KX18B"})},
        {{8, 9, 10}, false, labels({"None", "HP 120 Hz", "HP 100 Hz", "MR118"})},
        {{11, 17, 22}, false, labels({"None", "HP 120 Hz", "HP 100 Hz", "GD115", "GD118"})},
        // No model keeps every label.
        {{43, 44, -1}, false, labels({})},
    };
    for (const auto& row : rows)
        for (int m : row.models)
            EXPECT_EQ(describe(XoverRules::buttonLabels(m, row.subwoofer)), row.expected)
                << "model " << m << (row.subwoofer ? " subwoofer" : " full range");

    // Every model's own role shows a label on each of its preset buttons.
    for (int m = 0; m < ModelCatalogue::modelCount; ++m)
    {
        // The role comes from the catalogue here, whereas the rows above choose it by hand.
        const bool sub = ModelCatalogue::isSubwoofer(m);
        const auto shown = XoverRules::buttonLabels(m, sub);
        // Passing 0 as the count to keep means a model without its own count has no buttons to
        // check. For the others, a null label within the count would leave an old text on a button
        // that is in use.
        for (int i = 0; i < XoverRules::typeCount(m, sub, 0); ++i)
            EXPECT_NE(shown[(size_t) i], nullptr) << m << " button " << i;
    }
}

TEST(XoverRules, CurveOfEveryPresetTypeAndOfUser)
{
    struct Case
    {
        int model;
        bool subwoofer;
        int type;
        float hz;
        float db;
    };
    // Within a model the order is by type, and neighbouring models are listed where they differ:
    // type 2 gives -9 dB for subwoofer 15 but -7 dB for 16. A frequency of 0 stands for the flat
    // curve.
    const Case cases[] = {
        // Subwoofers: model 7, index 29 and above with type 0, the 100/120 Hz
        // models, model 4, every other.
        {7, true, 0, 80, 0},
        {7, true, 1, 80, 0},
        {7, true, 2, 120, 0},
        {7, true, 3, 120, 0},
        {29, true, 0, 120, 0},
        {38, true, 0, 120, 0},
        {29, true, 1, 100, 0},
        {10, true, 0, 120, 0},
        {10, true, 1, 100, 0},
        {10, true, 2, 120, -5},
        {10, true, 3, 120, -5},
        {15, true, 0, 120, 0},
        {15, true, 1, 100, 0},
        {15, true, 2, 120, -9},
        {15, true, 3, 120, -8},
        {15, true, 4, 120, -3},
        {15, true, 5, 120, -1},
        {21, true, 2, 120, -9},
        {16, true, 2, 120, -7},
        {16, true, 3, 120, -6},
        {16, true, 4, 120, -2},
        {22, true, 5, 120, 0},
        {4, true, 0, 130, 0},
        {4, true, 1, 130, -7},
        {4, true, 2, 130, -4},
        {4, true, 3, 130, 0},
        {4, true, 4, 130, 0},
        {5, true, 0, 100, 0},
        {5, true, 1, 100, -7},
        {5, true, 2, 100, -4},
        {30, true, 1, 100, 0},
        // Full range: type 0 is flat, then each row of the table.
        {0, false, 0, 0, 0},
        {6, false, 0, 0, 0},
        {0, false, 1, 115, 0},
        {1, false, 2, 100, 0},
        {2, false, 1, 120, 0},
        {2, false, 2, 100, 0},
        {3, false, 1, 120, 0},
        {3, false, 2, 105, 0},
        {6, false, 1, 80, 0},
        {6, false, 2, 120, 0},
        {8, false, 1, 120, 0},
        {9, false, 2, 100, 0},
        {9, false, 3, 100, 0},
        {11, false, 1, 130, 0},
        {17, false, 2, 100, 0},
        {11, false, 3, 130, 0},
        {17, false, 4, 100, 0},
        {12, false, 1, 120, 0},
        {18, false, 2, 100, 0},
        {12, false, 3, 120, 0},
        {18, false, 4, 105, 0},
        {26, false, 1, 130, 0},
        {28, false, 2, 110, 0},
        {34, false, 1, 130, 0},
        {36, false, 2, 110, 0},
        // Every other full-range model: 120 Hz for odd types, 100 Hz for even.
        {13, false, 1, 120, 0},
        {13, false, 2, 100, 0},
        {14, false, 3, 120, 0},
        {20, false, 4, 100, 0},
        {23, false, 1, 120, 0},
        {25, false, 2, 100, 0},
        {42, false, 1, 120, 0},
        {44, false, 2, 100, 0},
    };
    for (const auto& c : cases)
    {
        // The 6 matters for model 44, which has no count of its own and keeps the one passed in;
        // its type 2 therefore still counts as a preset.
        const int count = XoverRules::typeCount(c.model, c.subwoofer, 6);
        // A type at or above the count would select the user's setting, so such a row would not
        // test a preset at all.
        ASSERT_LT(c.type, count) << c.model;
        // 333 appears in no row, so the user's frequency leaking into a preset shows up at once.
        const auto curve = XoverRules::curve(c.model, c.subwoofer, c.type, count, 333.0f);
        EXPECT_EQ(curve.frequencyHz, c.hz) << "model " << c.model << " type " << c.type;
        EXPECT_EQ(curve.levelDb, c.db) << "model " << c.model << " type " << c.type;
    }

    // "User" and anything beyond it: the user's frequency at 0 dB, whatever the model.
    for (int m : {0, 4, 7, 15, 16, 29, 44})
        for (bool sub : {false, true})
        {
            const int count = XoverRules::typeCount(m, sub, 3);
            // Begins at the first type past the presets. Subwoofer model 4 has 5 presets, so types
            // 5 and 6 are tried; subwoofer model 15 has 6, which leaves type 6 alone. Model 44
            // keeps the 3 passed in and is tried from 3 to 6.
            for (int t = count; t <= 6; ++t)
            {
                const auto curve = XoverRules::curve(m, sub, t, count, 75.5f);
                EXPECT_EQ(curve.frequencyHz, 75.5f) << m << " " << t;
                EXPECT_EQ(curve.levelDb, 0.0f) << m << " " << t;
            }
        }
    // A type the node could not hold counts as the first preset.
    EXPECT_EQ(XoverRules::curve(15, true, -3, 6, 75.0f).frequencyHz, 120.0f);
    // The first full-range preset is the flat one, hence 0 Hz rather than the user's 75.
    EXPECT_EQ(XoverRules::curve(0, false, -3, 3, 75.0f).frequencyHz, 0.0f);
}

TEST(XoverRules, KnobRangeAndPictures)
{
    // The two ranges overlap from 117 to 317, so a knob value in that span fits both roles, while
    // one outside it fits just one of them.
    EXPECT_EQ(XoverRules::knobRange(true).low, 0);
    EXPECT_EQ(XoverRules::knobRange(true).high, 317);
    EXPECT_EQ(XoverRules::knobRange(false).low, 117);
    EXPECT_EQ(XoverRules::knobRange(false).high, 600);

    struct Row
    {
        std::vector<int> models;
        bool subwoofer;
        // Indexed by type, with -1 where there is no paired model.
        std::vector<int> pairedByType; ///< types 0..6
    };
    // The pairs run both ways: full-range model 8 with type 3 gives 10, and subwoofer 10 with type
    // 2 gives 8. They name one fixed partner even where several models share a row, so subwoofer
    // 21 with type 2 gives 11, just as 15 does.
    const Row rows[] = {
        {{0, 1, 2, 3}, false, {-1, 4, 5, -1, -1, -1, -1}},
        {{4, 5}, true, {-1, 0, 1, 2, 3, -1, -1}},
        {{8, 9}, false, {-1, -1, -1, 10, -1, -1, -1}},
        {{10}, true, {-1, -1, 8, 9, -1, -1, -1}},
        {{15, 16, 21, 22}, true, {-1, -1, 11, 12, 13, 14, -1}},
        {{11, 14, 17, 20}, false, {-1, -1, -1, 15, 16, -1, -1}},
        {{6, 7, 23, 29, 42, 44, -1}, false, {-1, -1, -1, -1, -1, -1, -1}},
        {{7, 29, 38}, true, {-1, -1, -1, -1, -1, -1, -1}},
    };
    for (const auto& row : rows)
        for (int m : row.models)
            for (int t = 0; t <= 6; ++t)
                EXPECT_EQ(XoverRules::pairedModel(m, row.subwoofer, t), row.pairedByType[(size_t) t])
                    << "model " << m << " type " << t;

    // Model 7's firing pictures: front, rear, front right, rear right; none for "User".
    const bool rear[] = {false, true, false, true};
    // The two properties vary independently: rear alternates with the type, and right begins at
    // type 2. Type 2 is thus front right and type 3 rear right.
    for (int t = 0; t < 4; ++t)
    {
        const auto picture = XoverRules::firingPicture(t, 4);
        EXPECT_TRUE(picture.shown) << t;
        EXPECT_EQ(picture.rear, rear[t]) << t;
        EXPECT_EQ(picture.right, t >= 2) << t;
    }
    // With a count of 4, type 4 is already the user's setting. A negative type shows no picture
    // either, unlike in curve(), where it counts as the first preset.
    for (int t : {4, 5, 6, -1})
        EXPECT_FALSE(XoverRules::firingPicture(t, 4).shown) << t;

    // The green curve goes with types 1 and 3, the same two that have a rear picture. Type 2 of
    // the same model and type 1 of model 6 show that both the model and the type have to match.
    EXPECT_TRUE(XoverRules::drawsGreenCurve(7, 1));
    EXPECT_TRUE(XoverRules::drawsGreenCurve(7, 3));
    EXPECT_FALSE(XoverRules::drawsGreenCurve(7, 2));
    EXPECT_FALSE(XoverRules::drawsGreenCurve(6, 1));
}
