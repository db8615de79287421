#pragma once

#include "app/CommandLine.h"
#include "app/InstanceHandOver.h"
#include "app/RemoteControl.h"
#include "model/AppVersion.h"
#include "presets/presetDocument.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** The editor's application object: builds the parameter tree, then the one
    main window; closing the window ends the program. One instance at a time. */
class KorvaneEditApplication : public juce::JUCEApplication
{
public:
    /** The fixed-size main window; its content is the main editor component.
        The preset document is created once the window is visible. */
    class MainWindow : public juce::DocumentWindow
    {
    public:
        MainWindow(const juce::String& title, LinkSetup link);
        ~MainWindow() override;
        /** With edits not saved, asks whether to save them first (Save,
            Discard, Cancel); then onClose, unless cancelled. */
        void closeButtonPressed() override;
        /** Remembers where the window is, for the next start. */
        void moved() override;

        /** What closing does: ends the application. */
        std::function<void()> onClose;

        /** Loads a preset file as the setup page's Load button does. */
        void openPreset(const juce::File& file);

    private:
        // Goes before the content it refers to (the setup page), which the
        // window's base class deletes after this member.
        std::unique_ptr<presetDocument> document;
        std::unique_ptr<juce::LookAndFeel> lookAndFeel; ///< the editor's, set before the window went up
        bool placeRestored = false; ///< moves before it are the window's own placing, not the user's

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(MainWindow)
    };

    KorvaneEditApplication() = default;

    const juce::String getApplicationName() override { return "KORVANE Edit"; }
    const juce::String getApplicationVersion() override { return AppVersion::text; }
    /** One instance at a time: on Linux the editor sees to it itself
        (InstanceHandOver), since the framework's hand-over does nothing
        there; elsewhere the framework does. */
    bool moreThanOneInstanceAllowed() override { return InstanceHandOver::ownHandOver; }

    /** Builds the tree and the window and loads the preset file the command
        line names. With an editor already running it hands the file to that
        one and ends; bad arguments and --help print the usage and end. */
    void initialise(const juce::String& commandLine) override;
    void shutdown() override;
    void systemRequestedQuit() override;

    /** A later start of the editor handed over `text` (handOverText, or
        the framework's: that start's command line): the window comes to the
        front and loads the preset file it names, as Load would, online or
        offline. */
    void anotherInstanceStarted(const juce::String& text) override;

    /** Opens the window system, if not done yet; false when there is no
        display. Asked before anything is built: starting it runs the
        framework's settings queries as child processes, which copy this
        process while it is small. */
    static bool openDisplay();

    /** Builds the tree and gives every node its address, if not done yet:
        the first step of start-up, before any window exists. The tree is
        deleted (and theRoot cleared) when JUCE shuts down. */
    static void buildTree();

    /** The link the options ask for: the simulated speaker, a speaker over a
        Unix socket, or real speakers over USB. */
    static LinkSetup linkFor(const LaunchOptions& options);

private:
    std::unique_ptr<InstanceHandOver> handOver; ///< null until claimed, or when that failed
    std::unique_ptr<MainWindow> mainWindow;
};
