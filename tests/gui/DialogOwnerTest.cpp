// A window manager places a dialog by the window it belongs to and keeps it
// at its own size; told nothing, a simple one shows it over the whole screen.
// Under Windows the owner window keeps the dialog above the editor.
#include "EditorRig.h"

#include "app/KorvaneEditApplication.h"
#include "pages/CConfigPage.h"
#include "pages/CHwlTab.h"
#include "pages/CPeqPage.h"
#include "pages/CSetupPage.h"
#include "presets/AppSettings.h"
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

/** The visible alert window titled `title` that has a button `button`, or null. */
juce::AlertWindow* alertWith(const juce::String& title, const juce::String& button)
{
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* alert = dynamic_cast<juce::AlertWindow*>(desktop.getComponent(i)))
            if (alert->isVisible() && alert->getName() == title && EditorRig::findButton(*alert, button))
                return alert;
    return nullptr;
}

/** A dialog the user opens, and the button that closes it. */
struct Dialog
{
    const char* title;
    std::function<void()> open;
    const char* close;
};

/** Opens each dialog in turn and checks that it is centred on `window` (or
    on what the window shows below its title bar) and belongs to it, then
    closes it. */
void checkEachBelongsTo(juce::DocumentWindow& window, const std::vector<Dialog>& dialogs)
{
    for (const auto& dialog : dialogs)
    {
        SCOPED_TRACE(dialog.title);
        dialog.open();
        ASSERT_TRUE(testing_support::pumpUntil([&] { return alertWith(dialog.title, dialog.close); }, 5000));
        auto* alert = alertWith(dialog.title, dialog.close);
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
        EditorRig::findButton(*alert, dialog.close)->triggerClick();
        ASSERT_TRUE(testing_support::pumpUntil([&] { return closing == nullptr || !closing->isVisible(); }));
    }
}

/** The main window as the application opens it, offline with the simulated
    speaker, on settings of its own. */
struct ApplicationWindow
{
    ApplicationWindow() : window(open()) {}
    // Whatever a failed step leaves open goes before the window does.
    ~ApplicationWindow() { EditorRig::closeAlerts(); }

    RemoteControl& editor() { return dynamic_cast<RemoteControl&>(*window->getContentComponent()); }

    const testing_support::PrivateSettings settings;
    const std::unique_ptr<KorvaneEditApplication::MainWindow> window;

private:
    static std::unique_ptr<KorvaneEditApplication::MainWindow> open()
    {
        getAppSettings().reload();
        KorvaneEditApplication::buildTree();
        LaunchOptions options;
        options.link = LaunchOptions::Link::simulate;
        return std::make_unique<KorvaneEditApplication::MainWindow>("KORVANE Edit ",
                                                                    KorvaneEditApplication::linkFor(options));
    }
};

bool canReadTheWindowSystem()
{
#if JUCE_WINDOWS
    return true;
#else
    return juce::ChildProcess().start("xprop -version");
#endif
}

/** What the window system was told is read from it. */
class DialogOwner : public ::testing::Test
{
protected:
    void SetUp() override
    {
#if JUCE_MAC
        GTEST_SKIP() << "no window manager to tell on macOS";
#endif
        if (!canReadTheWindowSystem())
            FAIL() << "xprop is not installed (scripts/install-deps.sh installs it)";
    }
};
} // namespace

