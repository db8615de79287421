#include "display/filter_drag.h"

#include "display/EQGraph.h"
#include "model/FilterBankNodes.h"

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

    // Sideways: the pointer's offset from the handle's centre, in frequency
    // steps. The handle follows the band's marker, so it jumps back under the
    // pointer and the next event measures from there.
    const int dx = e.x - width / 2 - originX;
    if (dx != 0 && host.isEqTabCurrent())
    {
        Cpeq& band = host.bandNode(bandIndex);
        const int before = band.freq.getValue();
        band.freq.setValue(before + dx);
        // At an end of the range nothing changes, and nothing is sent.
        if (band.freq.getValue() != before)
            bandChanged(band);
        graph.setSelectedBand(bandIndex);
    }

    // Up and down: 0.5 dB per two pixels since the last step; an odd pixel
    // left over is dropped.
    const int dy = e.y - lastY;
    if (std::abs(dy) > 1)
    {
        if (host.isEqTabCurrent())
        {
            Cpeq& band = host.bandNode(bandIndex);
            if (band.type.getValue() != 0)
            {
                const int before = band.gain.getValue();
                band.gain.setFloat(band.gain.getFloat() - (float) (dy / 2) * 0.5f);
                if (band.gain.getValue() != before)
                    bandChanged(band);
            }
            graph.setSelectedBand(bandIndex);
        }
        lastY = e.y;
    }
}

void filter_drag::mouseUp(const juce::MouseEvent&)
{
    lastY = 0;
}

void filter_drag::mouseWheelMove(const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    if (inactive || !host.isEqTabCurrent())
        return;
    Cpeq& band = host.bandNode(bandIndex);
    if (band.type.getValue() != 0)
    {
        const int before = band.qual.getValue();
        band.qual.setValue(before + (wheel.deltaY < 0.0f ? -1 : 1));
        if (band.qual.getValue() != before)
            bandChanged(band);
    }
    graph.setSelectedBand(bandIndex);
}

void filter_drag::bandChanged(Cpeq& band)
{
    host.showBand(band);
    host.sendBand(bandIndex);
}

void filter_drag::paint(juce::Graphics& g)
{
    g.setOpacity(1.0f);
    g.drawImageAt(picture, 0, 0);
}

void filter_drag::resized()
{
    originX = 0;
    width = getWidth();
}
