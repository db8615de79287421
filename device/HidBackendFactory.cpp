#include "device/HidBackendFactory.h"

#include "device/HidapiBackend.h"
#include "device/UnixSocketHidBackend.h"

std::unique_ptr<HidBackend> createHidBackend(const juce::String& spec)
{
    if (spec.isEmpty() || spec == "hidapi")
        return std::make_unique<HidapiBackend>();

    if (spec.startsWith("unix:") && spec.length() > 5)
        return std::make_unique<UnixSocketHidBackend>(spec.substring(5).toStdString());

    return nullptr;
}
