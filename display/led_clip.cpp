#include "display/led_clip.h"

led_clip::led_clip(const juce::String& name) : juce::Component(name)
{
    // The dark colour is translucent: the parent shows through.
    setOpaque(false);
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
    g.fillAll(state ? litColour : darkColour);
}
