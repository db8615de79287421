/*
 * Filters out invalid pictures, offers the rest to the platform's own code, and falls back to the
 * framework with the picture of largest area.
 */
#include "app/WindowIcon.h"

void WindowIcon::set(juce::Component& window, const juce::Array<juce::Image>& icons)
{
    auto* peer = window.getPeer();
    // A child component's getPeer() returns its parent window's peer, which must not get this
    // icon.
    if (peer == nullptr || &peer->getComponent() != &window)
        return;
    juce::Array<juce::Image> valid;
    for (const auto& icon : icons)
        if (icon.isValid())
            valid.add(icon);
    if (valid.isEmpty() || setNative(peer->getNativeHandle(), valid))
        return;
    auto largest = valid.getFirst();
    for (const auto& icon : valid)
        if (icon.getWidth() * icon.getHeight() > largest.getWidth() * largest.getHeight())
            largest = icon;
    peer->setIcon(largest);
}

#if !(JUCE_LINUX || JUCE_BSD)
// Windows makes an icon handle of the image at once; macOS has no window icons.
bool WindowIcon::setNative(void*, const juce::Array<juce::Image>&)
{
    return false;
}
#endif
