#include "display/EQGraph.h"

#include "display/Palette.h"
#include "resources/Pictures.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
// First dot of a marker's dotted line, and the gap the line keeps from the bottom.
constexpr int firstDotY = 17;
constexpr int dotBottomMargin = 2;
// Top of every handle.
constexpr int handleTop = 3;

// Grid frequencies: 10 to 90 Hz, 100 to 900 Hz, 1 to 9 kHz, then 10 and 20 kHz.
juce::Array<float> gridFrequencies()
{
    juce::Array<float> f;
    for (float decade : {10.0f, 100.0f, 1000.0f})
        for (int i = 1; i <= 9; ++i)
            f.add(decade * (float) i);
    f.add(10000.0f);
    f.add(20000.0f);
    return f;
}

// A position far off the graph stands for anything further (or not a number),
// so that converting it to pixels stays defined.
float clampedPixels(float x)
{
    if (std::isnan(x))
        return -10000.0f;
    return juce::jlimit(-10000.0f, 10000.0f, x);
}

// How far the drawn line may pass from a sampled point: far below what
// smoothing shows (a 64th of a pixel moves an edge pixel by a few levels
// of 255).
constexpr float lineTolerance = 1.0f / 64.0f;

// The x of point k of the curve (see EQGraph::sampleCurve).
float pointX(size_t k)
{
    return k == 0 ? 0.0f : (float) (k + 1);
}

// Every this many points one is kept whatever the line does, so that a
// change of the curve moves the drawn line only between the kept points
// around it.
constexpr size_t keptEvery = 32;

// The points of the curve through `heights` that a line needs to pass
// within lineTolerance of every one: the long flat and gently bending
// stretches of a response keep a few points instead of one per column.
// Each run from a kept point ends at the last point whose chord passes
// within the tolerance of every point it skips, or at the next multiple
// of keptEvery.
std::vector<size_t> pointsToDraw(const std::vector<float>& heights)
{
    std::vector<size_t> kept;
    if (heights.empty())
        return kept;
    kept.push_back(0);
    size_t anchor = 0;
    float low = -std::numeric_limits<float>::infinity(), high = std::numeric_limits<float>::infinity();
    for (size_t k = 1; k < heights.size(); ++k)
    {
        float dx = pointX(k) - pointX(anchor);
        const float slope = (heights[k] - heights[anchor]) / dx;
        if (slope < low || slope > high || (k - 1 != anchor && (k - 1) % keptEvery == 0))
        {
            // Point k cannot end this run: the one before it does.
            anchor = k - 1;
            kept.push_back(anchor);
            low = -std::numeric_limits<float>::infinity();
            high = std::numeric_limits<float>::infinity();
            dx = pointX(k) - pointX(anchor);
        }
        low = juce::jmax(low, (heights[k] - lineTolerance - heights[anchor]) / dx);
        high = juce::jmin(high, (heights[k] + lineTolerance - heights[anchor]) / dx);
    }
    if (kept.back() != heights.size() - 1)
        kept.push_back(heights.size() - 1);
    return kept;
}
} // namespace

EQGraph::EQGraph(BandHandleHost& host) : ownerPage(host)
{
    setOpaque(true);
    selectedBand = 0;
}

EQGraph::~EQGraph() = default;

void EQGraph::setResponseFunction(ResponseFunction function)
{
    if (function == response)
        return;
    response = function;
    responseChanged();
}

void EQGraph::responseChanged()
{
    placeHandles();
    if (heightsStale)
    {
        // Not sampled since the size or the mode changed: all of it repaints anyway.
        curveStale = true;
        repaint();
        return;
    }
    sampleCurve(sampledHeights);
    const auto areas = changedArea(curveHeights, sampledHeights);
    if (areas.isEmpty())
        return;
    std::swap(curveHeights, sampledHeights);
    curveStale = true;
    for (const auto& area : areas)
        repaint(area);
}

void EQGraph::setStrokeColour(juce::Colour colour)
{
    if (colour == strokeColours[0])
        return;
    strokeColours[0] = colour;
    repaint();
}

void EQGraph::setFillColour(juce::Colour colour)
{
    if (colour == fillColours[0])
        return;
    fillColours[0] = colour;
    repaint();
}

void EQGraph::setMarkerFrequency(int index, float freqHz)
{
    if (index < 0 || index >= maxHandles)
        return;
    const bool moved = markerFreq[(size_t) index] != freqHz;
    markerFreq[(size_t) index] = freqHz;
    const bool reselected = shownSelection != selectedBand;
    if (!moved && !reselected)
        return;
    placeAndRepaintMarkers();
}

