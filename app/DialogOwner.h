#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Tells the window system that a dialog window (an alert, the learn
    progress window) belongs to the window of the component it was opened
    from, so that a window manager keeps it at its own size above that window
    instead of placing it anywhere or, under a simple one, over the whole
    screen.

    Under X11 the dialog's window gets WM_TRANSIENT_FOR (the owner's window)
    and the dialog window type; under Windows the owner's window becomes the
    dialog's owner window (it stays above it and is minimised with it). On
    macOS nothing is done: the framework places the dialog itself there. */
class DialogOwner
{
public:
    /** Ties `dialog` (a window on the desktop, not shown yet: window
        managers read these when a window first appears) to the window that
        `owner` is in. Does nothing when either has no window of its own, or
        both are the same one. */
    static void tie(juce::Component& dialog, juce::Component& owner);

private:
    /** The platform's part, given the native windows. */
    static void tieWindows(void* dialogWindow, void* ownerWindow);
};
