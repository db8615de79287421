// The X11 part of DialogOwner: its code is compiled only where the framework
// makes its windows through X11 (elsewhere this file is empty). The
// framework's own X11 declarations are wanted here: they give its connection
// to the display and the X calls it loaded, so the editor does not link
// libX11 a second time.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include <juce_gui_basics/juce_gui_basics.h>

#include "app/DialogOwner.h"

#if JUCE_LINUX || JUCE_BSD

void DialogOwner::tieWindows(void* dialogWindow, void* ownerWindow)
{
    auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
    auto* x11 = juce::X11Symbols::getInstanceWithoutCreating();
    if (windowSystem == nullptr || x11 == nullptr || windowSystem->getDisplay() == nullptr)
        return;
    auto* display = windowSystem->getDisplay();
    const auto dialog = (::Window)(juce::pointer_sized_uint) dialogWindow;
    // Format 32 properties are arrays of long, as Window and Atom are.
    const ::Window owner = (::Window)(juce::pointer_sized_uint) ownerWindow;

    juce::XWindowSystemUtilities::ScopedXLock lock;
    // What XSetTransientForHint writes; the framework's table of X calls
    // does not carry that one.
    x11->xChangeProperty(display, dialog, XA_WM_TRANSIENT_FOR, XA_WINDOW, 32, PropModeReplace,
                         reinterpret_cast<const unsigned char*>(&owner), 1);
    // The framework marks its alert windows "normal", which a simple window
    // manager shows over the whole screen.
    const ::Atom windowType = x11->xInternAtom(display, "_NET_WM_WINDOW_TYPE", False);
    const ::Atom dialogType = x11->xInternAtom(display, "_NET_WM_WINDOW_TYPE_DIALOG", False);
    x11->xChangeProperty(display, dialog, windowType, XA_ATOM, 32, PropModeReplace,
                         reinterpret_cast<const unsigned char*>(&dialogType), 1);
}

#endif
