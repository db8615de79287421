/*
 * Puts a response graph and its scale above three tabs of filter controls and keeps them in step.
 * A tab reports a change through responseChanged, which sets the graph up for the current tab and
 * redraws it. In the other direction, band handles come in through bandNode, editBand and
 * selectBand, which pass them on to the EQ tab. A hook moves the graph's markers as bands are
 * designed; it captures the page, so the destructor clears it first.
 */
#include "pages/CPeqPage.h"

#include "display/GraphFrame.h"
#include "display/PageStyle.h"
#include "display/ResponseMath.h"
#include "model/Croot.h"
#include "model/XoverRules.h"
#include "pages/CHwlTab.h"
#include "pages/CPeqTab.h"
#include "pages/CXoverTab.h"
#include "resources/Pictures.h"

CPeqTab* thePeqTab = nullptr;
CXoverTab* theXoverTab = nullptr;
CHwlTab* theHwlTab = nullptr;

namespace
{
const juce::Colour tabColour{PageStyle::panel};

} // namespace

CPeqPage::CPeqPage(Croot& tree, PageLink& link) : root(tree)
{
    setName("PeqPage");
    // The page fills itself: what repaints on it never reaches the main window's paint.
    setOpaque(true);
    addAndMakeVisible(tabs);
    tabs.setTabBarDepth(30);
    // No outline: the pages fill the tabbed component's content area exactly.
    tabs.setOutline(0);

    // The tabs get the page by reference and may report a response while being built. No tab has
    // been added by then, so the current index is -1 and configureForCurrentTab returns early.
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

    graph.setBounds(GraphFrame::graphBounds);
    addAndMakeVisible(graph);
    graph.setStrokeColour(juce::Colour(palette::buttonOn).darker(0.2f));
    graph.setFillColour(juce::Colour(palette::buttonOn).darker(0.2f));
    graph.setResponseFunction(peqResponse);
    graph.setNumHandles(4);
    for (int i = 0; i < 4; ++i)
        graph.addHandle(i, Pictures::embedded(GraphFrame::handlePictures[i]));

    scale.setBounds(GraphFrame::scaleBounds);
    addAndMakeVisible(scale);

    // Every band designed, from a widget, a handle or the speaker, moves its marker.
    setPeqMarkerHook([this](int index, float freqHz) { graph.setMarkerFrequency(index, freqHz); });
    configureForCurrentTab();
}

CPeqPage::~CPeqPage()
{
    setPeqMarkerHook({});
    // The tabs are declared after the tabbed component and so are destroyed before it; it has to
    // let go of them first.
    tabs.clearTabs();
    thePeqTab = nullptr;
    theXoverTab = nullptr;
    theHwlTab = nullptr;
}

void CPeqPage::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colour(palette::background));
    // Decoded when the page is first shown, not while the editor starts.
    if (!freqAxisStrip.isValid())
        freqAxisStrip = GraphFrame::axisLabels();
    GraphFrame::paintBackdrop(g, freqAxisStrip);
    // The band behind the tab buttons.
    g.setColour(juce::Colour(palette::panel));
    g.fillRect(0, 176, 720, 32);
}

void CPeqPage::resized()
{
    tabs.setBounds(0, 176, 720, 296);
}

void CPeqPage::responseChanged()
{
    configureForCurrentTab();
    graph.responseChanged();
}

void CPeqPage::configureForCurrentTab()
{
    const int tab = tabs.getCurrentTabIndex();
    if (tab < 0 || tab > 2)
        return;
    // Relies on the graph modes being numbered in tab order.
    const auto mode = (GraphMode) tab;
    // With three presets, valued 0 to 2, "User" is 3.
    const bool userMode = peqTab != nullptr && root.eqmode.mode.getValue() == peqTab->getPresetModeCount();
    const bool green = xoverTab != nullptr &&
                       XoverRules::drawsGreenCurve(xoverTab->getModelIndex(), root.xover.type.getValue());
    GraphFrame::show(graph, scale, mode, GraphFrame::curveColour(mode, userMode, green));
    if (mode == eqCurve)
        for (int i = 0; i < 4; ++i)
            graph.setMarkerFrequency(i, peqBandFreq[i]);
}

bool CPeqPage::isEqTabCurrent() const
{
    return tabs.getCurrentTabIndex() == 0;
}

Cpeq& CPeqPage::bandNode(int index)
{
    return peqTab->bandNode(index);
}

void CPeqPage::editBand(int index, const std::function<void(Cpeq&)>& change)
{
    peqTab->editBand(index, change);
}

void CPeqPage::selectBand(int index)
{
    // The tab answers through bandSelected, so a selection from a handle and one from a control
    // reach the graph the same way.
    peqTab->selectBand(index);
}

void CPeqPage::bandSelected(int index)
{
    graph.setSelectedBand(index);
}
