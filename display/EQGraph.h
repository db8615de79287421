#pragma once

#include "display/Palette.h"

#include "display/BandHandleHost.h"
#include "display/ResponseMath.h"
#include "display/ResponseSampler.h"
#include "display/filter_drag.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>
#include <vector>

/** What the EQ graph draws. */
enum GraphMode : int
{
    eqCurve = 0,    ///< the EQ bank, filled towards the 0 line, with band markers and handles
    xoverCurve = 1, ///< the crossover, filled to the bottom
    hwlCurve = 2    ///< the feedback bank, no fill, the 0 line near the top
};

/** The response curve on a logarithmic frequency axis (freqToPosition), with
    its grid and, in the EQ mode, one dotted marker line and one handle per
    band; the selected band's line is white and its handle in front.

    The graph draws the handles itself and hands the pointer to the one in
    front where it is pressed or scrolled (a handle brought to the front stays
    before those it passed), so that dragging one moves no component.

    A value v of the response function at height h is drawn at
    y = h - (v / rangeUnits + 1) * h * zeroFraction.

    The curve's path and the grid are rebuilt only when something they depend
    on changes (the response, the mode, the size); paint only fills and
    strokes what is built. Every setter returns early when nothing changes and
    repaints only then, and only the area that changed: a response change the
    part of the graph between the old and the new curve, a moved or
    reselected marker its two lines, a moved, shown, hidden or reordered
    handle its old and new square. Message thread only. */
class EQGraph : public juce::Component
{
public:
    static constexpr int maxHandles = 8;
    /** Colour slots; slot i would draw curve i, and the graph draws one curve. */
    static constexpr int curveSlots = 6;

    /** A graph whose handles reach the bands through `host` (the page), which
        must outlive the graph. Selects band 0. */
    explicit EQGraph(BandHandleHost& host);
    ~EQGraph() override;

    /** The function whose values the curve shows. */
    void setResponseFunction(ResponseFunction function);
    /** The response function's values may have changed (a section was
        designed): the curve takes the new values at once, and the part of the
        graph where they moved is repainted (none when nothing moved); the
        path is built before the next paint. */
    void responseChanged();

    /** Colour of curve 0's line. */
    void setStrokeColour(juce::Colour colour);
    /** Colour of the area under curve 0 (modes 0 and 1). */
    void setFillColour(juce::Colour colour);

    /** Moves the marker and handle of band `index` (0 to 7) to `freqHz`. */
    void setMarkerFrequency(int index, float freqHz);

    /** Switches to `mode` (a GraphMode): the handles show only in the EQ mode,
        and the 0 line moves to mid-height (modes 0 and 1) or to an eighth of
        the height from the top (mode 2). Other values change only the mode. */
    void setMode(int mode);

    /** Shows `n` (at most 8) band markers and handles. */
    void setNumHandles(unsigned n);

    /** Creates the handle of band `index` (0 to 7) with `picture`, in the
        graph's current mode, and shows it. */
    void addHandle(int index, const juce::Image& picture);

    /** Makes `band` the selected band (selectedBand): its marker is drawn
        white and its handle in front. */
    void setSelectedBand(int band);

    /** The height at which the value `v` of the response is drawn. */
    float valueToY(float v) const;

    /** The height at which a level of `dB` is drawn in the current mode (the
        EQ and crossover responses are in half decibels, the feedback
        response in decibels). The grid and the scale's labels stand here. */
    float levelToY(float dB) const;

    int getMode() const noexcept { return mode; }
    float getZeroFraction() const noexcept { return zeroFraction; }
    int getRangeUnits() const noexcept { return rangeUnits; }
    unsigned getNumHandles() const noexcept { return handleCount; }
    ResponseFunction getResponseFunction() const noexcept { return response; }
    juce::Colour getStrokeColour() const noexcept { return strokeColours[0]; }
    juce::Colour getFillColour() const noexcept { return fillColours[0]; }
    juce::Colour getMarkerLineColour() const noexcept { return markerLineColour; }
    float getMarkerFrequency(int index) const;
    /** The handle of band `index`, or null. */
    filter_drag* getHandle(int index) const;
    /** The shown handle in front at `point` (the graph's coordinates), which
        takes the pointer there, or null. */
    filter_drag* getHandleAt(juce::Point<int> point) const;
    /** How often the curve's path was built (the tests' window on caching). */
    int getCurveBuilds() const noexcept { return curveBuilds; }

