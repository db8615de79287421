#include "display/filter_drag.h"

#include "display/EQGraph.h"
#include "model/FilterBankNodes.h"
#include "resources/Pictures.h"

#include <cstdlib>

filter_drag::filter_drag(EQGraph& ownerGraph, BandHandleHost& bandHost, int band, const juce::Image& image)
    : picture(image), bandIndex(band), inactive(ownerGraph.getMode() != eqCurve), graph(ownerGraph),
      host(bandHost)
{
    setSize(picture.getWidth(), picture.getHeight());
}

void filter_drag::mouseDown(const juce::MouseEvent& e)
{
    if (inactive)
        return;
    lastY = e.y;
}

void filter_drag::mouseDrag(const juce::MouseEvent& e)
{
    if (inactive)
    {
        lastY = e.y;
        return;
    }

    if (!host.isEqTabCurrent())
    {
        lastY = e.y;
        return;
    }

    // Sideways: the pointer's offset from the handle's centre, in frequency
    // steps. The handle follows the band's marker, so it jumps back under the
    // pointer and the next event measures from there.
    const int dx = e.x - width / 2 - originX;
    // Up and down: 0.5 dB per two pixels since the last step; an odd pixel
    // left over is dropped.
    const int dy = e.y - lastY;
    const bool vertical = std::abs(dy) > 1;
    if (vertical)
        lastY = e.y;
    if (dx == 0 && !vertical)
        return;

    // Both moves of one event make one edit: one message, one design.
    host.editBand(bandIndex,
                  [dx, dy, vertical](Cpeq& band)
                  {
                      if (dx != 0)
                          band.freq.setValue(band.freq.getValue() + dx);
                      // A band that is off has no gain to move.
                      if (vertical && band.type.getValue() != 0)
                          band.gain.setFloat(band.gain.getFloat() - (float) (dy / 2) * 0.5f);
                  });
}

void filter_drag::mouseUp(const juce::MouseEvent&)
{
    lastY = 0;
}

void filter_drag::mouseWheelMove(const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    if (inactive || !host.isEqTabCurrent())
        return;
    const int step = wheel.deltaY < 0.0f ? -1 : 1;
    host.editBand(bandIndex,
                  [step](Cpeq& band)
                  {
                      if (band.type.getValue() != 0)
                          band.qual.setValue(band.qual.getValue() + step);
                  });
}

void filter_drag::paint(juce::Graphics& g)
{
    g.setOpacity(1.0f);
    Pictures::drawAt(g, picture, 0, 0);
}

void filter_drag::resized()
{
    originX = 0;
    width = getWidth();
}
