#pragma once

#include "device/LinkInterfaces.h"
#include "display/ResponseView.h"

#include <juce_gui_basics/juce_gui_basics.h>

class Croot;

/** The "HWL" tab of the equaliser page: the feedback suppressor's mode, its
    reset and the learn function. */
class CHwlTab : public juce::Component
{
public:
    /** The tab shows and edits `root`, sends through `link` and reports
        response changes to `graph`; all three must outlive the tab. */
    CHwlTab(Croot& root, PageLink& link, ResponseView& graph);
    ~CHwlTab() override;

private:
    Croot& root;
    PageLink& link;
    ResponseView& graph;
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(CHwlTab)
};
