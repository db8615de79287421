#pragma once

#include "device/LinkInterfaces.h"
#include "display/ResponseView.h"

#include <juce_gui_basics/juce_gui_basics.h>

class Croot;

/** The "EQ" tab of the equaliser page: the four user EQ bands and the EQ mode.
    Adapts its mode buttons to the model on every model change. */
class CPeqTab : public juce::Component
{
public:
    /** The tab shows and edits `root`, sends through `link` and reports
        response changes to `graph`; all three must outlive the tab. */
    CPeqTab(Croot& root, PageLink& link, ResponseView& graph);
    ~CPeqTab() override;

    /** Adapts the tab to model `modelIndex` (0 to 42; anything else is no model).
        Reads subwooferFlag, which the config page has already set for this model. */
    virtual void applyModel(int modelIndex);

    /** The model index last given to applyModel (0 before the first). */
    int getModelIndex() const { return modelIndex; }

private:
    Croot& root;
    PageLink& link;
    ResponseView& graph;
    int modelIndex = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(CPeqTab)
};
