#pragma once

#include "model/Croot.h"
#include "presets/AppSettings.h"
#include "presets/SimplePresetHost.h"
#include "presets/presetDocument.h"

#include <memory>

/** The editor's state right after start-up, without a window: a tree, an
    offline setup page with no model and the preset document. Nothing is read
    from or written to the user's settings. */
struct PresetSession
{
    PresetSession()
    {
        root.buildAddresses();
        document = std::make_unique<presetDocument>(host, root, settings);
    }

    Croot root;
    SimplePresetHost host;
    AppSettings settings{juce::File()};
    std::unique_ptr<presetDocument> document;
};
