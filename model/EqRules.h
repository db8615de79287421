#pragma once

#include <juce_core/juce_core.h>

/*  What the EQ tab shows for a model: the texts of its preset EQ-mode
    buttons, how many there are, and the picture of each mode. Pure functions
    of the model index and whether the model is a subwoofer (the config page's
    subwooferFlag); safe for any index. */

/** The number of preset EQ modes of a model, which is also the "eqmode"
    value that stands for "User": 3 for model 6 and for models 23 to 38 that
    are not subwoofers, 1 for model 7 and for the subwoofers among 23 to 38,
    4 for every other index. */
int presetModeCount(int modelIndex, bool subwoofer);

/** The texts of the preset EQ-mode buttons 0 .. presetModeCount - 1, e.g.
    "None", "Live", "Speech", "Playback" (models from 39 say "Vocal" for
    "Live"). The "User" button that follows them is not included. */
juce::StringArray eqModeButtonTexts(int modelIndex, bool subwoofer);

/** The resource name of the picture of EQ mode `modeValue` (an "eqmode"
    value) for a model, or null when the mode has none (mode 0, the user mode,
    and every mode of model 7 and of the subwoofers among 23 to 38). */
const char* eqModePicture(int modelIndex, bool subwoofer, int modeValue);
