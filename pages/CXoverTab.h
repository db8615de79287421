#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The "X-Over" tab of the equaliser page: the crossover type and polarity.
    Adapts its choices to the model on every model change. */
class CXoverTab : public juce::Component
{
public:
    CXoverTab();
    ~CXoverTab() override;

    /** Adapts the tab to model `modelIndex` (0 to 42; anything else is no model).
        Reads subwooferFlag, which the config page has already set for this model. */
    virtual void applyModel(int modelIndex);

    /** The model index last given to applyModel (0 before the first). */
    int getModelIndex() const { return modelIndex; }

private:
    int modelIndex = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(CXoverTab)
};
