/*
 * Answers the crossover tab's questions from the model index, the subwoofer flag and the type
 * value. typeCount() comes first in use: its result is the count that curve() and firingPicture()
 * take to tell a preset from "User". Most decisions are ladders of index limits in which a branch
 * relies on the earlier ones having returned, so their order matters.
 */
#include "model/XoverRules.h"

#include "model/ModelCatalogue.h"

namespace XoverRules
{
namespace
{
bool inRange(int value, int low, int high)
{
    return value >= low && value <= high;
}

/** `table[type]`, or 0 when `type` lies outside the table. */
template <size_t N> float entry(const float (&table)[N], int type)
{
    return type >= 0 && type < (int) N ? table[type] : 0.0f;
}

/** A full-range model's corner for preset type 1..4 from its own row, or 0
    where the row has no entry. */
float fullRangeCorner(int model, int type)
{
    // Models that share corners share a row; -1 fills unused places and matches no model. Model 8
    // with type 3 gives 100 Hz, with type 4 gives 0, which sends curve() to its general rule.
    struct Row
    {
        int models[6];
        float corner[4]; ///< types 1 to 4
    };
    static const Row rows[] = {
        {{0, 1, -1, -1, -1, -1}, {115, 100, 0, 0}},       {{2, -1, -1, -1, -1, -1}, {120, 100, 0, 0}},
        {{3, -1, -1, -1, -1, -1}, {120, 105, 0, 0}},      {{6, -1, -1, -1, -1, -1}, {80, 120, 0, 0}},
        {{8, 9, -1, -1, -1, -1}, {120, 100, 100, 0}},     {{11, 17, -1, -1, -1, -1}, {130, 100, 130, 100}},
        {{12, 18, -1, -1, -1, -1}, {120, 100, 120, 105}}, {{26, 27, 28, 34, 35, 36}, {130, 110, 0, 0}},
    };
    if (type < 1 || type > 4)
        return 0.0f;
    for (const auto& row : rows)
        for (int m : row.models)
            if (m == model)
                return row.corner[type - 1];
    return 0.0f;
}
} // namespace

// The limits are upper ends tested in rising order. Model 15 passes the tests up to 10 and stops
// at 22: six types as a subwoofer, five otherwise.
int typeCount(int modelIndex, bool subwoofer, int previousCount)
{
    const int m = modelIndex;
    if (!ModelCatalogue::isModel(m))
        return previousCount;
    if (m <= 3)
        return 3;
    if (m <= 5)
        return 5;
    if (m <= 7)
        return subwoofer ? 4 : 3;
    if (m <= 10)
        return 4;
    if (m <= 22)
        return subwoofer ? 6 : 5;
    if (m <= 38)
        return subwoofer ? 2 : 3;
    return 3;
}

// Entries a row leaves out are null by aggregate initialisation, so a short list keeps the
// remaining buttons' texts.
Labels buttonLabels(int modelIndex, bool subwoofer)
{
    const int m = modelIndex;
    if (!ModelCatalogue::isModel(m))
        return {};
    // The rows are tried in this order; the first that fits wins.
    if (subwoofer)
    {
        if (m == 7)
            return {"LP 80 Hz", "Cardioid", "LP 120 Hz", "Cardioid"};
        if (m >= 23)
            return {"LP 120 Hz", "LP 100 Hz"};
        if (m >= 11)
            return {"LP 120 Hz", "LP 100 Hz", "GD82 ", "GD102", "GD122", "GD152"};
        if (m < 8)
            return {m == 4 ? "LP 130 Hz" : "LP 100 Hz", "KX8 ", "KX10", "KX12", "KX15"};
        return {"LP 120 Hz", "LP 100 Hz", "MR122", "MR152"};
    }
    if (m == 6)
        return {"Full", "HP 80 Hz", "HP 120 Hz"};
    if (m >= 23)
        return {"None", "HP 120 Hz", "HP 100 Hz"};
    if (m < 11)
    {
        if (m < 8)
            return {"None", "KX15B", "KX18B"};
        return {"None", "HP 120 Hz", "HP 100 Hz", "MR118"};
    }
    return {"None", "HP 120 Hz", "HP 100 Hz", "GD115", "GD118"};
}

// 600 logarithmic steps span a factor of about eight from 50 Hz: step 317 is about 50 *
// 8^(317/600) = 150 Hz and step 117 about 75 Hz.
StepRange knobRange(bool subwoofer)
{
    return subwoofer ? StepRange{0, 317} : StepRange{117, 600};
}

Curve curve(int modelIndex, bool subwoofer, int type, int count, float userFrequencyHz)
{
    const int m = modelIndex;
    const int t = type < 0 ? 0 : type;
    if (t >= count)
        return {userFrequencyHz, 0.0f};

    if (subwoofer)
    {
        // 100 Hz holds for subwoofers that no branch below names, and for type 1 from model 29 up.
        float corner = 100.0f;
        if (m == 7)
            corner = t < 2 ? 80.0f : 120.0f;
        else if (m >= 29 && t == 0)
            corner = 120.0f;
        else if (m == 10 || m == 15 || m == 16 || m == 21 || m == 22)
            corner = t == 1 ? 100.0f : 120.0f;
        else if (m == 4)
            corner = 130.0f;

        static const float kxLevels[] = {0, -7, -4, 0, 0};
        static const float mrLevels[] = {0, 0, -5, -5};
        static const float gd115Levels[] = {0, 0, -9, -8, -3, -1};
        static const float gd118Levels[] = {0, 0, -7, -6, -2, 0};
        // Model 15 with type 2 gives 120 Hz at -9 dB. entry() guards the lookup because `count`
        // comes from the caller and may exceed a table's length.
        float level = 0.0f;
        if (m == 4 || m == 5)
            level = entry(kxLevels, t);
        else if (m == 10)
            level = entry(mrLevels, t);
        else if (m == 15 || m == 21)
            level = entry(gd115Levels, t);
        else if (m == 16 || m == 22)
            level = entry(gd118Levels, t);
        return {corner, level};
    }

    // Type 0 is "None" or "Full" on these models, so a corner of 0 draws flat.
    if (t == 0)
        return {0.0f, 0.0f};
    const float corner = fullRangeCorner(m, t);
    if (corner > 0.0f)
        return {corner, 0.0f};
    return {t % 2 == 1 ? 120.0f : 100.0f, 0.0f};
}

int pairedModel(int modelIndex, bool subwoofer, int type)
{
    const int m = modelIndex;
    const int t = type;
    if (inRange(m, 0, 3))
        return t == 1 ? 4 : t == 2 ? 5 : -1;
    // Types 1 to 4 map to models 0 to 3; type 0 has no partner.
    if (m == 4 || m == 5)
        return inRange(t, 1, 4) ? t - 1 : -1;
    if ((m == 8 || m == 9) && !subwoofer)
        return t == 3 ? 10 : -1;
    if (m == 10 && subwoofer)
        return t == 2 ? 8 : t == 3 ? 9 : -1;
    // Types 2 to 5 map to models 11 to 14. The subwoofer case must return here, before the
    // full-range test on the same index range.
    if (inRange(m, 11, 22) && subwoofer)
        return inRange(t, 2, 5) ? 11 + (t - 2) : -1;
    if (inRange(m, 11, 22))
        return t == 3 ? 15 : t == 4 ? 16 : -1;
    return -1;
}

FiringPicture firingPicture(int type, int count)
{
    FiringPicture picture;
    // Presets fill two columns of two, so type 3 is the last with a place: rear-firing, on the
    // right.
    if (type < 0 || type >= count || type > 3)
        return picture;
    picture.shown = true;
    picture.rear = type % 2 == 1;
    picture.right = type >= 2;
    return picture;
}

bool drawsGreenCurve(int modelIndex, int type)
{
    // Compared with 0 rather than 1, since the remainder of a negative odd type is -1.
    return modelIndex == 7 && type % 2 != 0;
}
} // namespace XoverRules
