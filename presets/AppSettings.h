#pragma once

#include <juce_data_structures/juce_data_structures.h>
#include <juce_gui_extra/juce_gui_extra.h>

#include <memory>

/** The settings store: a properties file and the list of recently opened
    preset files (at most 10, most recent first), kept under the key
    "recentFiles". */
class AppSettings
{
public:
    static constexpr int maxRecentFiles = 10;

    /** Opens the settings kept in `settingsFile`; with File() nothing is read
        or written (the preset tool, tests). */
    explicit AppSettings(const juce::File& settingsFile);
    ~AppSettings();

    /** Re-opens the properties file: the recent-file list is stored and
        "keyMappings" removed in the open one, which is then closed; the list is
        restored from the new one without the files that no longer exist. */
    void reload();

    /** Puts `file` at the front of the recent-file list (an older entry of the
        same path moves), keeps at most 10 entries and stores the list. */
    void rememberFile(const juce::File& file);

    /** The most recent file, or File() when the list is empty. */
    juce::File lastFile() const;

    /** Where the editor keeps its settings: a folder named after the
        application under $XDG_CONFIG_HOME (else ~/.config) on Linux, under the
        user's application data folder elsewhere. */
    static juce::File defaultSettingsFile();

    juce::RecentlyOpenedFilesList recentFiles;
    juce::PropertiesFile::Options options;
    std::unique_ptr<juce::PropertiesFile> properties;

private:
    juce::File file;

    JUCE_DECLARE_NON_COPYABLE(AppSettings)
};

/** The one settings object of the editor, created on the first call (from any
    thread) in defaultSettingsFile(); deleted at shutdown. */
AppSettings& getAppSettings();
