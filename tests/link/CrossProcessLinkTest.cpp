/*
 * Runs the editor's link against a speaker program in a second process, joined by a Unix socket,
 * and logs the traffic. A delay edit is sent, overwritten locally and read back, then a lock code
 * is sent. Once the link and the log are closed, the log text is checked for the expected messages
 * and for the masked code.
 */
#include "device/HidBackendFactory.h"
#include "device/OscLog.h"
#include "tests/support/LinkRig.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#if defined(__unix__) || defined(__APPLE__)

#include <unistd.h>

using link_rig::LinkRig;
using testing_support::pumpUntil;

// The editor's transport over the virtual device, against the speaker program
// in a process of its own, with the report log switched on.
TEST(CrossProcessLink, EditorTalksToTheSpeakerProgram)
{
    const juce::File program(juce::String(KORVANE_BINARY_DIR) + "/bin/korvane-speaker-sim");
    if (!program.existsAsFile())
        GTEST_SKIP() << "speaker program not built";

    // The process id keeps test runs going on at the same time from sharing a socket.
    const juce::File socket("/tmp/korvane-link-" + juce::String((int) getpid()) + ".sock");
    juce::ChildProcess speaker;
    ASSERT_TRUE(speaker.start(juce::StringArray{program.getFullPathName(), "--listen",
                                                socket.getFullPathName(), "--name", "FARSIDE"},
                              0));
    // start returns before the program listens; the socket's appearance is the sign to connect.
    ASSERT_TRUE(pumpUntil([&] { return socket.exists(); }, 3000)) << "the speaker program did not listen";

    const juce::TemporaryFile logFile(".log");
    {
        OscLog log(logFile.getFile());
        // The log is declared outside the link's block, so it outlives the link that writes to it.
        setOscLog(&log);
        {
            auto backend = createHidBackend("unix:" + socket.getFullPathName());
            ASSERT_NE(backend, nullptr);
            LinkRig rig(*backend);
            ASSERT_TRUE(rig.waitUntilSynced());
            EXPECT_EQ(rig.dialogs.shown, (std::vector<std::string>{"connect:FARSIDE Speaker connected!"}));

            auto& delay = theRoot->delay;
            delay.del.setFloat(42.5f);
            delay.sendMessage(delay.address);
            ASSERT_TRUE(pumpUntil([&] { return rig.link->waitingAddresses().empty(); }));

            // Forget it here and ask the speaker: it kept the edit.
            delay.del.setFloat(0.0f);
            // The zero was stored without being sent, so 42.5 can only come back from the speaker.
            rig.link->queueQuery(delay);
            ASSERT_TRUE(pumpUntil([&] { return delay.del.getFloat() == 42.5f; }));
            rig.link->sendInt("/lock", 0x31323334);
            ASSERT_TRUE(pumpUntil([&] { return !rig.setupView.lockCodes.empty(); }));
            ASSERT_TRUE(rig.waitUntilLinkIdle());
        }
        setOscLog(nullptr);
    }
    speaker.kill();
    // The killed program cannot remove its socket itself.
    socket.deleteFile();

    const auto text = logFile.getFile().loadFileAsString();
    for (const char* line :
         {"-> /info ,", "<- /info ,ssi \"FARSIDE\" \"V1.11\" 2", "-> /online ,", "-> /delay ,fi 42.5 ",
          "<- /delay ,fi 42.5 ", "-> /lock ,i ****", "<- /lock ,i ****"})
        EXPECT_TRUE(text.contains(line)) << line << "\n" << text.substring(0, 2000);
    // The code must not appear in decimal either, which is how juce::String writes an int.
    EXPECT_FALSE(text.contains(juce::String(0x31323334)));
}

#endif
