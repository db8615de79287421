/*
 * Answers questions about a speaker model from one constant table whose row number is the model
 * index. Table lookups go through entry(), which gives null for an index outside the table, so
 * each caller chooses its own answer for no model. The voicing and throw queries compare the index
 * with fixed numbers instead and so rely on the row order. The subwoofer flag defined here is
 * separate state that no query reads or changes.
 */
#include "model/ModelCatalogue.h"

bool subwooferFlag = false;

namespace
{
using Series = ModelCatalogue::Series;

struct ModelEntry
{
    const char* name;
    Series series;
    bool subwoofer;
    bool frontLogo;
    int twinOf; // -1 unless this is the white finish of that index
    const char* picture;
};

// The row number is the model index. A row inserted in the middle would shift the later models,
// the twinOf numbers and the fixed indexes tested further down. Rows of one series must stay
// adjacent, because endsSeries only compares a row with the next one.
const ModelEntry models[] = {
    {"KX8", Series::KX, false, true, -1, "KX8_trans_png"},
    {"KX10", Series::KX, false, true, -1, "KX10_trans_png"},
    {"KX12", Series::KX, false, true, -1, "KX12_trans_png"},
    {"KX15", Series::KX, false, true, -1, "KX15_trans_png"},
    {"KX15B", Series::KX, true, true, -1, "KX15B_trans_png"},
    {"KX18B", Series::KX, true, true, -1, "KX18B_trans_png"},
    {"LW123-P", Series::LW, false, false, -1, "LW123_P_trans_png"},
    {"LW118L-P", Series::LW, true, false, -1, "LW118L_P_trans_png"},
    {"MR122-P", Series::MR, false, true, -1, "MR122_trans_png"},
    {"MR152-P", Series::MR, false, true, -1, "MR152_trans_png"},
    {"MR118B-P", Series::MR, true, true, -1, "MR118BP_trans_png"},
    {"GD82-P", Series::GD, false, false, -1, "GD82P_trans_png"},
    {"GD102-P", Series::GD, false, false, -1, "GD102P_trans_png"},
    {"GD122-P", Series::GD, false, false, -1, "GD122P_trans_png"},
    {"GD152-P", Series::GD, false, false, -1, "GD152P_trans_png"},
    {"GD115B-P", Series::GD, true, false, -1, "GD115BP_trans_png"},
    {"GD118B-P", Series::GD, true, false, -1, "GD118BP_trans_png"},
    {"GD82-P-W", Series::GD, false, false, 11, "GD82PW_trans_png"},
    {"GD102-P-W", Series::GD, false, false, 12, "GD102PW_trans_png"},
    {"GD122-P-W", Series::GD, false, false, 13, "GD122PW_trans_png"},
    {"GD152-P-W", Series::GD, false, false, 14, "GD152PW_trans_png"},
    {"GD115B-P-W", Series::GD, true, false, 15, "GD115BPW_trans_png"},
    {"GD118B-P-W", Series::GD, true, false, 16, "GD118BPW_trans_png"},
    {"PL122-64-P", Series::PL, false, false, -1, "PL12264P_trans_png"},
    {"PL122-96-P", Series::PL, false, false, -1, "PL12296P_trans_png"},
    {"PL122-94-P", Series::PL, false, false, -1, "PL12294P_trans_png"},
    {"PL152-64-P", Series::PL, false, false, -1, "PL15264P_trans_png"},
    {"PL152-96-P", Series::PL, false, false, -1, "PL15296P_trans_png"},
    {"PL152-94-P", Series::PL, false, false, -1, "PL15294P_trans_png"},
    {"PL115B-P", Series::PL, true, false, -1, "PL115BP_trans_png"},
    {"PL218B-P", Series::PL, true, false, -1, "PL218BP_trans_png"},
    {"PL122-64-P-W", Series::PL, false, false, 23, "PL12264PW_trans_png"},
    {"PL122-96-P-W", Series::PL, false, false, 24, "PL12296PW_trans_png"},
    {"PL122-94-P-W", Series::PL, false, false, 25, "PL12294PW_trans_png"},
    {"PL152-64-P-W", Series::PL, false, false, 26, "PL15264PW_trans_png"},
    {"PL152-96-P-W", Series::PL, false, false, 27, "PL15296PW_trans_png"},
    {"PL152-94-P-W", Series::PL, false, false, 28, "PL15294PW_trans_png"},
    {"PL115B-P-W", Series::PL, true, false, 29, "PL115BPW_trans_png"},
    {"PL218B-P-W", Series::PL, true, false, 30, "PL218BPW_trans_png"},
    {"YZ122M-P", Series::YZ, false, false, -1, "YZ122M_P_trans_png"},
    {"YZ152M-P", Series::YZ, false, false, -1, "YZ152M_P_trans_png"},
    {"YV122M-P", Series::YV, false, false, -1, "YV122M_P_trans_png"},
    {"YV152M-P", Series::YV, false, false, -1, "YV152M_P_trans_png"},
};
static_assert(sizeof(models) / sizeof(models[0]) == ModelCatalogue::modelCount, "one entry per model");

// Indexed by the Series value, so the order must follow the enum: Series::GD is 4 and picks
// "Series_GD_png". The empty first entry answers Series::none.
const char* seriesPictures[] = {"",
                                "Series_KX_png",
                                "Series_Quenby_png",
                                "Series_Dovetail_png",
                                "Series_GD_png",
                                "Series_Marrow_png",
                                "Series_YZ_png",
                                "Series_YV_png"};

// Holds entries for models 0 to 5 only, so voicingCount must check isVoicingModel before reading
// it.
const int voicings[] = {6, 5, 8, 8, 4, 5};

// Returns a pointer into the static table, or null for no model; callers must test it before use.
const ModelEntry* entry(int index)
{
    return ModelCatalogue::isModel(index) ? &models[index] : nullptr;
}
} // namespace