    void paint(juce::Graphics&) override;
    void resized() override;
    void mouseDown(const juce::MouseEvent&) override;
    void mouseDrag(const juce::MouseEvent&) override;
    void mouseUp(const juce::MouseEvent&) override;
    void mouseWheelMove(const juce::MouseEvent&, const juce::MouseWheelDetails&) override;

private:
    /** The height of every point of the curve, for the response's present
        values: point 0 at x = 0 (20 Hz), point k at x = k + 1. */
    void sampleCurve(std::vector<float>& heights);
    /** A few areas that hold everything a curve through `before` and one
        through `after` (both from sampleCurve at this size) draw differently,
        or none. */
    juce::RectangleList<int> changedArea(const std::vector<float>& before,
                                         const std::vector<float>& after) const;
    /** Places the handles and repaints the marker lines that moved or
        changed colour. */
    void placeAndRepaintMarkers();
    /** Repaints the marker line at `x`. */
    void repaintMarker(int x);
    void buildCurve();
    /** Fills `path` in `colour` where `g` paints and the path reaches. */
    static void fillWithin(juce::Graphics& g, const juce::Path& path, juce::Colour colour);
    void buildGrid();
    void placeHandles();
    /** Brings the handle of `band` before every other. */
    void bringHandleToFront(int band);
    void setHandleVisible(filter_drag& handle, bool visible);
    /** Repaints the squares of a handle that was at `before` and is at `after`,
        as one area where they overlap enough. */
    void repaintHandleMove(juce::Rectangle<int> before, juce::Rectangle<int> after);
    void updateHandleVisibility();
    bool showsMarkers() const { return mode == eqCurve; }

    ResponseFunction response = peqResponse;
    int mode = eqCurve;
    int rangeUnits = 40;
    float zeroFraction = 0.5f;
    unsigned handleCount = 0;
    int handleHalfWidth = 0;
    std::array<float, maxHandles> markerFreq{};
    BandHandleHost& ownerPage;
    juce::Colour backgroundColour{palette::background};
    juce::Colour gridColour{palette::graphGrid};
    std::array<juce::Colour, curveSlots> strokeColours{};
    std::array<juce::Colour, curveSlots> fillColours{};
    juce::Colour markerLineColour{};
    std::array<std::unique_ptr<filter_drag>, maxHandles> handles;
    std::vector<int> handleOrder;         ///< the bands whose handles exist, from the back to the front
    filter_drag* pressedHandle = nullptr; ///< takes the pointer from its button going down to up
    float strokeThickness = 1.5f;

    // Built from the fields above, drawn by paint.
    bool heightsStale = true;          ///< curveHeights is to be sampled anew (the size or the mode changed)
    std::vector<float> curveHeights;   ///< what the curve shows (sampleCurve)
    std::vector<float> sampledHeights; ///< responseChanged's new sample, kept to spare an allocation
    ResponseSampler sampler;           ///< the response at every point's frequency
    int sampledWidth = 0;              ///< the width the sampler's frequencies are for
    std::vector<float> sampledValues;  ///< the sampler's values, kept to spare an allocation
    bool curveStale = true;
    int curveBuilds = 0;
    juce::Path curveFill;    ///< the area between the curve and its base (empty in mode 2)
    juce::Path curveOutline; ///< the curve's line, already stroked
    juce::RectangleList<int> grid;
    juce::RectangleList<int> markerDots;   ///< one marker's dotted line at x = 0
    std::array<int, maxHandles> markerX{}; ///< where each marker's line stands
    int shownSelection = -1;               ///< the selectedBand that the handles' order shows

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(EQGraph)
};