// The main window as the application opens it, offline: the connect
// question, the Help boxes, the setup page's alert and its close question.
TEST_F(DialogOwner, EveryBoxOfTheMainWindowBelongsToIt)
{
    ApplicationWindow app;
    auto& window = *app.window;
    auto& editor = app.editor();

    checkEachBelongsTo(
        window,
        {
            {"KX12 Speaker connected!", [] {}, "Cancel"},
            {"Keyboard Shortcuts", [&] { editor.getCommands().invoke(EditorCommands::shortcuts); }, "Ok"},
            {"About KORVANE Edit", [&] { editor.getCommands().invoke(EditorCommands::about); }, "Ok"},
            {"Failed to open file...",
             [] {
                 theSetupPage->loadPresetFile(
                     juce::File::getCurrentWorkingDirectory().getChildFile("none.vpr"));
             },
             "OK"},
            {"Unsaved edits",
             [&]
             {
                 theConfigPage->getDelayKnob().setValue(7.0, juce::sendNotificationSync);
                 window.closeButtonPressed();
             },
             "Cancel"},
        });
}

/** The file chooser of the framework's own that is on screen, or null. */
juce::FileChooserDialogBox* shownChooser(juce::Component& within)
{
    if (auto* box = dynamic_cast<juce::FileChooserDialogBox*>(&within); box != nullptr && box->isShowing())
        return box;
    for (auto* child : within.getChildren())
        if (auto* box = shownChooser(*child))
            return box;
    return nullptr;
}

// The setup page is in no window while another page shows; its boxes, and
// the chooser that "Save" opens when closing, belong to the window all the same.
TEST_F(DialogOwner, TheSetupPagesBoxesBelongToTheWindowWhileAnotherPageShows)
{
    ApplicationWindow app;
    auto& window = *app.window;
    auto& editor = app.editor();
    checkEachBelongsTo(window, {{"KX12 Speaker connected!", [] {}, "Cancel"}});
    editor.getCommands().invoke(EditorCommands::showEqualiser);
    testing_support::dispatchPending();
    ASSERT_FALSE(theSetupPage->isShowing());

    const auto closeWithAnEdit = [&]
    {
        theConfigPage->getDelayKnob().setValue(7.0, juce::sendNotificationSync);
        window.closeButtonPressed();
    };
    checkEachBelongsTo(window,
                       {
                           {"Failed to open file...",
                            [] {
                                theSetupPage->loadPresetFile(
                                    juce::File::getCurrentWorkingDirectory().getChildFile("none.vpr"));
                            },
                            "OK"},
                           {"Unsaved edits", closeWithAnEdit, "Cancel"},
                       });

    // Where the system has no chooser of its own, the framework's shows in the window.
    if (juce::FileChooser::isPlatformDialogAvailable())
        return;
    closeWithAnEdit();
    ASSERT_TRUE(
        testing_support::pumpUntil([] { return alertWith("Unsaved edits", "Save") != nullptr; }, 5000));
    EditorRig::findButton(*alertWith("Unsaved edits", "Save"), "Save")->triggerClick();
    ASSERT_TRUE(testing_support::pumpUntil([&] { return shownChooser(window) != nullptr; }, 5000));
    juce::Component::SafePointer<juce::FileChooserDialogBox> chooser(shownChooser(window));
    chooser->exitModalState(0);
    EXPECT_TRUE(testing_support::pumpUntil([&] { return chooser == nullptr || !chooser->isShowing(); }));
}

// Online, on the link's standing test clock: the learn question and the
// learn run's progress window (which has the question's title).
TEST_F(DialogOwner, TheLearnRunsWindowsBelongToTheEditorsWindow)
{
    EditorRig rig(true);
    ASSERT_TRUE(rig.answerConnectQuestion("Connect"));
    ASSERT_TRUE(testing_support::pumpUntil([] { return theOscCom->isOnline(); }, 3000));
    rig.editor->getCommands().invoke(EditorCommands::showEqualiser);
    thePeqPage->getTabs().setCurrentTabIndex(2);

    checkEachBelongsTo(
        *rig.window,
        {
            {"HWL Learn Function", [] { theHwlTab->getLearnButton().triggerClick(); }, "Start"},
            {"HWL Learn Function", [] {}, "Cancel"},
        });
    EXPECT_TRUE(testing_support::pumpUntil([] { return theHwlTab->getLearnRun() == nullptr; }, 3000));
}
