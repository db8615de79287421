// Choosing among several attached speakers: the transport over the choice
// over several simulated speakers, each told apart by its serial number.
#include "device/SpeakerChoice.h"
#include "device/HidBackendFactory.h"
#include "device/HidBackendSet.h"
#include "device/SpeakerConnection.h"
#include "device/UsbConnection.h"
#include "model/Croot.h"
#include "sim/SimHidBackend.h"
#include "support/LinkRig.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
struct Ignore final : juce::MessageListener
{
    void handleMessage(const juce::Message&) override {}
};

/** Three speakers ("A", "B", "C" by serial number) behind one backend, the
    way --device names several. */
struct ThreeSpeakers
{
    explicit ThreeSpeakers(const std::string& serial = {})
    {
        std::vector<std::unique_ptr<HidBackend>> all;
        for (const char* name : {"A", "B", "C"})
        {
            SimSpeaker::Settings settings;
            settings.serialNumber = name;
            settings.name = std::string("Box ") + name;
            auto speaker = std::make_unique<SimHidBackend>(settings);
            speakers.push_back(speaker.get());
            all.push_back(std::move(speaker));
        }
        auto owned = std::make_unique<SpeakerChoice>(std::make_unique<HidBackendSet>(std::move(all)), serial);
        choice = owned.get();
        backend = std::move(owned);
    }

    int infos(int i)
    {
        return speakers[(size_t) i]->withSpeaker([](SimSpeaker& s)
                                                 { return (int) s.receivedWith("/info").size(); });
    }

    /** Waits until the speakers have been asked "/info" `expected` times each. */
    bool asked(const std::vector<int>& expected)
    {
        const auto end = juce::Time::getMillisecondCounter() + 5000;
        for (;;)
        {
            std::vector<int> now{infos(0), infos(1), infos(2)};
            if (now == expected)
                return true;
            if (juce::Time::getMillisecondCounter() > end)
            {
                ADD_FAILURE() << "asked " << now[0] << " " << now[1] << " " << now[2];
                return false;
            }
            juce::Thread::sleep(2);
        }
    }

    std::vector<SimHidBackend*> speakers;
    SpeakerChoice* choice = nullptr;
    std::unique_ptr<HidBackend> backend;
    Ignore listener;
};
} // namespace

TEST(SpeakerChoice, SearchMovesToTheNextSpeakerAndAReconnectKeepsTheOneInUse)
{
    ThreeSpeakers rig;
    UsbConnection connection(rig.listener, 1, *rig.backend);
    ASSERT_TRUE(rig.asked({1, 0, 0}));

    // Each step: what the user did, and who has been asked "/info" since the start.
    struct Step
    {
        bool moveOn;
        std::vector<int> asked;
    } steps[] = {
        {true, {1, 1, 0}},  // Search: the next one
        {false, {1, 2, 0}}, // Connect (a reconnection): the same one
        {true, {1, 2, 1}},
        {true, {2, 2, 1}}, // past the last: the first again
    };
    for (const auto& step : steps)
    {
        if (step.moveOn)
            rig.choice->moveOn();
        connection.requestReconnect();
        ASSERT_TRUE(rig.asked(step.asked));
    }
    EXPECT_EQ(rig.choice->listedCount(), 3);
}

TEST(SpeakerChoice, TheSetupPagesSearchTakesTheNextSpeakerAndConnectTheSameOne)
{
    ThreeSpeakers rig;
    Croot root;
    root.buildAddresses();
    link_rig::FakeDialogs dialogs; // "Connect" to every question
    SpeakerConnection connection(*rig.backend, root, dialogs);
    const auto onlineWith = [&](const char* name)
    {
        return testing_support::pumpUntil(
            [&] { return connection.isOnline() && connection.getSpeakerName() == name; }, 5000);
    };
    ASSERT_TRUE(onlineWith("Box A"));

    struct Step
    {
        bool search; ///< Search; else Connect (offline), then Connect again
        const char* online;
    } steps[] = {{true, "Box B"}, {false, "Box B"}, {true, "Box C"}, {true, "Box A"}};
    for (const auto& step : steps)
    {
        SCOPED_TRACE(step.online);
        if (step.search)
            connection.search();
        else
        {
            connection.connect();
            ASSERT_FALSE(connection.isOnline());
            connection.connect();
        }
        EXPECT_TRUE(onlineWith(step.online)) << connection.getSpeakerName();
    }
    EXPECT_EQ(dialogs.count("connect:Box B Speaker connected!"), 2);
}

