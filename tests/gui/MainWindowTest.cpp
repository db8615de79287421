#include "EditorRig.h"

#include "app/KorvaneEditApplication.h"
#include "app/WindowPlacement.h"
#include "model/Croot.h"
#include "pages/CConfigPage.h"
#include "pages/CHwlTab.h"
#include "pages/CPeqPage.h"
#include "pages/CSetupPage.h"
#include "presets/AppSettings.h"
#include "presets/presetDocument.h"
#include "sim/SimHidBackend.h"
#include "support/PrivateSettings.h"

#include <gtest/gtest.h>

#if JUCE_WINDOWS
#include <windows.h>
#endif

namespace
{
/** What the window system was told of the dialog window `dialog`: empty
    when it belongs to the window `owner`, else what it holds instead. */
juce::String ownershipFault(void* dialog, void* owner)
{
#if JUCE_WINDOWS
    const auto actual = GetWindow(static_cast<HWND>(dialog), GW_OWNER);
    if (actual == static_cast<HWND>(owner))
        return {};
    return "owner window " + juce::String::toHexString((juce::pointer_sized_int) actual);
#else
    juce::ChildProcess xprop;
    if (!xprop.start(juce::StringArray{"xprop", "-id", juce::String((juce::pointer_sized_uint) dialog),
                                       "WM_TRANSIENT_FOR", "_NET_WM_WINDOW_TYPE"}))
        return "xprop did not start";
    const auto hints = xprop.readAllProcessOutput();
    xprop.waitForProcessToFinish(5000);
    const auto ownerHint = "WM_TRANSIENT_FOR(WINDOW): window id # 0x" +
                           juce::String::toHexString((juce::pointer_sized_int) owner);
    if (hints.contains(ownerHint) && hints.contains("_NET_WM_WINDOW_TYPE_DIALOG"))
        return {};
    return hints + "(wanted: " + ownerHint + ")";
#endif
}

/** The visible alert window titled `title`, or null. */
juce::AlertWindow* alertTitled(const juce::String& title)
{
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* alert = dynamic_cast<juce::AlertWindow*>(desktop.getComponent(i)))
            if (alert->isVisible() && alert->getName() == title)
                return alert;
    return nullptr;
}
} // namespace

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
    {
        KorvaneEditApplication::MainWindow window("KORVANE Edit ", std::move(link));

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

// A window manager places a dialog by the window it belongs to, and keeps it
// at its own size; told nothing, a simple one shows it over the whole screen.
// Under Windows the owner window keeps the dialog above the editor.
TEST(MainWindow, EveryDialogBelongsToTheWindowForTheWindowSystem)
{
#if JUCE_MAC
    GTEST_SKIP() << "no window manager to tell on macOS";
#else
#if !JUCE_WINDOWS
    if (juce::ChildProcess().start("xprop -version") == false)
        GTEST_SKIP() << "xprop is not installed (scripts/install-deps.sh installs it)";
#endif
    const testing_support::PrivateSettings settings;
    getAppSettings().reload();
    KorvaneEditApplication::buildTree();
    LaunchOptions options;
    options.link = LaunchOptions::Link::simulate;
    KorvaneEditApplication::MainWindow window("KORVANE Edit ", KorvaneEditApplication::linkFor(options));
    auto& editor = dynamic_cast<RemoteControl&>(*window.getContentComponent());

    // Each dialog as the user opens it, in turn; the button that closes it.
    struct Case
    {
        const char* title;
        std::function<void()> open;
        const char* close;
    } cases[] = {
        {"KX12 Speaker connected!", [] {}, "Connect"},
        {"Keyboard Shortcuts", [&] { editor.getCommands().invoke(EditorCommands::shortcuts); }, "Ok"},
        {"About KORVANE Edit", [&] { editor.getCommands().invoke(EditorCommands::about); }, "Ok"},
        {"Failed to open file...",
         []
         { theSetupPage->loadPresetFile(juce::File::getCurrentWorkingDirectory().getChildFile("none.vpr")); },
         "OK"},
        {"Unsaved edits",
         [&]
         {
             theConfigPage->getDelayKnob().setValue(7.0, juce::sendNotificationSync);
             window.closeButtonPressed();
         },
         "Cancel"},
        {"HWL Learn Function",
         [&]
         {
             editor.getCommands().invoke(EditorCommands::showEqualiser);
             thePeqPage->getTabs().setCurrentTabIndex(2);
             theHwlTab->getLearnButton().triggerClick();
         },
         "Start"},
        // The learn run's progress window has the question's title.
        {"HWL Learn Function", [] {}, "Cancel"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.title);
        c.open();
        ASSERT_TRUE(testing_support::pumpUntil(
            [&]
            {
                auto* alert = alertTitled(c.title);
                return alert != nullptr && EditorRig::findButton(*alert, c.close) != nullptr;
            },
            5000));
        auto* alert = alertTitled(c.title);
        // Centred on the window (or on what it shows below its title bar),
        // as well as tied to it.
        const int slack = window.getTitleBarHeight() / 2 + 2;
        EXPECT_NEAR(alert->getScreenBounds().getCentreX(), window.getScreenBounds().getCentreX(), 2);
        EXPECT_NEAR(alert->getScreenBounds().getCentreY(), window.getScreenBounds().getCentreY(), slack);
        // Under X11 the hints reach the server with the framework's next flush.
        juce::String fault;
        EXPECT_TRUE(testing_support::pumpUntil(
            [&]
            {
                fault = ownershipFault(alert->getWindowHandle(), window.getWindowHandle());
                return fault.isEmpty();
            },
            3000))
            << fault;
        juce::Component::SafePointer<juce::AlertWindow> closing(alert);
        EditorRig::findButton(*alert, c.close)->triggerClick();
        ASSERT_TRUE(testing_support::pumpUntil([&] { return closing == nullptr || !closing->isVisible(); }));
    }
    ASSERT_TRUE(testing_support::pumpUntil([] { return theHwlTab->getLearnRun() == nullptr; }, 3000));
#endif
}
