// The desktop integration as `make install` stages it: a menu entry that
// opens a preset file, the preset file type, the icon and the description,
// each as its own validator reads it.
#include "model/AppVersion.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>
#include <juce_graphics/juce_graphics.h>

namespace
{
struct Ran
{
    int exitCode = -1;
    juce::String output;
};

Ran run(const juce::StringArray& command)
{
    Ran ran;
    juce::ChildProcess child;
    if (!child.start(command, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
        return ran;
    ran.output = child.readAllProcessOutput();
    if (child.waitForProcessToFinish(60000))
        ran.exitCode = (int) child.getExitCode();
    return ran;
}

bool have(const char* program)
{
    return run({"sh", "-c", juce::String("command -v ") + program}).exitCode == 0;
}
} // namespace

TEST(Packaging, InstallsTheDesktopIntegrationUnderThePrefixAndDestdir)
{
    const juce::TemporaryFile stage;
    ASSERT_TRUE(stage.getFile().createDirectory());
    const auto installed = run({"env", "DESTDIR=" + stage.getFile().getFullPathName(), "cmake", "--install",
                                KORVANE_BINARY_DIR, "--prefix", "/opt/kv", "--component", "desktop"});
    ASSERT_EQ(installed.exitCode, 0) << installed.output;

    const auto share = stage.getFile().getChildFile("opt/kv/share");
    const auto desktop = share.getChildFile("applications/com.korvane.edit.desktop");
    const auto metainfo = share.getChildFile("metainfo/com.korvane.edit.metainfo.xml");
    const auto mime = share.getChildFile("mime/packages/korvane-edit.xml");
    for (const auto& file :
         {desktop, metainfo, mime, share.getChildFile("icons/hicolor/scalable/apps/korvane-edit.svg")})
        EXPECT_TRUE(file.existsAsFile()) << file.getFullPathName();
    // An icon drawn at each size the desktop asks for, not one scaled by it.
    for (const int size : {48, 128, 256})
    {
        const juce::String folder =
            "icons/hicolor/" + juce::String(size) + "x" + juce::String(size) + "/apps";
        const auto icon = juce::ImageFileFormat::loadFrom(share.getChildFile(folder + "/korvane-edit.png"));
        EXPECT_EQ(icon.getWidth(), size) << folder;
        EXPECT_EQ(icon.getHeight(), size) << folder;
    }

    // The software centre offers the editor for the plugged-in speaker, and
    // names the release the programs say they are.
    const auto description = juce::XmlDocument::parse(metainfo);
    ASSERT_NE(description, nullptr);
    const auto* release = description->getChildByName("releases")->getChildByName("release");
    ASSERT_NE(release, nullptr);
    EXPECT_EQ(release->getStringAttribute("version"), AppVersion::text);
    EXPECT_EQ(description->getChildByName("provides")->getChildByName("modalias")->getAllSubText(),
              "usb:v26A0p0101d*");
    EXPECT_TRUE(description->getChildByName("url")->getAllSubText().startsWith("https://"));

    // A file manager hands the double-clicked preset to the editor.
    const auto entry = juce::StringArray::fromLines(desktop.loadFileAsString());
    EXPECT_TRUE(entry.contains("Exec=korvane-edit %f"));
    EXPECT_TRUE(entry.contains("Icon=korvane-edit"));
    EXPECT_TRUE(entry.contains("MimeType=text/x-korvane-preset;"));

    if (have("desktop-file-validate"))
    {
        const auto checked = run({"desktop-file-validate", desktop.getFullPathName()});
        EXPECT_EQ(checked.exitCode, 0) << checked.output;
    }
    if (have("appstreamcli"))
    {
        const auto checked = run({"appstreamcli", "validate", "--no-net", metainfo.getFullPathName()});
        EXPECT_EQ(checked.exitCode, 0) << checked.output;
        const auto tree = run({"appstreamcli", "validate-tree", "--no-net",
                               stage.getFile().getChildFile("opt/kv").getFullPathName()});
        EXPECT_EQ(tree.exitCode, 0) << tree.output;
    }
    if (have("update-mime-database"))
    {
        const auto updated = run({"update-mime-database", share.getChildFile("mime").getFullPathName()});
        EXPECT_EQ(updated.exitCode, 0) << updated.output;
        EXPECT_TRUE(juce::StringArray::fromLines(share.getChildFile("mime/globs2").loadFileAsString())
                        .contains("50:text/x-korvane-preset:*.vpr"));
    }
    stage.getFile().deleteRecursively();
}

TEST(Packaging, InstallsTheProgramsWithTheirManualsAndCompletionsButNotTheSimulatedSpeaker)
{
    const juce::TemporaryFile stage;
    ASSERT_TRUE(stage.getFile().createDirectory());
    const auto installed = run({"env", "DESTDIR=" + stage.getFile().getFullPathName(), "cmake", "--install",
                                KORVANE_BINARY_DIR, "--prefix", "/opt/kv"});
    ASSERT_EQ(installed.exitCode, 0) << installed.output;
    const auto prefix = stage.getFile().getChildFile("opt/kv");

    const auto gzipped = [](const juce::File& file)
    {
        juce::MemoryBlock bytes;
        return file.loadFileAsData(bytes) && bytes.getSize() > 2 && (uint8_t) bytes[0] == 0x1f &&
               (uint8_t) bytes[1] == 0x8b;
    };
    for (const char* program : {"korvane-edit", "korvane-preset"})
    {
        SCOPED_TRACE(program);
        EXPECT_TRUE(prefix.getChildFile("bin").getChildFile(program).existsAsFile());
        EXPECT_TRUE(
            gzipped(prefix.getChildFile("share/man/man1").getChildFile(juce::String(program) + ".1.gz")));
        EXPECT_TRUE(
            prefix.getChildFile("share/bash-completion/completions").getChildFile(program).existsAsFile());
    }
    // A tool for trying the editor without a speaker, installed only on request.
    EXPECT_FALSE(prefix.getChildFile("bin/korvane-speaker-sim").exists());
    EXPECT_FALSE(prefix.getChildFile("share/man/man1/korvane-speaker-sim.1.gz").exists());

    const auto doc = prefix.getChildFile("share/doc/korvane-edit");
    EXPECT_TRUE(gzipped(doc.getChildFile("changelog.gz")));
    const auto copyright = doc.getChildFile("copyright").loadFileAsString();
    EXPECT_TRUE(copyright.contains("License: GPL-3.0+"));
    EXPECT_TRUE(copyright.contains("License: OFL-1.1\n SIL OPEN FONT LICENSE Version 1.1")) << copyright;

    // The rule goes where udev reads it, decided by the prefix the tree was
    // configured for: a package's folder under /usr, else the administrator's
    // (udev never reads below /usr/local or /opt).
    const auto cache = juce::StringArray::fromLines(
        juce::File(KORVANE_BINARY_DIR).getChildFile("CMakeCache.txt").loadFileAsString());
    const bool forUsr = cache.contains("CMAKE_INSTALL_PREFIX:PATH=/usr");
    const auto rules =
        forUsr ? prefix.getChildFile("lib/udev/rules.d") : stage.getFile().getChildFile("etc/udev/rules.d");
    EXPECT_TRUE(rules.getChildFile("70-korvane-speaker.rules").existsAsFile()) << rules.getFullPathName();
    stage.getFile().deleteRecursively();
}
