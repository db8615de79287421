#pragma once

#include <juce_core/juce_core.h>

#include <ostream>

/** `korvane-preset diff A B` (or `A --device D... [--serial S]`, a speaker's
    settings pulled as `pull` takes them): the settings that differ between
    two presets, one line per parameter in the user's words, in tree order. The
    preset name line is a label, not a setting, and is not compared; the
    model is. Exit status as diff's: 0 equal, 1 different, 2 trouble (bad
    arguments, a file that cannot be read whole). */
namespace PresetDiff
{
/** Runs `diff` with `args` (after the command's name). */
int run(const juce::StringArray& args, std::ostream& out, std::ostream& err);
} // namespace PresetDiff
