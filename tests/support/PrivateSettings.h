#pragma once

#include <juce_core/juce_core.h>

#include <cstdlib>

namespace testing_support
{
/** Keeps the editor's settings out of the user's for as long as it lives:
    on Linux they go into a fresh folder (XDG_CONFIG_HOME); on Windows the
    tests run in a Wine prefix of the build's own, whose application data
    folder is theirs already. */
class PrivateSettings
{
public:
    PrivateSettings()
    {
#if JUCE_LINUX
        folder.getFile().createDirectory();
        ::setenv("XDG_CONFIG_HOME", folder.getFile().getFullPathName().toRawUTF8(), 1);
#endif
    }

    ~PrivateSettings()
    {
#if JUCE_LINUX
        ::unsetenv("XDG_CONFIG_HOME");
#endif
    }

private:
    const juce::TemporaryFile folder;

    JUCE_DECLARE_NON_COPYABLE(PrivateSettings)
};
} // namespace testing_support
