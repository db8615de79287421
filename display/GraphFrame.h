#pragma once

#include "display/Cscale.h"
#include "display/EQGraph.h"

#include <juce_gui_basics/juce_gui_basics.h>

/*  The frame of the equaliser page's graph: where the graph, its dB scale and
    the frequency labels stand in the area above the filter tabs, what is
    painted behind them, and the curve's colours in each mode. The page and
    the preset tool's plot both draw the graph through this, so that a
    plotted preset looks as the editor shows it. */
namespace GraphFrame
{
/** The area above the filter tabs, in the page's coordinates. */
constexpr int width = 720;
constexpr int height = 176;

const juce::Rectangle<int> graphBounds{50, 10, 660, 150};
const juce::Rectangle<int> scaleBounds{16, 22, 30, 123};
/** Where the frequency labels picture is drawn. */
const juce::Point<int> axisLabelsAt{43, 160};

/** The frequency labels under the graph (decoded once by the caller). */
juce::Image axisLabels();

/** The page's background, the black field behind the graph and the
    frequency labels, over the whole frame. */
void paintBackdrop(juce::Graphics& g, const juce::Image& labels);

/** The colour of the curve: in the EQ mode orange when the EQ mode is the
    user's, else grey; in the crossover mode green for the special types
    (XoverRules::drawsGreenCurve), else blue; red in the feedback mode. */
juce::Colour curveColour(GraphMode mode, bool userEqMode, bool greenCrossover);

/** Shows `mode` on the graph and the scale: the mode's response function,
    the curve's line in `colour` and its fill in the same at half alpha, the
    scale's mode. */
void show(EQGraph& graph, Cscale& scale, GraphMode mode, juce::Colour colour);

/** The pictures of the four band handles, in band order. */
extern const char* const handlePictures[4];
} // namespace GraphFrame
