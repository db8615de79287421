/*
 * Exercises the settings store on real files in temporary folders: the order, limit and storage of
 * the recent-file list, where the settings file lives and who may open it, and the one object
 * shared by the program. Most tests build an AppSettings on a store of their own, then destroy or
 * reload it before they look at the list, the properties or the disk. Built on an empty
 * juce::File, the settings have no store and keep nothing beyond the object's life. Some tests
 * change the umask or XDG_CONFIG_HOME, which belong to the whole process, not to one test.
 */
#include "presets/AppSettings.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <thread>
#include <vector>

namespace
{
struct Folder
{
    // TemporaryFile only picks an unused name, so the directory must be made here before files can
    // be put in it.
    Folder() { folder.getFile().createDirectory(); }
    juce::File file(const juce::String& name) const { return folder.getFile().getChildFile(name); }
    // Makes the file on disk, where file() only names it. The list drops files that have vanished
    // when it is restored, so a test that expects an entry back needs a real one.
    juce::File existing(const juce::String& name) const
    {
        auto f = file(name);
        f.create();
        return f;
    }
    juce::TemporaryFile folder;
};
} // namespace

TEST(AppSettings, RecentFilesKeepTheTenMostRecentFirst)
{
    Folder dir;
    AppSettings settings(juce::File{});
    EXPECT_EQ(settings.lastFile(), juce::File());
    for (int i = 1; i <= 11; ++i)
        settings.rememberFile(dir.existing("p" + juce::String(i) + ".vpr"));
    ASSERT_EQ(settings.recentFiles.getNumFiles(), 10);
    EXPECT_EQ(settings.lastFile(), dir.file("p11.vpr"));
    EXPECT_EQ(settings.recentFiles.getFile(9), dir.file("p2.vpr")); // p1 dropped

    settings.rememberFile(dir.file("p5.vpr")); // moves to the front, no second entry
    EXPECT_EQ(settings.recentFiles.getNumFiles(), 10);
    EXPECT_EQ(settings.lastFile(), dir.file("p5.vpr"));
    EXPECT_EQ(settings.recentFiles.getFile(1), dir.file("p11.vpr"));
    // Still p2: moving p5 frees its old place, so nothing falls off the end. The list is now p5,
    // p11, p10 and so on down to p2, without a gap for p5.
    EXPECT_EQ(settings.recentFiles.getFile(9), dir.file("p2.vpr"));
}

TEST(AppSettings, ListSurvivesARestartWithoutVanishedFiles)
{
    Folder dir;
    const auto store = dir.file("settings.xml");
    {
        // The inner scope destroys this object before the file is read, as quitting the program
        // would. Whatever has not reached the file by then is lost to the second object.
        AppSettings settings(store);
        settings.rememberFile(dir.existing("a.vpr"));
        settings.rememberFile(dir.existing("b.vpr"));
        settings.rememberFile(dir.existing("c.vpr"));
    }
    ASSERT_TRUE(store.existsAsFile());
    EXPECT_TRUE(store.loadFileAsString().contains("recentFiles"));
    dir.file("b.vpr").deleteFile();

    AppSettings again(store);
    ASSERT_EQ(again.recentFiles.getNumFiles(), 2);
    EXPECT_EQ(again.recentFiles.getFile(0), dir.file("c.vpr"));
    EXPECT_EQ(again.recentFiles.getFile(1), dir.file("a.vpr"));
}

TEST(AppSettings, ReloadStoresTheListAndDropsKeyMappings)
{
    Folder dir;
    const auto store = dir.file("settings.xml");
    AppSettings settings(store);
    settings.properties->setValue("keyMappings", "<KEYMAPPINGS/>");
    settings.properties->setValue("other", 7);
    // Added to the list directly, not through rememberFile(), so that the checks below show
    // reload() itself storing the list.
    settings.recentFiles.addFile(dir.existing("x.vpr"));
    settings.reload();
    EXPECT_FALSE(settings.properties->containsKey("keyMappings"));
    // Only the key mappings go; an unrelated property must come through the reload with its value.
    EXPECT_EQ(settings.properties->getIntValue("other"), 7);
    EXPECT_EQ(settings.lastFile(), dir.file("x.vpr"));
    EXPECT_FALSE(store.loadFileAsString().contains("keyMappings"));
    EXPECT_TRUE(settings.properties->getValue("recentFiles").contains("x.vpr"));
}

TEST(AppSettings, WithoutAFileNothingIsWritten)
{
    Folder dir;
    {
        AppSettings settings(juce::File{});
        settings.rememberFile(dir.existing("a.vpr"));
        settings.reload();
        EXPECT_EQ(settings.lastFile(), juce::File()); // nothing to restore from
    }
    // The single child is a.vpr, made by existing(). A settings file written by rememberFile(),
    // reload() or the destructor would make it two.
    EXPECT_EQ(dir.folder.getFile().getNumberOfChildFiles(juce::File::findFilesAndDirectories), 1);
}