float EQGraph::getMarkerFrequency(int index) const
{
    return index >= 0 && index < maxHandles ? markerFreq[(size_t) index] : 0.0f;
}

void EQGraph::setMode(int newMode)
{
    if (newMode == mode)
        return;
    mode = newMode;
    if (mode == eqCurve || mode == xoverCurve)
        zeroFraction = 0.5f;
    else if (mode == hwlCurve)
        zeroFraction = 0.875f;
    updateHandleVisibility();
    buildGrid();
    heightsStale = true;
    curveStale = true;
    repaint();
}

void EQGraph::updateHandleVisibility()
{
    for (unsigned i = 0; i < handleCount && i < (unsigned) maxHandles; ++i)
        if (auto& handle = handles[i])
            setHandleVisible(*handle, mode == eqCurve && i <= 3);
}

void EQGraph::setHandleVisible(filter_drag& handle, bool visible)
{
    if (handle.isVisible() == visible)
        return;
    handle.setVisible(visible);
    // A handle no longer shown takes the pointer no longer either.
    if (!visible && pressedHandle == &handle)
        pressedHandle = nullptr;
    repaint(handle.getBounds());
}

void EQGraph::setNumHandles(unsigned n)
{
    n = juce::jmin(n, (unsigned) maxHandles);
    for (unsigned i = 0; i < (unsigned) maxHandles; ++i)
        if (auto& handle = handles[i])
        {
            if (i >= n)
                setHandleVisible(*handle, false);
            else if (i >= handleCount)
                setHandleVisible(*handle, true);
        }
    handleCount = n;
    markerLineColour = juce::Colour(palette::markerLine);
    placeHandles();
    repaint();
}

void EQGraph::addHandle(int index, const juce::Image& picture)
{
    if (index < 0 || index >= maxHandles)
        return;
    auto& slot = handles[(size_t) index];
    if (slot != nullptr)
    {
        setHandleVisible(*slot, false);
        handleOrder.erase(std::find(handleOrder.begin(), handleOrder.end(), index));
    }
    slot = std::make_unique<filter_drag>(*this, ownerPage, index, picture);
    handleOrder.push_back(index);
    handleHalfWidth = (int) ((float) picture.getWidth() * 0.5f);
    shownSelection = -1;
    placeHandles();
    repaint(slot->getBounds());
}

filter_drag* EQGraph::getHandle(int index) const
{
    return index >= 0 && index < maxHandles ? handles[(size_t) index].get() : nullptr;
}

filter_drag* EQGraph::getHandleAt(juce::Point<int> point) const
{
    for (auto band = handleOrder.rbegin(); band != handleOrder.rend(); ++band)
    {
        auto* handle = handles[(size_t) *band].get();
        if (handle->isVisible() && handle->getBounds().contains(point))
            return handle;
    }
    return nullptr;
}

void EQGraph::mouseDown(const juce::MouseEvent& e)
{
    pressedHandle = getHandleAt(e.getPosition());
    if (pressedHandle != nullptr)
        pressedHandle->mouseDown(e.getPosition());
}

void EQGraph::mouseDrag(const juce::MouseEvent& e)
{
    if (pressedHandle != nullptr)
        pressedHandle->mouseDrag(e.getPosition());
}

void EQGraph::mouseUp(const juce::MouseEvent&)
{
    if (pressedHandle != nullptr)
        pressedHandle->mouseUp();
    pressedHandle = nullptr;
}

void EQGraph::mouseWheelMove(const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    // While a button is held the pressed handle keeps the pointer.
    auto* handle = pressedHandle != nullptr ? pressedHandle : getHandleAt(e.getPosition());
    if (handle != nullptr)
        handle->mouseWheelMove(wheel);
    else
        Component::mouseWheelMove(e, wheel);
}

void EQGraph::setSelectedBand(int band)
{
    selectedBand = band;
    if (shownSelection == selectedBand)
        return;
    placeAndRepaintMarkers();
}

void EQGraph::placeAndRepaintMarkers()
{
    const auto linesBefore = markerX;
    const int selectionBefore = shownSelection;
    placeHandles();
    if (!showsMarkers())
        return;
    // placeHandles repainted the handles that moved; the lines are repainted here.
    for (size_t i = 0; i < (size_t) maxHandles; ++i)
        if (markerX[i] != linesBefore[i])
        {
            repaintMarker(linesBefore[i]);
            repaintMarker(markerX[i]);
        }
    if (selectionBefore != shownSelection)
        for (int band : {selectionBefore, shownSelection})
            if (band >= 0 && band < maxHandles)
            {
                repaintMarker(linesBefore[(size_t) band]);
                repaintMarker(markerX[(size_t) band]);
            }
}

