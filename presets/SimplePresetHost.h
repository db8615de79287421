#pragma once

#include "model/ModelCatalogue.h"
#include "presets/PresetHost.h"

/** A PresetHost that only keeps a model index and an online flag: the preset
    tool's stand-in for the setup page, and the tests'. Starts offline with no
    model (44). */
class SimplePresetHost : public PresetHost
{
public:
    juce::String modelCode() const override { return juce::String(pageModel); }

    bool setModelFromCode(const juce::String& code) override
    {
        const int index = parseModelIndex(code);
        if (!ModelCatalogue::isModel(index))
            return false;
        pageModel = index;
        return true;
    }

    bool isOffline() const override { return offline; }

    /** `code` as a decimal integer; -1 unless it is one (an optional "-" and
        1 to 9 digits, nothing else). */
    static int parseModelIndex(const juce::String& code)
    {
        const auto digits = code.startsWithChar('-') ? code.substring(1) : code;
        if (digits.isEmpty() || digits.length() > 9 || !digits.containsOnly("0123456789"))
            return -1;
        return code.getIntValue();
    }

    int pageModel = ModelCatalogue::noModel;
    bool offline = true;
};