juce::String ModelCatalogue::modelName(int index)
{
    if (const auto* e = entry(index))
        return e->name;
    // The placeholders 43 and 44 lie past the end of the table, so entry() gave null for them. As
    // 43 equals modelCount, a model appended to the table would take over that index.
    if (index == 43)
        return "---";
    if (index == noModel)
        return "-";
    return {};
}

bool ModelCatalogue::isModel(int index)
{
    return index >= 0 && index < modelCount;
}

bool ModelCatalogue::isSubwoofer(int index)
{
    const auto* e = entry(index);
    return e != nullptr && e->subwoofer;
}

int ModelCatalogue::voicingCount(int index)
{
    return isVoicingModel(index) ? voicings[index] : 0;
}

bool ModelCatalogue::isVoicingModel(int index)
{
    // This range is also the bounds check for the voicings array, so the two must change together.
    return index >= 0 && index <= 5;
}

bool ModelCatalogue::isThrowModel(int index)
{
    return index == 6 || index == 7;
}

bool ModelCatalogue::hasFrontLogo(int index)
{
    const auto* e = entry(index);
    return e != nullptr && e->frontLogo;
}

int ModelCatalogue::blackTwinOf(int index)
{
    const auto* e = entry(index);
    if (e == nullptr)
        return -1;
    // Row 17 holds 11 and gives 11, while row 11 holds -1 and gives itself, so both finishes lead
    // to the same index.
    return e->twinOf >= 0 ? e->twinOf : index;
}

ModelCatalogue::Series ModelCatalogue::seriesOf(int index)
{
    const auto* e = entry(index);
    return e != nullptr ? e->series : Series::none;
}

const char* ModelCatalogue::modelPictureName(int index)
{
    const auto* e = entry(index);
    return e != nullptr ? e->picture : "";
}

const char* ModelCatalogue::seriesPictureName(int index)
{
    // Series::none is 0, so an index without a model reads the empty first name and stays inside
    // the array.
    return seriesPictures[(int) seriesOf(index)];
}

bool ModelCatalogue::endsSeries(int index)
{
    // Without this test index -1 would count as the end of a series, because its series, none,
    // differs from that of model 0.
    if (!isModel(index))
        return false;
    const int next = index + 1;
    // Model 5 is KX and model 6 is LW, so 5 ends its series; 42 ends the table and needs no next
    // row.
    return next == modelCount || seriesOf(next) != seriesOf(index);
}
