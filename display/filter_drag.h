#pragma once

#include "display/BandHandleHost.h"

#include <juce_gui_basics/juce_gui_basics.h>

class EQGraph;

/** The handle of one EQ band on the graph: a small picture that the user
    drags sideways to move the band's frequency (one step per pixel of offset
    from the handle's centre), up and down to change its gain (0.5 dB per two
    pixels) or scrolls over to change its Q. Every change goes through the
    host's showBand and sendBand, and only while the "EQ" tab is current. A
    band of type "OFF" is only selected by a vertical drag or the wheel. */
class filter_drag : public juce::Component
{
public:
    /** The handle of band `bandIndex` on `graph`, reaching the band through
        `host`; its size is the picture's. A handle created while the graph is
        not in its EQ mode stays inactive: it ignores every event. Both `graph`
        and `host` must outlive the handle. */
    filter_drag(EQGraph& graph, BandHandleHost& host, int bandIndex, const juce::Image& picture);

    int getBandIndex() const noexcept { return bandIndex; }
    bool isInactive() const noexcept { return inactive; }
    const juce::Image& getPicture() const noexcept { return picture; }

    void mouseDown(const juce::MouseEvent&) override;
    void mouseDrag(const juce::MouseEvent&) override;
    void mouseUp(const juce::MouseEvent&) override;
    void mouseWheelMove(const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void paint(juce::Graphics&) override;
    void resized() override;

private:
    /** Shows and sends the band after a change, and makes it the selected one. */

    int lastY = 0; ///< of the pointer, where the last gain step was taken
    int originX = 0;
    int width = 0;
    juce::Image picture;
    int bandIndex;
    bool inactive;

    EQGraph& graph;
    BandHandleHost& host;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(filter_drag)
};
