#include "display/led_clip.h"

led_clip::led_clip(const juce::String& name) : juce::Component(name)
{
    // Opaque, so that a lamp's repaint stops at it: the dark colour is
    // translucent and is laid over the background of the slot it stands in.
    setOpaque(true);
}

void led_clip::setState(bool lit)
{
    if (lit == state)
        return;
    state = lit;
    repaint();
}

void led_clip::paint(juce::Graphics& g)
{
    g.fillAll(backdrop);
    g.fillAll(state ? litColour : darkColour);
}
