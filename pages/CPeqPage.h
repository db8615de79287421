#pragma once

#include "device/LinkInterfaces.h"
#include "display/BandHandleHost.h"
#include "display/Cscale.h"
#include "display/EQGraph.h"
#include "display/ResponseView.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class Croot;
class CPeqTab;
class CXoverTab;
class CHwlTab;

/** The equaliser page: the response graph with its dB scale and frequency
    labels above, and below it a tabbed component with the "EQ", "X-Over" and
    "HWL" tabs. Creates the three tabs and publishes them as thePeqTab,
    theXoverTab and theHwlTab.

    The graph follows the current tab: the EQ bank with its band handles
    (orange in the user EQ mode, grey otherwise), the crossover (green for the
    special crossover types of model 7, blue otherwise) or the feedback bank
    (red). The graph and the scale repaint only when what they show changes:
    a tab switch, or a tab reporting responseChanged. */
class CPeqPage : public juce::Component, public ResponseView, public BandHandleHost
{
public:
    /** The page and its tabs show and edit `root` and send through `link`;
        both must outlive the page. */
    CPeqPage(Croot& root, PageLink& link);
    ~CPeqPage() override;

    void paint(juce::Graphics&) override;
    void resized() override;

    /** A filter tab changed a response, a mode or a colour the graph shows:
        the graph takes the current tab's curve, colours and markers and
        repaints, and the scale takes its mode. */
    void responseChanged() override;

    // The band handles' way to the EQ tab.
    bool isEqTabCurrent() const override;
    Cpeq& bandNode(int index) override;
    void editBand(int index, const std::function<void(Cpeq&)>& change) override;
    void selectBand(int index) override;
    void bandSelected(int index) override;

    CPeqTab& getPeqTab() { return *peqTab; }
    CXoverTab& getXoverTab() { return *xoverTab; }
    CHwlTab& getHwlTab() { return *hwlTab; }
    EQGraph& getGraph() { return graph; }
    Cscale& getScale() { return scale; }

    /** The tabbed component holding the three filter tabs. */
    juce::TabbedComponent& getTabs() { return tabs; }

private:
    /** The tabbed component, telling the page when the current tab changes. */
    class FilterTabs : public juce::TabbedComponent
    {
    public:
        explicit FilterTabs(CPeqPage& owner) : TabbedComponent(juce::TabbedButtonBar::TabsAtTop), page(owner)
        {
        }
        void currentTabChanged(int, const juce::String&) override { page.responseChanged(); }

    private:
        CPeqPage& page;
    };

    /** Gives the graph and the scale the current tab's curve, colours, mode
        and markers. */
    void configureForCurrentTab();

    Croot& root;
    juce::Image freqAxisStrip;
    Cscale scale{eqScale};
    EQGraph graph{*this};
    FilterTabs tabs{*this};
    // Owned here, not by the tabbed component: other parts reach them for the
    // whole life of the page.
    std::unique_ptr<CPeqTab> peqTab;
    std::unique_ptr<CXoverTab> xoverTab;
    std::unique_ptr<CHwlTab> hwlTab;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(CPeqPage)
};

/** The equaliser page's tabs, set once when the page is created and valid
    until it is deleted. */
extern CPeqTab* thePeqTab;
extern CXoverTab* theXoverTab;
extern CHwlTab* theHwlTab;
