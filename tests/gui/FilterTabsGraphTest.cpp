// The crossover and feedback tabs seen where the user sees their effect: in
// the equaliser page's graph, with the whole editor.
#include "EqualiserRig.h"

#include "display/ResponseMath.h"
#include "pages/CHwlTab.h"
#include "pages/CXoverTab.h"
#include "support/RepaintedScreen.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <utility>
#include <vector>

using testing_support::dispatchPending;

namespace
{
const juce::Colour blue{0xff104879};
const juce::Colour green{0xff4aae63};
const juce::Colour red{0xffef464e};

/** How far `a` is from `b`, summed over the channels. */
int distance(juce::Colour a, juce::Colour b)
{
    return std::abs(a.getRed() - b.getRed()) + std::abs(a.getGreen() - b.getGreen()) +
           std::abs(a.getBlue() - b.getBlue());
}

/** Whether the graph strokes its curve in `stroke` where `response` puts it
    at `hz`: the pixel nearest that colour in the column lies within a row of
    the curve, and is that colour. */
::testing::AssertionResult curveAt(EQGraph& graph, ResponseFunction response, float hz, juce::Colour stroke)
{
    const auto shot = graph.createComponentSnapshot(graph.getLocalBounds());
    const int x = (int) std::lround(freqToPosition(hz) * (float) graph.getWidth());
    const float expected =
        graph.valueToY(response(positionToFreq(((float) x + 0.5f) / (float) graph.getWidth())));
    int best = -1;
    for (int y = 0; y < shot.getHeight(); ++y)
        if (best < 0 || distance(shot.getPixelAt(x, y), stroke) < distance(shot.getPixelAt(x, best), stroke))
            best = y;
    if (std::abs((float) best + 0.5f - expected) > 1.5f || distance(shot.getPixelAt(x, best), stroke) > 60)
        return ::testing::AssertionFailure()
               << "at " << hz << " Hz the nearest " << stroke.toDisplayString(false) << " is "
               << shot.getPixelAt(x, best).toDisplayString(false) << " in row " << best
               << ", the curve is at " << expected;
    return ::testing::AssertionSuccess();
}

void press(juce::Button& button)
{
    button.triggerClick();
    dispatchPending();
}
} // namespace

TEST(FilterTabsGraph, TheCrossoverTypesDrawTheirCurveInTheirColour)
{
    EqualiserRig rig;
    rig.editor.editor->setModel(7);
    rig.showFilterTab(1);
    auto& tab = *theXoverTab;
    auto& graph = rig.graph();

    // The left "Cardioid" (80 Hz) is green, "LP 120 Hz" blue.
    press(tab.getTypeButton(1));
    EXPECT_EQ(graph.getStrokeColour(), green);
    for (float hz : {30.0f, 80.0f, 110.0f})
        EXPECT_TRUE(curveAt(graph, xoverResponse, hz, green));
    press(tab.getTypeButton(2));
    EXPECT_EQ(graph.getStrokeColour(), blue);
    for (float hz : {30.0f, 120.0f, 160.0f})
        EXPECT_TRUE(curveAt(graph, xoverResponse, hz, blue));

    // A full-range model's "None": flat on the 0 line, blue.
    rig.editor.editor->setModel(13);
    press(tab.getTypeButton(0));
    EXPECT_EQ(graph.getStrokeColour(), blue);
    for (float hz : {30.0f, 100.0f, 5000.0f})
    {
        EXPECT_EQ(xoverResponse(hz), 0.0f);
        EXPECT_TRUE(curveAt(graph, xoverResponse, hz, blue));
    }
}

TEST(FilterTabsGraph, AReportedFeedbackFilterShapesTheRedCurve)
{
    EqualiserRig rig;
    rig.showFilterTab(2);
    auto& graph = rig.graph();
    auto& filter = *rig.root().hwl.bands[2];

    // As the speaker's report stores it.
    filter.parseText("SNGL 1000 -6 35");
    dispatchPending();
    EXPECT_TRUE(theHwlTab->getIndicator(2).getToggleState());
    EXPECT_NEAR(hwlResponse(1000.0f), -6.0f, 0.05f);
    for (float hz : {200.0f, 1000.0f, 5000.0f})
        EXPECT_TRUE(curveAt(graph, hwlResponse, hz, red));
    const float dip = graph.valueToY(hwlResponse(1000.0f)), flat = graph.valueToY(0.0f);
    EXPECT_GT(dip - flat, 15.0f); // drawn visibly lower than the 0 line

    filter.parseText("SNGL 1000 0 35");
    dispatchPending();
    EXPECT_FALSE(theHwlTab->getIndicator(2).getToggleState());
    EXPECT_TRUE(curveAt(graph, hwlResponse, 1000.0f, red));
    EXPECT_NEAR(hwlResponse(1000.0f), 0.0f, 0.001f);
}

TEST(FilterTabsGraph, TheCrossoverAndFeedbackCurvesRepaintAllTheyChange)
{
    EqualiserRig rig;
    rig.editor.editor->setModel(7);
    rig.showFilterTab(1);
    auto& graph = rig.graph();
    testing_support::RepaintedScreen screen(graph);
    auto& feedback = *rig.root().hwl.bands[2];
    const auto setFeedback = [&](const char* text)
    {
        feedback.parseText(text);
        dispatchPending();
    };
    const std::vector<std::pair<const char*, std::function<void()>>> steps{
        {"the cardioid crossover", [&] { press(theXoverTab->getTypeButton(1)); }},
        {"the low pass", [&] { press(theXoverTab->getTypeButton(2)); }},
        {"none", [&] { press(theXoverTab->getTypeButton(0)); }},
        {"the feedback tab", [&] { rig.showFilterTab(2); }},
        {"a feedback notch", [&] { setFeedback("SNGL 1000 -6 35"); }},
        {"it deepens", [&] { setFeedback("SNGL 1000 -9 35"); }},
        {"it moves", [&] { setFeedback("SNGL 3000 -9 35"); }},
        {"it ends", [&] { setFeedback("OFF 3000 -9 35"); }},
    };
    for (const auto& [what, act] : steps)
    {
        SCOPED_TRACE(what);
        act();
        dispatchPending();
        screen.paintAsked();
        EXPECT_EQ(screen.differingPixels(), 0);
    }
}
