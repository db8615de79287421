#include "presets/AppSettings.h"

#include "presets/PresetFileIO.h"

#include <atomic>

AppSettings::AppSettings(const juce::File& settingsFile) : file(settingsFile)
{
    recentFiles.setMaxNumberOfItems(maxRecentFiles);
    options.applicationName = {};
    options.filenameSuffix = {};
    options.folderName = {};
    options.commonToAllUsers = false;
    options.ignoreCaseOfKeyNames = false;
    // Without a file there is nothing to save to, so no save timer either.
    options.millisecondsBeforeSaving = file == juce::File() ? -1 : 3000;
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    // Before the properties file would create it with everyone's read access.
    if (file != juce::File())
        PresetFileIO::createPrivateFolder(file.getParentDirectory());
    reload();
}

AppSettings::~AppSettings() = default;

void AppSettings::reload()
{
    if (properties != nullptr)
    {
        properties->setValue("recentFiles", recentFiles.toString());
        properties->removeValue("keyMappings");
        properties.reset(); // saves what changed
    }
    properties = std::make_unique<juce::PropertiesFile>(file, options);
    recentFiles.restoreFromString(properties->getValue("recentFiles"));
    recentFiles.removeNonExistentFiles();
}

void AppSettings::rememberFile(const juce::File& recent)
{
    recentFiles.addFile(recent);
    properties->setValue("recentFiles", recentFiles.toString());
}

juce::File AppSettings::lastFile() const
{
    return recentFiles.getNumFiles() > 0 ? recentFiles.getFile(0) : juce::File();
}

juce::File AppSettings::defaultSettingsFile()
{
    juce::File base;
#if JUCE_LINUX || JUCE_BSD
    const auto xdg = juce::SystemStats::getEnvironmentVariable("XDG_CONFIG_HOME", {});
    base = juce::File::isAbsolutePath(xdg)
               ? juce::File(xdg)
               : juce::File::getSpecialLocation(juce::File::userHomeDirectory).getChildFile(".config");
#elif JUCE_MAC
    base = juce::File::getSpecialLocation(juce::File::userApplicationDataDirectory)
               .getChildFile("Application Support");
#else
    base = juce::File::getSpecialLocation(juce::File::userApplicationDataDirectory);
#endif
    return base.getChildFile("KORVANE Edit").getChildFile("settings.xml");
}

namespace
{
/** Owns the process's settings and drops them when JUCE shuts down, while
    the message thread still exists for the properties file's timer. */
class SettingsHolder : public juce::DeletedAtShutdown
{
public:
    SettingsHolder() : settings(AppSettings::defaultSettingsFile()) {}
    ~SettingsHolder() override;

    AppSettings settings;
};

std::atomic<SettingsHolder*> holder{nullptr};
juce::CriticalSection creationLock;
bool creating = false;

SettingsHolder::~SettingsHolder()
{
    holder.store(nullptr, std::memory_order_release);
}
} // namespace

AppSettings& getAppSettings()
{
    if (auto* h = holder.load(std::memory_order_acquire))
        return h->settings;

    const juce::ScopedLock lock(creationLock);
    if (auto* h = holder.load(std::memory_order_acquire))
        return h->settings;
    // Asking for the settings while they are being built (from their own
    // construction) would build a second copy.
    jassert(!creating);
    creating = true;
    auto* h = new SettingsHolder();
    creating = false;
    holder.store(h, std::memory_order_release);
    return h->settings;
}
