#include "EditorRig.h"

#include "app/KorvaneEditApplication.h"
#include "app/WindowPlacement.h"
#include "model/Croot.h"
#include "pages/CConfigPage.h"
#include "pages/CSetupPage.h"
#include "presets/AppSettings.h"
#include "presets/presetDocument.h"
#include "sim/SimHidBackend.h"
#include "support/PrivateSettings.h"

#include <gtest/gtest.h>

// The window as the application opens it, in start-up order.
TEST(MainWindow, OpensWithTheTreeBuiltAndThePresetDocumentLoaded)
{
    // The settings file goes where the platform keeps it: keep it out of the user's.
    const testing_support::PrivateSettings settings;

    KorvaneEditApplication::buildTree();
    ASSERT_NE(theRoot, nullptr);
    ASSERT_NE(theRoot->findNode("delay"), nullptr);
    EXPECT_STREQ(theRoot->findNode("delay")->address, "/delay");
    EXPECT_STREQ(theRoot->findNode("peq/03")->address, "/peq/03");

    LaunchOptions options;
    options.link = LaunchOptions::Link::simulate;
    LinkSetup link = KorvaneEditApplication::linkFor(options);
    dynamic_cast<SimHidBackend&>(*link.backend).setPresent(false);
    // Every native window takes the next number.
    juce::uint32 lastWindow = 0;
    {
        juce::Component earlier;
        earlier.addToDesktop(0);
        lastWindow = earlier.getPeer()->getUniqueID();
    }
    {
        KorvaneEditApplication::MainWindow window("KORVANE Edit ", std::move(link));

        // Its native window was made once: a window made again (as the
        // editor's look and feel set after it was there would) costs the
        // start-up a window and the waits for the X server.
        ASSERT_NE(window.getPeer(), nullptr);
        EXPECT_EQ(window.getPeer()->getUniqueID(), lastWindow + 2);
        EXPECT_TRUE(window.isVisible());
        EXPECT_EQ(window.getName(), "KORVANE Edit  [not connected!]");
        EXPECT_NE(window.getMinimiseButton(), nullptr);
        EXPECT_NE(window.getCloseButton(), nullptr);
        EXPECT_EQ(window.getMaximiseButton(), nullptr);
        EXPECT_FALSE(window.isResizable());
        EXPECT_EQ(window.getBackgroundColour(), juce::Colour(0xff104879));
        ASSERT_NE(window.getContentComponent(), nullptr);
        EXPECT_EQ(window.getContentComponent()->getWidth(), 912);
        EXPECT_EQ(window.getContentComponent()->getHeight(), 516);

        // The document read its built-in preset into the tree while the window was up.
        ASSERT_NE(thePresetDocument, nullptr);
        EXPECT_TRUE(thePresetDocument->getDocumentTitle().startsWith("INIT"));
    }
    // The tree outlives the window.
    EXPECT_NE(theRoot, nullptr);
}

// The close button with unsaved edits, and the window's place at the next start.
TEST(MainWindow, AsksBeforeClosingWithUnsavedEditsAndOpensWhereItWasLeft)
{
    const testing_support::PrivateSettings settings;
    getAppSettings().reload();
    KorvaneEditApplication::buildTree();

    auto open = []
    {
        LaunchOptions options;
        options.link = LaunchOptions::Link::simulate;
        LinkSetup link = KorvaneEditApplication::linkFor(options);
        dynamic_cast<SimHidBackend&>(*link.backend).setPresent(false);
        return std::make_unique<KorvaneEditApplication::MainWindow>("KORVANE Edit ", std::move(link));
    };
    juce::Point<int> leftAt;
    {
        auto window = open();
        int closes = 0;
        window->onClose = [&] { ++closes; };

        // Nothing edited: it closes at once.
        window->closeButtonPressed();
        EXPECT_EQ(closes, 1);

        theSetupPage->getOfflineModelList().setSelectedId(2 + 1, juce::sendNotificationSync);
        theConfigPage->getDelayKnob().setValue(7.0, juce::sendNotificationSync);
        ASSERT_TRUE(thePresetDocument->hasChangedSinceSaved());
        for (const char* answer : {"Cancel", "Discard"})
        {
            SCOPED_TRACE(answer);
            // What the close button calls (and the window manager's close).
            window->closeButtonPressed();
            ASSERT_TRUE(testing_support::pumpUntil([] { return EditorRig::findAlert() != nullptr; }));
            auto* alert = EditorRig::findAlert();
            EXPECT_EQ(alert->getName(), "Unsaved edits");
            auto* button = EditorRig::findButton(*alert, answer);
            ASSERT_NE(button, nullptr);
            button->triggerClick();
            ASSERT_TRUE(testing_support::pumpUntil([] { return EditorRig::findAlert() == nullptr; }));
        }
        EXPECT_EQ(closes, 2);

        window->setTopLeftPosition(window->getX() + 37, window->getY() + 23);
        leftAt = window->getPosition();
    }
    EXPECT_EQ(getAppSettings().properties->getValue(WindowPlacement::settingsKey),
              WindowPlacement::text(leftAt));
    auto again = open();
    EXPECT_EQ(again->getPosition(), leftAt);
}