#if JUCE_LINUX
TEST(AppSettings, SettingsLiveInTheUsersConfigFolder)
{
    const auto saved = juce::SystemStats::getEnvironmentVariable("XDG_CONFIG_HOME", {});
    // Asked separately because the saved text is empty both for an unset variable and for one set
    // to nothing, and the two must be put back differently.
    const bool had = std::getenv("XDG_CONFIG_HOME") != nullptr;

    ::setenv("XDG_CONFIG_HOME", "/tmp/somewhere", 1);
    EXPECT_EQ(AppSettings::defaultSettingsFile().getParentDirectory().getFullPathName(),
              "/tmp/somewhere/KORVANE Edit");
    ::setenv("XDG_CONFIG_HOME", "relative/ignored", 1);
    // A relative value counts as no value: both it and an unset variable lead to .config in the
    // home folder.
    const auto home = juce::File::getSpecialLocation(juce::File::userHomeDirectory);
    EXPECT_EQ(AppSettings::defaultSettingsFile().getParentDirectory(),
              home.getChildFile(".config").getChildFile("KORVANE Edit"));
    ::unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(AppSettings::defaultSettingsFile().getParentDirectory(),
              home.getChildFile(".config").getChildFile("KORVANE Edit"));
    EXPECT_TRUE(juce::File::isAbsolutePath(AppSettings::defaultSettingsFile().getFullPathName()));

    if (had)
        ::setenv("XDG_CONFIG_HOME", saved.toRawUTF8(), 1);
}
#elif JUCE_WINDOWS
TEST(AppSettings, SettingsLiveInTheUsersApplicationDataFolder)
{
    const auto appData = juce::File::getSpecialLocation(juce::File::userApplicationDataDirectory);
    EXPECT_TRUE(juce::File::isAbsolutePath(appData.getFullPathName()));
    EXPECT_EQ(AppSettings::defaultSettingsFile(),
              appData.getChildFile("KORVANE Edit").getChildFile("settings.xml"));
}
#endif

#if JUCE_LINUX || JUCE_BSD || JUCE_MAC
TEST(AppSettings, TheSettingsFolderIsTheUsersAlone)
{
    Folder dir;
    // Under this mask a plainly made directory would get 0755, so the 0700 expected below can only
    // come from the settings code.
    const mode_t mask = ::umask(022);
    // A missing folder (and the ones above it) is made, private; one already
    // there keeps its bits.
    const auto fresh = dir.file("config/KORVANE Edit");
    // Made beforehand with open permissions, to show that a folder already there is not tightened.
    ASSERT_TRUE(dir.file("shared").createDirectory().wasOk());
    ::chmod(dir.file("shared").getFullPathName().toRawUTF8(), 0755);
    {
        AppSettings made(fresh.getChildFile("settings.xml"));
        made.rememberFile(dir.existing("a.vpr"));
        AppSettings kept(dir.file("shared/settings.xml"));
        kept.rememberFile(dir.existing("b.vpr"));
    }
    ::umask(mask);
    const auto modeOf = [](const juce::File& f)
    {
        struct stat info;
        // The mask strips the file type and leaves the permission bits. A path that cannot be read
        // gives 0, which matches neither expected mode.
        return ::stat(f.getFullPathName().toRawUTF8(), &info) == 0 ? info.st_mode & 07777 : 0;
    };
    EXPECT_EQ(modeOf(fresh), 0700u);
    EXPECT_TRUE(fresh.getChildFile("settings.xml").existsAsFile());
    EXPECT_EQ(modeOf(dir.file("shared")), 0755u);
}
#endif

TEST(AppSettings, OneSettingsObjectForEveryThread)
{
#if JUCE_LINUX
    // Keep the test away from the user's own settings.
    const auto home =
        juce::File::getSpecialLocation(juce::File::tempDirectory).getChildFile("korvane-settings-test");
    ::setenv("XDG_CONFIG_HOME", home.getFullPathName().toRawUTF8(), 1);
#endif
    // Each thread writes only its own slot, the vector never grows, and the slots are read after
    // the joins, so no lock is needed.
    std::vector<AppSettings*> seen(8, nullptr);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back([&seen, i] { seen[i] = &getAppSettings(); });
    for (auto& t : threads)
        t.join();
    for (auto* s : seen)
        EXPECT_EQ(s, &getAppSettings());
    EXPECT_EQ(getAppSettings().recentFiles.getMaxNumberOfItems(), AppSettings::maxRecentFiles);
#if JUCE_LINUX
    ::unsetenv("XDG_CONFIG_HOME");
#endif
}
