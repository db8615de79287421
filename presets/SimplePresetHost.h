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

    int pageModel = ModelCatalogue::noModel;
    bool offline = true;
};
