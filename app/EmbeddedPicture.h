#pragma once

#include <BinaryData.h>
#include <juce_gui_basics/juce_gui_basics.h>

/** The embedded picture `resourceName` (e.g. "emblem_png"), decoded once
    through the image cache; a null image when the program has no such picture. */
inline juce::Image embeddedPicture(const char* resourceName)
{
    int size = 0;
    if (const char* data = BinaryData::getNamedResource(resourceName, size))
        return juce::ImageCache::getFromMemory(data, size);
    return {};
}
