#include "model/EqRules.h"

namespace
{
// The line arrays: model 6 counts boxes, models 23 to 38 arrays.
constexpr int boxArrayModel = 6;
constexpr int plainSubModel = 7;
constexpr int firstArrayModel = 23;
constexpr int lastArrayModel = 38;
// From this index on, the first preset mode is for voice rather than live music.
constexpr int firstVocalModel = 39;

enum class Family
{
    boxes,  ///< model 6: 1-Box, 2-Box, 3-Box
    none,   ///< model 7 and the array subwoofers: None only
    arrays, ///< the other arrays: None, Array 2, Array 3+
    live,   ///< None, Live, Speech, Playback
    vocal   ///< None, Vocal, Speech, Playback
};

Family familyOf(int m, bool subwoofer)
{
    if (m == boxArrayModel)
        return Family::boxes;
    if (m == plainSubModel)
        return Family::none;
    if (m >= firstArrayModel && m <= lastArrayModel)
        return subwoofer ? Family::none : Family::arrays;
    return m < firstVocalModel ? Family::live : Family::vocal;
}
} // namespace

int presetModeCount(int modelIndex, bool subwoofer)
{
    return eqModeButtonTexts(modelIndex, subwoofer).size();
}

juce::StringArray eqModeButtonTexts(int modelIndex, bool subwoofer)
{
    switch (familyOf(modelIndex, subwoofer))
    {
    case Family::boxes:
        return {"1-Box", "2-Box", "3-Box"};
    case Family::none:
        return {"None"};
    case Family::arrays:
        return {"None", "Array 2", "Array 3+"};
    case Family::live:
        return {"None", "Live", "Speech", "Playback"};
    case Family::vocal:
        return {"None", "Vocal", "Speech", "Playback"};
    }
    return {};
}

const char* eqModePicture(int modelIndex, bool subwoofer, int modeValue)
{
    if (modeValue < 1 || modeValue > 3)
        return nullptr;
    static const char* const boxes[] = {"icons_Array2_LW_png", "icons_Array3_LW_png", nullptr};
    static const char* const arrays[] = {"icons_ARRAY2_png", "icons_ARRAY3_png", nullptr};
    static const char* const live[] = {"icons_LIVE_png", "icons_SPEECH_png", "icons_PLAYBACK_png"};
    static const char* const vocal[] = {"icons_VOCAL_png", "icons_SPEECH_png", "icons_PLAYBACK_png"};
    const int i = modeValue - 1;
    switch (familyOf(modelIndex, subwoofer))
    {
    case Family::boxes:
        return boxes[i];
    case Family::none:
        return nullptr;
    case Family::arrays:
        return arrays[i];
    case Family::live:
        return live[i];
    case Family::vocal:
        return vocal[i];
    }
    return nullptr;
}
