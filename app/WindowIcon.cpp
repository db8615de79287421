#include "app/WindowIcon.h"

void WindowIcon::set(juce::Component& window, const juce::Image& icon)
{
    auto* peer = window.getPeer();
    if (peer == nullptr || &peer->getComponent() != &window || !icon.isValid())
        return;
    if (!setNative(peer->getNativeHandle(), icon))
        peer->setIcon(icon);
}

#if !(JUCE_LINUX || JUCE_BSD)
// Windows makes an icon handle of the image at once; macOS has no window icons.
bool WindowIcon::setNative(void*, const juce::Image&)
{
    return false;
}
#endif
