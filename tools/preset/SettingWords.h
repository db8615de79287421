#pragma once

#include <juce_core/juce_core.h>

#include <vector>

class Croot;

/** A tree's settings in the user's words, one per parameter in tree order,
    for telling two presets (or a preset and a speaker) apart. */
namespace SettingWords
{
struct Setting
{
    juce::String label; ///< "EQ band 2 gain"
    juce::String value; ///< "+3.0 dB", "On", "\"Stage L\""
    /** The speaker's to say (the input source follows its Lanecast input):
        no message sets it, so it is not compared. */
    bool reportedOnly = false;
};

/** Every parameter of every message node of `root`, in tree order. */
std::vector<Setting> settingsOf(const Croot& root);

/** One line per setting that differs, "label: a → b", in tree order, values
    only reported by the speaker left out; the lists must come from settingsOf. */
juce::StringArray differences(const std::vector<Setting>& a, const std::vector<Setting>& b);
} // namespace SettingWords
