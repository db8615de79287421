#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Gives `box` the look and behaviour of the pages' one-line value boxes (the
    delay, frequency and Q boxes): no pop-up menu, everything selected on
    focus, an 8-pixel indent and the palette's colours. The font is the
    caller's. */
void styleValueBox(juce::TextEditor& box);
