#pragma once

#include <juce_core/juce_core.h>

/** True while the current model is a subwoofer. Written only by the config
    page's applyModel (the first step of every model change), read on the
    message thread by the config page, the EQ and crossover tabs and the
    crossover response design. False before the first model change. */
extern bool subwooferFlag;

/** The 43 speaker models, by model index. 0 to 42 are models; 43 ("---") and
    44 ("-") are placeholders meaning no model, as is every other index. Every
    query is safe for any integer. */
class ModelCatalogue
{
public:
    /** The model series, in the order of the model table. */
    enum class Series
    {
        none,
        KX,
        LW,
        MR,
        GD,
        PL,
        YZ,
        YV
    };

    /** Number of models (indexes 0 to modelCount - 1). */
    static constexpr int modelCount = 43;
    /** The index that means "no model". */
    static constexpr int noModel = 44;

    /** The display name for 0 to 44, an empty string for anything else. */
    static juce::String modelName(int index);
    /** True for 0 to 42. */
    static bool isModel(int index);
    /** True for the subwoofers 4, 5, 7, 10, 15, 16, 21, 22, 29, 30, 37, 38. */
    static bool isSubwoofer(int index);
    /** Selectable voicings of the voicing models 0 to 5 (6, 5, 8, 8, 4, 5);
        0 for every other index. */
    static int voicingCount(int index);
    /** True for the voicing models 0 to 5. */
    static bool isVoicingModel(int index);
    /** True for the throw models 6 and 7. */
    static bool isThrowModel(int index);
    /** True for the front logo models 0 to 5 and 8 to 10. */
    static bool hasFrontLogo(int index);
    /** For a white twin, the index of its black model; otherwise the index
        itself (-1 for no model). */
    static int blackTwinOf(int index);

    /** The series of a model, Series::none for no model. */
    static Series seriesOf(int index);
    /** True for the last model of its series in index order (a model list
        puts a separator after it); false for no model. */
    static bool endsSeries(int index);
    /** Resource name of the model's own picture, e.g. "KX8_trans_png"; empty
        for no model. */
    static const char* modelPictureName(int index);
    /** Resource name of the series picture of a model; empty for no model. */
    static const char* seriesPictureName(int index);

    ModelCatalogue() = delete;
};