void EQGraph::repaintMarker(int x)
{
    const juce::Rectangle<int> line(x, firstDotY, 1, getHeight() - dotBottomMargin - firstDotY);
    const auto area = line.getIntersection(getLocalBounds());
    if (!area.isEmpty())
        repaint(area);
}

float EQGraph::valueToY(float v) const
{
    const float h = (float) getHeight();
    const float y = h - (v / (float) rangeUnits + 1.0f) * h * zeroFraction;
    // A response of minus infinity (a zero of the filter) or NaN still gets a
    // point, below the bottom edge.
    if (std::isnan(y))
        return 2.0f * h;
    return juce::jlimit(-h, 2.0f * h, y);
}

void EQGraph::placeHandles()
{
    const float w = (float) getWidth();
    for (size_t i = 0; i < (size_t) maxHandles; ++i)
    {
        const float x = clampedPixels(freqToPosition(markerFreq[i]) * w);
        markerX[i] = (int) x;
        if (auto& handle = handles[i])
        {
            const auto before = handle->getBounds();
            handle->setTopLeftPosition({(int) (x - (float) handleHalfWidth), handleTop});
            if (handle->isVisible() && handle->getBounds() != before)
                repaintHandleMove(before, handle->getBounds());
        }
    }
    if (selectedBand >= 0 && (unsigned) selectedBand < handleCount && selectedBand < maxHandles)
        bringHandleToFront(selectedBand);
    shownSelection = selectedBand;
}

void EQGraph::bringHandleToFront(int band)
{
    const auto at = std::find(handleOrder.begin(), handleOrder.end(), band);
    if (at == handleOrder.end() || at + 1 == handleOrder.end())
        return;
    std::rotate(at, at + 1, handleOrder.end());
    const auto& handle = *handles[(size_t) band];
    if (handle.isVisible())
        repaint(handle.getBounds());
}

void EQGraph::repaintHandleMove(juce::Rectangle<int> before, juce::Rectangle<int> after)
{
    const auto both = before.getUnion(after);
    const auto area = [](juce::Rectangle<int> r) { return r.getWidth() * r.getHeight(); };
    if (area(both) <= area(before) + area(after))
        repaint(both);
    else
    {
        repaint(before);
        repaint(after);
    }
}

void EQGraph::buildGrid()
{
    grid.clear();
    const int w = getWidth();
    const int h = getHeight();
    if (w <= 0 || h <= 0)
        return;

    for (float f : gridFrequencies())
    {
        const float position = freqToPosition(f);
        if (position >= 0.0f && position <= 1.0f)
            grid.add(juce::Rectangle<int>((int) ((float) w * position), 0, 1, h));
    }

    grid.add(juce::Rectangle<int>(2, (int) ((1.0f - zeroFraction) * (float) h), w - 4, 2));

    // A line every 5 dB of the curve's own level, so that the scale's labels
    // beside them tell what the curve reads; the feedback filters only cut.
    if (levelToY(-5.0f) - levelToY(0.0f) < 3.0f)
        return;
    for (int k = -8; k <= 8; ++k)
    {
        if (k == 0 || (mode == hwlCurve && k > 0))
            continue;
        const int y = (int) levelToY(5.0f * (float) k);
        if (y > 0 && y < h)
            grid.add(juce::Rectangle<int>(2, y, w - 4, 1));
    }
}

float EQGraph::levelToY(float dB) const
{
    return valueToY(mode == hwlCurve ? dB : 2.0f * dB);
}

void EQGraph::sampleCurve(std::vector<float>& heights)
{
    heights.clear();
    const int w = getWidth();
    if (w <= 0 || getHeight() <= 0 || response == nullptr)
        return;
    if (sampledWidth != w || sampler.getFunction() != response)
    {
        // One point per column from x = 2 on; 20 Hz stands at x = 0.
        std::vector<float> frequencies;
        frequencies.reserve((size_t) w);
        frequencies.push_back(20.0f);
        for (int x = 2; x < w; ++x)
            frequencies.push_back(positionToFreq((float) x / (float) w));
        sampler.reset(response, std::move(frequencies));
        sampledWidth = w;
    }
    sampler.sample(sampledValues);
    heights.reserve(sampledValues.size());
    for (float v : sampledValues)
        heights.push_back(valueToY(v));
}

