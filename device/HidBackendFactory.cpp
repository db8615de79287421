/*
 * Turns backend specs into backend objects; a list of two or more goes through the single-spec
 * overload one by one and ends up in a HidBackendSet.
 */
#include "device/HidBackendFactory.h"

#include "device/HidBackendSet.h"
#include "device/HidapiBackend.h"

#if !JUCE_WINDOWS
#include "device/UnixSocketHidBackend.h"
#endif

std::unique_ptr<HidBackend> createHidBackend(const juce::String& spec)
{
    if (spec.isEmpty() || spec == "hidapi")
        return std::make_unique<HidapiBackend>();

#if !JUCE_WINDOWS // Unix-domain sockets are a POSIX device
    // The prefix is five characters long, so "unix:/a" yields the path "/a".
    if (spec.startsWith("unix:") && spec.length() > 5)
        return std::make_unique<UnixSocketHidBackend>(spec.substring(5).toStdString());
#endif

    return nullptr;
}

std::unique_ptr<HidBackend> createHidBackend(const juce::StringArray& specs)
{
    // A lone backend is returned unwrapped, so its paths carry no number.
    if (specs.size() <= 1)
        return createHidBackend(specs.isEmpty() ? juce::String() : specs[0]);

    std::vector<std::unique_ptr<HidBackend>> backends;
    for (const auto& spec : specs)
    {
        auto backend = createHidBackend(spec);
        // One bad spec discards the backends already built.
        if (backend == nullptr)
            return nullptr;
        backends.push_back(std::move(backend));
    }
    return std::make_unique<HidBackendSet>(std::move(backends));
}
