#include "display/filter_drag.h"

#include "display/EQGraph.h"
#include "model/FilterBankNodes.h"

#include <cstdlib>

filter_drag::filter_drag(EQGraph& graph, BandHandleHost& bandHost, int band, const juce::Image& image)
    : picture(image), bounds(image.getBounds()), bandIndex(band), inactive(graph.getMode() != eqCurve),
      host(bandHost)
{
}

void filter_drag::mouseDown(juce::Point<int> at)
{
    if (inactive)
        return;
    lastY = at.y;
}

void filter_drag::mouseDrag(juce::Point<int> at)
{
    if (inactive || !host.isEqTabCurrent())
    {
        lastY = at.y;
        return;
    }

    // Sideways: the pointer's offset from the handle's centre, in frequency
    // steps. The handle follows the band's marker, so it jumps back under the
    // pointer and the next event measures from there.
    const int dx = at.x - bounds.getX() - bounds.getWidth() / 2;
    // Up and down: 0.5 dB per two pixels since the last step; an odd pixel
    // left over is dropped.
    const int dy = at.y - lastY;
    const bool vertical = std::abs(dy) > 1;
    if (vertical)
        lastY = at.y;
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

void filter_drag::mouseUp()
{
    lastY = 0;
}

void filter_drag::mouseWheelMove(const juce::MouseWheelDetails& wheel)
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
