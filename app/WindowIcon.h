#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Gives a window its desktop icon: what a task bar or a window switcher
    shows for it.

    Under X11 the icons are written as the window's _NET_WM_ICON in one pass
    over their pixels, every size in one property so that the window system
    picks the one it draws: the framework's own way takes one picture, reads
    every pixel through a fresh image lock, three times over, and waits for
    the X server. Elsewhere the framework sets the largest. */
class WindowIcon
{
public:
    /** Sets `icons` (one picture per size) on the native window of `window`;
        does nothing when `window` has no window of its own on the desktop. */
    static void set(juce::Component& window, const juce::Array<juce::Image>& icons);

private:
    /** The platform's part; false to leave it to the framework. */
    static bool setNative(void* nativeWindow, const juce::Array<juce::Image>& icons);
};
