#include "pages/CPeqPage.h"

#include "display/Palette.h"
#include "pages/CHwlTab.h"
#include "pages/CPeqTab.h"
#include "pages/CXoverTab.h"

CPeqTab* thePeqTab = nullptr;
CXoverTab* theXoverTab = nullptr;
CHwlTab* theHwlTab = nullptr;

namespace
{
const juce::Colour tabColour{palette::panel};
}

CPeqPage::CPeqPage(Croot& root, PageLink& link)
{
    setName("PeqPage");
    addAndMakeVisible(tabs);
    tabs.setTabBarDepth(30);
    // No outline: the pages fill the tabbed component's content area exactly.
    tabs.setOutline(0);

    peqTab = std::make_unique<CPeqTab>(root, link, *this);
    thePeqTab = peqTab.get();
    xoverTab = std::make_unique<CXoverTab>(root, link, *this);
    theXoverTab = xoverTab.get();
    hwlTab = std::make_unique<CHwlTab>(root, link, *this);
    theHwlTab = hwlTab.get();

    tabs.addTab("EQ", tabColour, peqTab.get(), false);
    tabs.addTab("X-Over", tabColour, xoverTab.get(), false);
    tabs.addTab("HWL", tabColour, hwlTab.get(), false);
    tabs.setCurrentTabIndex(0);

    setSize(720, 470);
}

CPeqPage::~CPeqPage()
{
    tabs.clearTabs();
    thePeqTab = nullptr;
    theXoverTab = nullptr;
    theHwlTab = nullptr;
}

void CPeqPage::resized()
{
    tabs.setBounds(0, 176, 720, 296);
}

void CPeqPage::responseChanged()
{
    repaint();
}
