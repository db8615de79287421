#pragma once

#include "device/LinkInterfaces.h"
#include "display/ResponseView.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class Croot;
class CPeqTab;
class CXoverTab;
class CHwlTab;

/** The equaliser page: the response graph above, and below it a tabbed
    component with the "EQ", "X-Over" and "HWL" tabs. Creates the three tabs
    and publishes them as thePeqTab, theXoverTab and theHwlTab. */
class CPeqPage : public juce::Component, public ResponseView
{
public:
    /** The page and its tabs show and edit `root` and send through `link`;
        both must outlive the page. */
    CPeqPage(Croot& root, PageLink& link);
    ~CPeqPage() override;

    void resized() override;

    /** A filter tab changed a response the graph shows. */
    void responseChanged() override;

    CPeqTab& getPeqTab() { return *peqTab; }
    CXoverTab& getXoverTab() { return *xoverTab; }
    CHwlTab& getHwlTab() { return *hwlTab; }

    /** The tabbed component holding the three filter tabs. */
    juce::TabbedComponent& getTabs() { return tabs; }

private:
    juce::TabbedComponent tabs{juce::TabbedButtonBar::TabsAtTop};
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