TEST(SpeakerChoice, ASerialNumberTakesThatSpeakerUntilSearchMovesOn)
{
    struct Case
    {
        const char* serial;
        std::vector<int> first;     ///< asked at start
        std::vector<int> afterMove; ///< after one Search
    } cases[] = {
        {"B", {0, 1, 0}, {0, 1, 1}},
        {"C", {0, 0, 1}, {1, 0, 1}}, // wraps to the first
        // Not attached: nobody is talked to until the user searches.
        {"Z", {0, 0, 0}, {1, 0, 0}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.serial);
        ThreeSpeakers rig(c.serial);
        UsbConnection connection(rig.listener, 1, *rig.backend);
        if (c.first == std::vector<int>{0, 0, 0})
        {
            // The transport has looked at every speaker at least twice and taken none.
            const auto end = juce::Time::getMillisecondCounter() + 5000;
            while (rig.speakers[2]->opens() < 2 && juce::Time::getMillisecondCounter() < end)
                juce::Thread::sleep(5);
            EXPECT_GE(rig.speakers[2]->opens(), 2);
            EXPECT_FALSE(connection.isDeviceOpen());
        }
        ASSERT_TRUE(rig.asked(c.first));
        EXPECT_EQ(rig.choice->wantedSerial(), c.serial);

        rig.choice->moveOn();
        connection.requestReconnect();
        ASSERT_TRUE(rig.asked(c.afterMove));
        EXPECT_EQ(rig.choice->wantedSerial(), "");
    }
}

TEST(SpeakerChoice, SeveralDevicesNamedAreOneBackendAndOneThatIsNoneIsRefused)
{
#if JUCE_WINDOWS
    GTEST_SKIP() << "POSIX-only: the devices named are Unix-domain sockets";
#endif
    EXPECT_NE(createHidBackend(juce::StringArray{"unix:/a", "unix:/b"}), nullptr);
    EXPECT_EQ(createHidBackend(juce::StringArray{"unix:/a", "usb"}), nullptr);
    EXPECT_NE(createHidBackend(juce::StringArray{}), nullptr);

    // The same path behind two backends stays two interfaces, each opening its own.
    std::vector<std::unique_ptr<HidBackend>> two;
    two.push_back(createHidBackend(juce::String("unix:/same")));
    two.push_back(createHidBackend(juce::String("unix:/same")));
    HidBackendSet set(std::move(two));
    const auto listed = set.enumerate();
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0].path, "0:/same");
    EXPECT_EQ(listed[1].path, "1:/same");
    for (const char* bad : {"", "/same", "2:/same", ":x", "x:/same", "99999999999999999999:/same"})
        EXPECT_EQ(set.open(HidInterfaceInfo{bad, 0, 0}), nullptr) << bad;
}

// What the user is told about a speaker that cannot be opened comes from the
// backend that failed to open it, through the set and the choice; a speaker
// the choice itself passed over (another serial number) is no such speaker.
TEST(SpeakerChoice, OnlyTheRealBackendsFailedOpensCarryItsHint)
{
    struct Unopenable final : HidBackend
    {
        std::vector<HidInterfaceInfo> enumerate() override
        {
            return {{"node", UsbConnection::kVendorId, UsbConnection::kProductId}};
        }
        std::unique_ptr<HidDevice> open(const HidInterfaceInfo&) override { return nullptr; }
        std::string openFailureHint(const HidInterfaceInfo& info) const override
        {
            return "allow " + info.path;
        }
    };
    SimSpeaker::Settings settings;
    settings.serialNumber = "B";
    std::vector<std::unique_ptr<HidBackend>> all;
    all.push_back(std::make_unique<Unopenable>());
    all.push_back(std::make_unique<SimHidBackend>(settings));
    SpeakerChoice choice(std::make_unique<HidBackendSet>(std::move(all)), "A");

    const auto listed = choice.enumerate();
    ASSERT_EQ(listed.size(), 2u);
    for (const auto& info : listed)
    {
        SCOPED_TRACE(info.path);
        EXPECT_EQ(choice.open(info), nullptr);
        EXPECT_EQ(choice.openFailureHint(info), info.path == "0:node" ? "allow node" : "");
    }
}
