#include "display/led_meter.h"

#include <algorithm>

led_meter::led_meter(const juce::String& name) : juce::Component(name)
{
    // A meter changes many times a second: filling its bounds itself keeps
    // each repaint from reaching the panel behind it. It stands on a slot of
    // the background colour, which it paints between its segments.
    setOpaque(true);
}

void led_meter::setRange(int newSegments, float bottomDb, float topDb)
{
    segments = newSegments;
    bottom = bottomDb;
    top = topDb;
}

void led_meter::setLevel(float levelDb)
{
    const double newLevel = levelDb;
    if (newLevel == level)
        return;
    const auto m = layout();
    const int litBefore = m.litCount(level), litNow = m.litCount(newLevel);
    level = newLevel;
    if (litBefore == litNow)
        return;
    // Only the segments that went on or off: a level moves a few of them at a
    // time, many times a second, and the rest of the meter stays as it is.
    // Segment 0 is the top one; the lit ones are the bottom ones.
    const int firstChanged = m.count - std::max(litBefore, litNow);
    const int lastChanged = m.count - std::min(litBefore, litNow) - 1;
    repaint(m.bounds(firstChanged, getWidth()).getUnion(m.bounds(lastChanged, getWidth())));
}

int led_meter::getLitSegments() const
{
    return layout().litCount(level);
}

MeterSegments led_meter::layout() const
{
    return MeterSegments::compute(getHeight(), segments, bottom, top);
}

void led_meter::paint(juce::Graphics& g)
{
    const auto m = layout();
    const int width = getWidth();
    g.fillAll(backdrop);
    for (int i = 0; i < m.count; ++i)
    {
        const bool lit = m.isLit(i, level);
        if (m.inTopGroup(i))
            g.setColour(lit ? topLit : topDark);
        else
            g.setColour(lit ? lowerLit : lowerDark);
        g.fillRect(m.bounds(i, width));
    }
}
