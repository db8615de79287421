#include "app/DialogOwner.h"

void DialogOwner::tie(juce::Component& dialog, juce::Component& owner)
{
    auto* dialogPeer = dialog.getPeer();
    auto* ownerPeer = owner.getPeer();
    if (dialogPeer == nullptr || ownerPeer == nullptr || dialogPeer == ownerPeer)
        return;
    // The dialog must be a window of its own, not a component inside another.
    if (&dialogPeer->getComponent() != &dialog)
        return;
    tieWindows(dialogPeer->getNativeHandle(), ownerPeer->getNativeHandle());
}

#if !(JUCE_LINUX || JUCE_BSD || JUCE_WINDOWS)
// macOS: no window manager places the windows there, and the framework
// centres the dialog on its owner itself.
void DialogOwner::tieWindows(void*, void*) {}
#endif
