#include "resources/Pictures.h"

#include "model/ModelCatalogue.h"

#include <BinaryData.h>

#include <map>
#include <mutex>
#include <string>

namespace
{
// Held until JUCE shuts down: the image cache alone drops a picture nobody
// holds after a few seconds, and the next paint would decode it again. Let go
// at shutdown, before the leak detector counts what is left.
class HeldPictures : public juce::DeletedAtShutdown
{
public:
    ~HeldPictures() override { clearSingletonInstance(); }

    juce::Image get(const char* resourceName)
    {
        const std::lock_guard<std::mutex> guard(lock);
        if (const auto found = held.find(resourceName); found != held.end())
            return found->second;

        // Looked up by name so that the program builds before every picture
        // exists; a missing picture simply draws nothing.
        int size = 0;
        juce::Image picture;
        if (const char* data = BinaryData::getNamedResource(resourceName, size); data != nullptr && size > 0)
            picture = juce::ImageCache::getFromMemory(data, size);
        held.emplace(resourceName, picture);
        return picture;
    }

    JUCE_DECLARE_SINGLETON(HeldPictures, false)

private:
    std::mutex lock;
    std::map<std::string, juce::Image> held;
};

JUCE_IMPLEMENT_SINGLETON(HeldPictures)
} // namespace

juce::Image Pictures::embedded(const char* resourceName)
{
    if (resourceName == nullptr || *resourceName == 0)
        return {};
    return HeldPictures::getInstance()->get(resourceName);
}

juce::Image Pictures::seriesPicture(int modelIndex)
{
    return embedded(ModelCatalogue::seriesPictureName(modelIndex));
}

juce::Image Pictures::modelPicture(int modelIndex)
{
    return embedded(ModelCatalogue::modelPictureName(modelIndex));
}
