#pragma once

#include "device/LinkInterfaces.h"

#include <juce_gui_basics/juce_gui_basics.h>

class Croot;

/** The "  Configuration  " page: input, network channel, trim, analog gain,
    delay, limiter, position or throw and voicing, and the network channel
    meters. Its applyModel is the first step of every model change: it sets
    subwooferFlag for the pages that follow. */
class CConfigPage : public juce::Component, public LinkConfigView
{
public:
    /** The page shows and edits `root` and sends through `link`; both must
        outlive the page. */
    CConfigPage(Croot& root, PageLink& link);
    ~CConfigPage() override;

    /** Rebuilds the model-dependent part of the page for `modelIndex` and sets
        subwooferFlag to whether that model is a subwoofer (false for no model). */
    virtual void applyModel(int modelIndex);

    /** Sets the eight channel meters of bank `bank` (0: channels 1-8, otherwise
        9-16) from linear levels; `levels` points to 8 floats. */
    virtual void updateChannelMeters(int bank, const float* levels);

    /** Puts a received analog gain (dB) on its knob without sending it back. */
    void showAnalogGain(float gainDb) override;

    /** The model index last given to applyModel (0 before the first). */
    int getModelIndex() const { return modelIndex; }

private:
    Croot& root;
    PageLink& link;
    int modelIndex = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(CConfigPage)
};
