#include "display/GraphFrame.h"

#include "display/Palette.h"
#include "display/ResponseMath.h"
#include "resources/Pictures.h"

namespace GraphFrame
{
const char* const handlePictures[4] = {"eq_band_L_png", "eq_band_H_png", "eq_band_1_png", "eq_band_2_png"};

juce::Image axisLabels()
{
    return Pictures::embedded("freqAxisStrip_gif");
}

void paintBackdrop(juce::Graphics& g, const juce::Image& labels)
{
    g.setColour(juce::Colour(palette::background));
    g.fillRect(0, 0, width, height);
    // The field runs on under the tab bar, which covers it there.
    g.setColour(juce::Colours::black);
    g.fillRect(4, 4, 712, height - 4);
    Pictures::drawAt(g, labels, axisLabelsAt.x, axisLabelsAt.y);
}

juce::Colour curveColour(GraphMode mode, bool userEqMode, bool greenCrossover)
{
    switch (mode)
    {
    case eqCurve:
        return userEqMode ? juce::Colour(palette::orange) : juce::Colour(palette::panel).darker(0.2f);
    case xoverCurve:
        return juce::Colour(greenCrossover ? palette::crossoverGreen : palette::buttonOn);
    case hwlCurve:
        return juce::Colour(palette::red);
    }
    return juce::Colour(palette::red);
}

void show(EQGraph& graph, Cscale& scale, GraphMode mode, juce::Colour colour)
{
    graph.setMode(mode);
    graph.setResponseFunction(mode == eqCurve      ? peqResponse
                              : mode == xoverCurve ? xoverResponse
                                                   : hwlResponse);
    scale.setMode(mode == hwlCurve ? hwlScale : eqScale);
    // The labels 5 dB apart on the curve's own scale, from its top label down.
    const float topLevel = mode == hwlCurve ? 0.0f : 15.0f;
    scale.setLabelPlaces((float) (graph.getY() - scale.getY()) + graph.levelToY(topLevel),
                         graph.levelToY(-5.0f) - graph.levelToY(0.0f));
    graph.setStrokeColour(colour);
    // Half transparent, stored as 127 rather than rounded up.
    graph.setFillColour(colour.withAlpha((juce::uint8) 127));
}
} // namespace GraphFrame
