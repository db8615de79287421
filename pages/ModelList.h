#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Adds the 43 models to `box` in index order with item id index + 1, and a
    separator after the last model of each series. */
void fillModelList(juce::ComboBox& box);