juce::RectangleList<int> EQGraph::changedArea(const std::vector<float>& before,
                                              const std::vector<float>& after) const
{
    if (before.size() != after.size())
        return getLocalBounds();
    const size_t n = after.size();
    if (n == 0)
        return {};

    // The drawn line between two neighbouring multiples of keptEvery depends
    // only on the points between them (pointsToDraw), and so does the fill
    // under it: each such stretch that changed is repainted between the
    // highest and lowest of its points before and after. A dragged bell's
    // tails move the whole width a little, so one box around it all would be
    // mostly pixels that stay.
    struct Piece
    {
        int left, right; ///< the stretch's columns, without the margin
        float top, bottom;
        bool followsLast; ///< the stretch just before it changed too
        int rise = 0;     ///< how far above and below its points its line reaches
    };
    const float base = mode == eqCurve ? (float) getHeight() * 0.5f : (float) getHeight();
    std::vector<Piece> pieces;
    // The steepest step of each stretch, before or after.
    std::vector<float> steepest;
    size_t lastChanged = std::numeric_limits<size_t>::max();
    for (size_t start = 0; start == 0 || start < n - 1; start += keptEvery)
    {
        const size_t end = juce::jmin(start + keptEvery, n - 1);
        bool changed = false;
        float top = after[start], bottom = after[start];
        float slope = 0.0f;
        for (size_t k = start; k <= end; ++k)
        {
            changed = changed || before[k] != after[k];
            top = juce::jmin(top, before[k], after[k]);
            bottom = juce::jmax(bottom, before[k], after[k]);
            if (k > start)
            {
                const float dx = pointX(k) - pointX(k - 1);
                slope = juce::jmax(slope, std::abs(before[k] - before[k - 1]) / dx,
                                   std::abs(after[k] - after[k - 1]) / dx);
            }
        }
        steepest.push_back(slope);
        if (!changed)
            continue;
        // At either end the fill closes down to its base.
        if (start == 0 || end == n - 1)
        {
            top = juce::jmin(top, base);
            bottom = juce::jmax(bottom, base);
        }
        const int right = end == n - 1 ? getWidth() : (int) std::ceil(pointX(end));
        pieces.push_back({(int) std::floor(pointX(start)), right, top, bottom,
                          start > 0 && lastChanged == start - keptEvery});
        lastChanged = start;
    }
    if (pieces.empty())
        return {};

    // Sideways: half the line's width, the longest mitred corner (three
    // widths) and a pixel of smoothing around every point. Up and down: the
    // line's joins lie between segments no steeper than the steepest step
    // here or in a neighbouring stretch (each chord averages the steps it
    // skips), so their outline reaches at most half a width times
    // sqrt(1 + slope^2) from the points; gentle stretches, most of a drag's
    // width, need only a pixel or two. Where two changed stretches meet,
    // each one's margin reaches into the other.
    const int margin = (int) std::ceil(3.0f * strokeThickness) + 2;
    for (auto& piece : pieces)
    {
        const size_t block = (size_t) piece.left / keptEvery;
        float slope = steepest[block];
        if (block > 0)
            slope = juce::jmax(slope, steepest[block - 1]);
        if (block + 1 < steepest.size())
            slope = juce::jmax(slope, steepest[block + 1]);
        const float reach = 0.5f * strokeThickness * std::sqrt(1.0f + slope * slope) + 1.0f;
        piece.rise = juce::jmin(margin, (int) std::ceil(reach));
    }
    std::vector<juce::Rectangle<int>> areas;
    areas.reserve(pieces.size());
    for (size_t i = 0; i < pieces.size(); ++i)
    {
        const bool joinsNext = i + 1 < pieces.size() && pieces[i + 1].followsLast;
        float top = pieces[i].top - (float) pieces[i].rise,
              bottom = pieces[i].bottom + (float) pieces[i].rise;
        for (size_t j : {i - 1, i + 1})
            if (j < pieces.size() && (j < i ? pieces[i].followsLast : joinsNext))
            {
                top = juce::jmin(top, pieces[j].top - (float) pieces[j].rise);
                bottom = juce::jmax(bottom, pieces[j].bottom + (float) pieces[j].rise);
            }
        const int left = pieces[i].followsLast ? pieces[i].left : pieces[i].left - margin;
        const int right = joinsNext ? pieces[i].right : pieces[i].right + margin + 1;
        areas.push_back(juce::Rectangle<int>::leftTopRightBottom(left, (int) std::floor(top), right,
                                                                 (int) std::ceil(bottom) + 1)
                            .getIntersection(getLocalBounds()));
    }

    // Every area costs the window a clear and a copy to the screen of its
    // own: neighbours join while that costs few pixels, and at most a few
    // areas remain.
    constexpr size_t mostAreas = 3;
    constexpr int joinFreely = 32 * 32;
    const auto extra = [&](size_t i)
    {
        const auto joined = areas[i].getUnion(areas[i + 1]);
        return joined.getWidth() * joined.getHeight() - areas[i].getWidth() * areas[i].getHeight() -
               areas[i + 1].getWidth() * areas[i + 1].getHeight();
    };
    while (areas.size() > 1)
    {
        size_t cheapest = 0;
        for (size_t i = 1; i + 1 < areas.size(); ++i)
            if (extra(i) < extra(cheapest))
                cheapest = i;
        if (areas.size() <= mostAreas && extra(cheapest) > joinFreely)
            break;
        areas[cheapest] = areas[cheapest].getUnion(areas[cheapest + 1]);
        areas.erase(areas.begin() + (std::ptrdiff_t) cheapest + 1);
    }
    juce::RectangleList<int> changed;
    for (const auto& area : areas)
        changed.add(area);
    return changed;
}

