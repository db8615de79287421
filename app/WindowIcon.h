#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Gives a window its desktop icon: what a task bar or a window switcher
    shows for it.

    Under X11 the icon is written as the window's _NET_WM_ICON in one pass
    over its pixels: the framework's own way reads every pixel through a
    fresh image lock, three times over, and waits for the X server, which
    for the editor's 256-pixel icon cost a quarter of its start-up.
    Elsewhere the framework sets it. */
class WindowIcon
{
public:
    /** Sets `icon` on the native window of `window`; does nothing when
        `window` has no window of its own on the desktop. */
    static void set(juce::Component& window, const juce::Image& icon);

private:
    /** The platform's part; false to leave it to the framework. */
    static bool setNative(void* nativeWindow, const juce::Image& icon);
};
