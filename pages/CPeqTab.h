#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The "EQ" tab of the equaliser page: the four user EQ bands and the EQ mode.
    Adapts its mode buttons to the model on every model change. */
class CPeqTab : public juce::Component
{
public:
    CPeqTab();
    ~CPeqTab() override;

    /** Adapts the tab to model `modelIndex` (0 to 42; anything else is no model).
        Reads subwooferFlag, which the config page has already set for this model. */
    virtual void applyModel(int modelIndex);

    /** The model index last given to applyModel (0 before the first). */
    int getModelIndex() const { return modelIndex; }

private:
    int modelIndex = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(CPeqTab)
};
