#pragma once

#include <juce_core/juce_core.h>

class Croot;

/** What loading a preset text replaces instead of taking as written: a number
    beyond a setting's range (clamped to the range's end), a choice name or a
    model code the editor does not know (the value before it kept), a device
    name longer than a speaker holds and a preset name longer than a file keeps
    (both cut). One message per replaced value, with its
    line, what the file says and what the editor made of it.

    `tree` is a scratch tree that the audit reads every line into, exactly as
    loading does; give it the state the real load starts from (a fresh
    session), so that a kept value names what the editor keeps. */
namespace PresetAudit
{
juce::StringArray replacedValues(const juce::StringArray& lines, Croot& tree);
}
