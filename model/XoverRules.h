#pragma once

#include <array>

/*  What the crossover tab offers for each speaker model, and the crossover
    curve each of its types draws. Pure functions of the model index, the
    subwoofer flag and the node's type value; every one is safe for any
    integer (an index that is no model, a type beyond the model's count)
    and never reads past a table.

    The type value of "User" equals the model's type count; values below it
    are the model's preset types. */
namespace XoverRules
{
/** Preset type buttons of the tab; "User" is a seventh button after them. */
constexpr int maxPresetTypes = 6;

/** The type count before the first model is known: "None" and "User". */
constexpr int initialTypeCount = 1;

/** The number of preset types of model `modelIndex` in its role
    (`subwoofer`); `previousCount` for an index that is no model (not 0..42). */
int typeCount(int modelIndex, bool subwoofer, int previousCount);

/** Labels of the preset type buttons 0..5; a null entry keeps the button's
    text. An index that is no model keeps every label. */
using Labels = std::array<const char*, maxPresetTypes>;
Labels buttonLabels(int modelIndex, bool subwoofer);

/** The frequency knob's range in steps of the crossover frequency
    (50 to 150 Hz on a subwoofer, 75 to 400 Hz otherwise). */
struct StepRange
{
    int low;
    int high;
};
StepRange knobRange(bool subwoofer);

/** What the graph draws for a crossover type: the filter's corner (Hz; 0 or
    anything up to 20 Hz draws flat) and a level offset (dB). */
struct Curve
{
    float frequencyHz;
    float levelDb;
};

/** The curve of type `type` on model `modelIndex`: a preset type's own
    corner and level, or for "User" (`type` at or beyond `typeCount`) the
    user's frequency `userFrequencyHz` at 0 dB. A negative type counts as 0. */
Curve curve(int modelIndex, bool subwoofer, int type, int typeCount, float userFrequencyHz);

/** The model whose own picture shows the box a preset type pairs this model
    with, or -1 when that type has none. */
int pairedModel(int modelIndex, bool subwoofer, int type);

/** Model 7's picture of how the subwoofer fires for a preset type. */
struct FiringPicture
{
    bool shown = false; ///< false for "User" and anything beyond the presets
    bool rear = false;  ///< rear-firing (cardioid) rather than front-firing
    bool right = false; ///< in the right column (types 2 and 3)
};
FiringPicture firingPicture(int type, int typeCount);

/** True when the graph draws the crossover curve in green: model 7 with an
    odd type value (its cardioid types). */
bool drawsGreenCurve(int modelIndex, int type);
} // namespace XoverRules
