// The X11 part of WindowIcon, compiled only where the framework makes its
// windows through X11 (elsewhere this file is empty); it uses the
// framework's connection and its table of X calls, as DialogOwner does.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include <juce_gui_basics/juce_gui_basics.h>

#include "app/WindowIcon.h"

#include <vector>

#if JUCE_LINUX || JUCE_BSD

bool WindowIcon::setNative(void* nativeWindow, const juce::Array<juce::Image>& icons)
{
    auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
    auto* x11 = juce::X11Symbols::getInstanceWithoutCreating();
    if (windowSystem == nullptr || x11 == nullptr || windowSystem->getDisplay() == nullptr)
        return false;
    auto* display = windowSystem->getDisplay();
    const auto window = (::Window)(juce::pointer_sized_uint) nativeWindow;

    // For each icon: width, height, then the rows of non-premultiplied ARGB,
    // each in a long (a format-32 property is an array of long on the
    // client's side).
    size_t longs = 0;
    for (const auto& icon : icons)
        longs += 2 + (size_t) icon.getWidth() * (size_t) icon.getHeight();
    std::vector<unsigned long> data;
    data.reserve(longs);
    for (const auto& icon : icons)
    {
        const int width = icon.getWidth(), height = icon.getHeight();
        data.push_back((unsigned long) width);
        data.push_back((unsigned long) height);
        const juce::Image::BitmapData pixels(icon, juce::Image::BitmapData::readOnly);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
            {
                if (pixels.pixelFormat == juce::Image::ARGB)
                {
                    auto pixel = *reinterpret_cast<const juce::PixelARGB*>(pixels.getPixelPointer(x, y));
                    pixel.unpremultiply();
                    data.push_back((unsigned long) pixel.getInARGBMaskOrder());
                }
                else
                    data.push_back((unsigned long) pixels.getPixelColour(x, y).getARGB());
            }
    }

    juce::XWindowSystemUtilities::ScopedXLock lock;
    const ::Atom property = x11->xInternAtom(display, "_NET_WM_ICON", False);
    x11->xChangeProperty(display, window, property, XA_CARDINAL, 32, PropModeReplace,
                         reinterpret_cast<const unsigned char*>(data.data()), (int) data.size());
    return true;
}

#endif
