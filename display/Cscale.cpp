/*
 * Draws a vertical scale as text labels, end ticks or full-width lines, depending on the mode.
 * Mode, height and label pitch all feed one cached spacing, which painting only reads, so whatever
 * changes one of them must refresh it before the repaint.
 */
#include "display/Cscale.h"
#include "display/PageStyle.h"

#include "display/Palette.h"

Cscale::Cscale(unsigned initialMode) : mode(initialMode), divisions(scaleDivisions(initialMode))
{
    setOpaque(false);
    updateSpacing();
}

void Cscale::updateSpacing()
{
    const bool dbMode = mode == eqScale || mode == hwlScale;
    // A pitch set in another mode is kept but ignored, and applies again once a dB mode returns.
    spacing = dbMode && labelPitch > 0.0f ? labelPitch : scaleSpacing(getHeight(), divisions);
}

void Cscale::setLabelPlaces(float firstCentreY, float pitch)
{
    if (pitch == labelPitch && firstCentreY == firstLabelCentre)
        return;
    labelPitch = pitch;
    firstLabelCentre = firstCentreY;
    updateSpacing();
    repaint();
}

juce::Rectangle<int> Cscale::labelBox(int index) const
{
    auto box = scaleLabelBox(mode, index, getWidth(), spacing);
    if ((mode == eqScale || mode == hwlScale) && labelPitch > 0.0f)
        box.setY(juce::roundToInt(firstLabelCentre + (float) index * labelPitch) - box.getHeight() / 2);
    return box;
}

void Cscale::setMode(unsigned newMode)
{
    if (newMode == mode)
        return;
    mode = newMode;
    // Must precede updateSpacing, which divides the height by the new count.
    divisions = scaleDivisions(mode);
    updateSpacing();
    repaint();
}

void Cscale::resized()
{
    updateSpacing();
}

void Cscale::paint(juce::Graphics& g)
{
    const int width = getWidth();
    g.setColour(juce::Colour(palette::labelText));
    const auto& labels = scaleLabels(mode);

    switch (mode)
    {
    case meterScale:
        g.setFont(PageStyle::font(14.0f, true));
        for (int i = 0; i < labels.size(); ++i)
        {
            // The first label gets no ticks beside it.
            if (i > 0)
            {
                const int y = scaleTickY(i, spacing);
                g.fillRect(0, y, 8, 1);
                g.fillRect(width - 8, y, 8, 1);
            }
            g.drawText(labels[i], scaleLabelBox(mode, i, width, spacing), juce::Justification::centred,
                       false);
        }
        break;
    case eqScale:
    case hwlScale:
        g.setFont(PageStyle::font(12.0f));
        for (int i = 0; i < labels.size(); ++i)
            g.drawText(labels[i], labelBox(i), juce::Justification::centredRight, false);
        break;
    case tickScale:
        if (width > 0)
            for (int i = 0; i <= divisions; ++i)
                g.fillRect(0, scaleTickY(i, spacing), width, 1);
        break;
    default:
        break;
    }
}
