#pragma once

#include <juce_core/juce_core.h>

/** What the preset document needs from the page that holds the current model
    (the setup page implements it; tests and the preset tool use their own). */
class PresetHost
{
public:
    virtual ~PresetHost() = default;

    /** The current model index as decimal text (with a leading "-" if
        negative). Preset files store it and, while online, compare it. */
    virtual juce::String modelCode() const = 0;

    /** Reads `code` as a decimal model index; 0 to 42 becomes the current
        model (and the editor switches to it) and the result is true; anything
        else changes nothing and the result is false. */
    virtual bool setModelFromCode(const juce::String& code) = 0;

    /** True while no speaker is connected. */
    virtual bool isOffline() const = 0;

    /** `code` as a decimal integer; -1 unless it is one (an optional "-" and
        1 to 9 digits, nothing else). The one reading of a model code that
        every host's setModelFromCode uses: preset files are text and may
        carry anything. */
    static int parseModelIndex(const juce::String& code)
    {
        const auto digits = code.startsWithChar('-') ? code.substring(1) : code;
        if (digits.isEmpty() || digits.length() > 9 || !digits.containsOnly("0123456789"))
            return -1;
        return code.getIntValue();
    }
};