void EQGraph::buildCurve()
{
    curveStale = false;
    ++curveBuilds;
    curveFill.clear();
    curveOutline.clear();
    const int w = getWidth();
    const int h = getHeight();
    if (w <= 0 || h <= 0 || response == nullptr)
        return;

    if (heightsStale)
        sampleCurve(curveHeights);
    heightsStale = false;
    if (curveHeights.empty())
        return;

    const auto points = pointsToDraw(curveHeights);
    juce::Path line;
    line.preallocateSpace(3 * (int) points.size() + 3);
    line.startNewSubPath(0.0f, curveHeights[0]);
    for (size_t i = 1; i < points.size(); ++i)
        line.lineTo(pointX(points[i]), curveHeights[points[i]]);

    const float fw = (float) w;
    const float base = mode == eqCurve ? (float) h * 0.5f : (float) h;
    if (mode == eqCurve || mode == xoverCurve)
    {
        curveFill = line;
        curveFill.lineTo(fw, base);
        curveFill.lineTo(0.0f, base);
        curveFill.closeSubPath();
    }
    juce::PathStrokeType(strokeThickness).createStrokedPath(curveOutline, line);
}

void EQGraph::fillWithin(juce::Graphics& g, const juce::Path& path, juce::Colour colour)
{
    if (path.isEmpty())
        return;
    // The renderer rasterises a path into a table of every row of the clip's
    // bounds, and copies the whole table each time one row runs out of room
    // (the rows where the curve runs nearly flat take hundreds of crossings).
    // A drag's markers and handles make those bounds nearly the graph's
    // height: the rows the path does not reach are left out of the table.
    // They are whole rows, and the clip keeps its width where the path spans
    // it, so the pixels are the same.
    const auto clip = g.getClipBounds();
    const auto reach = path.getBounds().getSmallestIntegerContainer();
    juce::Graphics::ScopedSaveState state(g);
    if (!g.reduceClipRegion({clip.getX(), reach.getY(), clip.getWidth(), reach.getHeight()}))
        return;
    g.setColour(colour);
    g.fillPath(path);
}

void EQGraph::paint(juce::Graphics& g)
{
    g.fillAll(backgroundColour);
    if (gridColour != backgroundColour)
    {
        g.setColour(gridColour);
        g.fillRectList(grid);
    }

    if (curveStale)
        buildCurve();
    fillWithin(g, curveFill, fillColours[0]);
    fillWithin(g, curveOutline, strokeColours[0]);

    if (showsMarkers())
    {
        const auto drawMarker = [&](size_t i, juce::Colour colour)
        {
            g.setColour(colour);
            g.saveState();
            g.setOrigin(markerX[i], 0);
            g.fillRectList(markerDots);
            g.restoreState();
        };
        const unsigned count = juce::jmin(handleCount, (unsigned) maxHandles);
        for (unsigned i = 0; i < count; ++i)
            drawMarker(i, markerLineColour);
        if (selectedBand >= 0 && (unsigned) selectedBand < count)
            drawMarker((size_t) selectedBand, juce::Colour(palette::white));
    }

    g.setOpacity(1.0f);
    for (int band : handleOrder)
    {
        const auto& handle = *handles[(size_t) band];
        if (handle.isVisible() && g.clipRegionIntersects(handle.getBounds()))
            Pictures::drawAt(g, handle.getPicture(), handle.getBounds().getX(), handle.getBounds().getY());
    }
}

void EQGraph::resized()
{
    markerDots.clear();
    for (int y = firstDotY; y < getHeight() - dotBottomMargin; y += 2)
        markerDots.add(juce::Rectangle<int>(0, y, 1, 1));
    buildGrid();
    heightsStale = true;
    curveStale = true;
    placeHandles();
    repaint();
}
