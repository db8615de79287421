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
        if (picture.isValid())
            names.emplace(picture.getPixelData(), resourceName);
        return picture;
    }

    /** The resource name of a picture handed out by get(), or empty. */
    std::string nameOf(const juce::Image& picture)
    {
        const std::lock_guard<std::mutex> guard(lock);
        const auto found = names.find(picture.getPixelData());
        return found == names.end() ? std::string() : found->second;
    }

    JUCE_DECLARE_SINGLETON(HeldPictures, false)

private:
    std::mutex lock;
    std::map<std::string, juce::Image> held;
    std::map<const juce::ImagePixelData*, std::string> names;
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

juce::Image Pictures::large(const juce::Image& picture)
{
    if (!picture.isValid())
        return {};
    // "emblem_png" is drawn twice as large as "emblem_2x_png".
    auto name = HeldPictures::getInstance()->nameOf(picture);
    const auto dot = name.rfind('_');
    if (name.empty() || dot == std::string::npos)
        return {};
    name.insert(dot, "_2x");
    return embedded(name.c_str());
}

void Pictures::drawAt(juce::Graphics& g, const juce::Image& picture, int x, int y)
{
    if (!picture.isValid())
        return;
    if (g.getInternalContext().getPhysicalPixelScaleFactor() > 1.0f)
        if (const auto big = large(picture); big.isValid())
        {
            g.drawImage(big, picture.getBounds().withPosition(x, y).toFloat());
            return;
        }
    g.drawImageAt(picture, x, y);
}
