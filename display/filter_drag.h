#pragma once

#include "display/BandHandleHost.h"

#include <juce_gui_basics/juce_gui_basics.h>

class EQGraph;

/** The handle of one EQ band on the graph: a small picture that the user
    drags sideways to move the band's frequency (one step per pixel of offset
    from the handle's centre), up and down to change its gain (0.5 dB per two
    pixels) or scrolls over to change its Q. Every change goes through the
    host's editBand, and only while the "EQ" tab is current. A band of type
    "OFF" is only selected by a vertical drag or the wheel.

    The graph draws the picture at the handle's bounds and hands it the
    pointer where it lies in front; a drag moves no window-system object,
    only these bounds. Positions are in the graph's coordinates. */
class filter_drag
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

    /** Where the picture is drawn and the pointer taken, on the graph. */
    juce::Rectangle<int> getBounds() const noexcept { return bounds; }
    void setTopLeftPosition(juce::Point<int> topLeft) noexcept { bounds.setPosition(topLeft); }
    /** Whether the graph draws the handle and hands it the pointer. */
    bool isVisible() const noexcept { return visible; }
    void setVisible(bool shouldShow) noexcept { visible = shouldShow; }

    /** The button went down at `at`, over the handle. */
    void mouseDown(juce::Point<int> at);
    /** The pointer moved to `at` with the button held since mouseDown. */
    void mouseDrag(juce::Point<int> at);
    void mouseUp();
    void mouseWheelMove(const juce::MouseWheelDetails&);

private:
    int lastY = 0; ///< of the pointer, where the last gain step was taken
    juce::Image picture;
    juce::Rectangle<int> bounds;
    int bandIndex;
    bool inactive;
    bool visible = true;

    BandHandleHost& host;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(filter_drag)
};
