#pragma once

#include "app/CompareButtons.h"
#include "app/EditorCommands.h"
#include "app/HoverTooltips.h"
#include "app/RepaintFallback.h"
#include "device/HidDevice.h"
#include "device/LinkInterfaces.h"
#include "display/Cscale.h"
#include "display/led_clip.h"
#include "display/led_meter.h"
#include "model/AppVersion.h"
#include "model/ModelCatalogue.h"
#include "pages/EditHistory.h"
#include "pages/MainComponentView.h"
#include "pages/RecordingLink.h"
#include "pages/SettingsMemories.h"
#include "pages/SetupDialogs.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class Croot;
class CSetupPage;
class LinkClock;
class CConfigPage;
class CPeqPage;
class OscCom;
class OscLog;
class SpeakerConnection;
class presetDocument;

/** What the main editor component needs to start the speaker link. */
struct LinkSetup
{
    /** Where speakers are found (owned by the component from then on). */
    std::unique_ptr<HidBackend> backend;
    /** The boxes the link shows; null for the application's alert windows. */
    std::unique_ptr<LinkDialogs> dialogs;
    /** Where OSC traffic is logged; empty for no log. */
    juce::File oscLogFile;
    /** The setup page's file choosers and alerts; null for the framework's. */
    std::unique_ptr<SetupDialogs> setupDialogs;
    /** The link's clock; null for the system's. Tests pass one they move on
        themselves, so that a busy machine does not time answers out. */
    LinkClock* clock = nullptr;
};

/** The main window's content: the tabs with the three pages, the meter panel
    with its lights, the version, the emblem and the series picture. Installs
    the look and feel, starts the speaker link and keeps the current model:
    every model change goes through setModel, which also re-titles the window.
    A preset file dropped on the window loads as the setup page's Load does. */
class RemoteControl : public juce::Component,
                      public LinkMainView,
                      public MainComponentView,
                      public juce::FileDragAndDropTarget,
                      private ConnectionControl::Listener,
                      private juce::Timer
{
public:
    /** The editor's fixed size. */
    static constexpr int width = 912, height = 516;

    /** Starts the connection to the speaker, then builds the whole editor on
        `root` inside `window` (whose name becomes the title). Publishes theMainComponent,
        theSetupPage, theConfigPage, thePeqPage and theOscCom. `root` must
        outlive the component. */
    RemoteControl(juce::DocumentWindow& window, Croot& root, LinkSetup link);
    ~RemoteControl() override;

    /** Makes `modelIndex` current: the config page, the EQ tab and the
        crossover tab adapt in that order, the window is re-titled, and the
        component repaints. 0 to 42 are models; anything else is no model. */
    void setModel(int modelIndex) override;

    /** The current model index (44 until a model is chosen). */
    int getCurrentModel() const override { return currentModel; }

    /** The index of the page tab now showing. */
    int getCurrentTabIndex() const override { return tabs.getCurrentTabIndex(); }

    /** Shows linear amplitudes on the meters: the input, and the larger of the
        two outputs. */
    void showLevels(float input, float outputA, float outputB) override;

    /** The clip light follows `inputClip` > 0, the limit light `limitA` > 0 or
        `limitB` > 0. */
    void showPeakLimit(int inputClip, int limitA, int limitB);
    void showPeakLimit(bool clip, bool limit) override;

    /** Passes eight network channel levels on to the config page while the
        configuration tab is current; drops them otherwise. */
    void showQ24Levels(int bank, const float* eight) override;
    /** Every channel meter of the config page goes dark. */
    void clearChannelLevels() override;

    /** Levels older than this are not shown: a meter goes dark when no
        levels come (the speaker stopped sending them, or the link went). */
    static constexpr int staleLevelsMs = 1500;

    /** The window title for a model, offline or connected. */
    static juce::String titleFor(int modelIndex, bool offline);

    /** Only preset files (".vpr"): anything else is not taken. */
    bool isInterestedInFileDrag(const juce::StringArray& files) override;
    /** Loads the first preset file of `files` as the setup page's Load does. */
    void filesDropped(const juce::StringArray& files, int x, int y) override;

    /** The pages (owned by the tabs). */
    CSetupPage& getSetupPage() { return *setupPage; }
    CConfigPage& getConfigPage() { return *configPage; }
    CPeqPage& getPeqPage() { return *peqPage; }
    /** The connection to the speaker. */
    SpeakerConnection& getConnection() { return *connection; }

    /** The preset document that Load and Save drive and whose changed flag
        the user's edits raise (null: none). Created after the component. */
    void setPresetDocument(presetDocument* document);

    /** The version the About box names. */
    static constexpr const char* version = "1.4";

    EditHistory& getHistory() { return *history; }
    SettingsMemories& getMemories() { return *memories; }
    CompareButtons& getCompareButtons() { return *compareButtons; }
    EditorCommands& getCommands() { return commands; }
    juce::TextButton& getMenuButton() { return menuButton; }
    HoverTooltips& getTooltips() { return tooltips; }
    juce::TabbedComponent& getTabs() { return tabs; }
    led_meter& getInputMeter() { return inputMeter; }
    led_meter& getOutputMeter() { return outputMeter; }
    led_clip& getClipLight() { return clipLight; }
    led_clip& getLimitLight() { return limitLight; }

    void paint(juce::Graphics&) override;
    void resized() override;

private:
    int currentModel = ModelCatalogue::noModel;
    Cscale scale{meterScale};
    led_meter inputMeter{"input meter"};
    led_meter outputMeter{"output meter A"};
    led_clip clipLight{"input clip led A"};
    led_clip limitLight{"output limit led A"};
    juce::DocumentWindow& mainWindow;
    juce::OwnedArray<juce::LookAndFeel> lookAndFeels;
    juce::TabbedComponent tabs{juce::TabbedButtonBar::TabsAtTop};
    juce::Label clipLabel{"clip", "Clip"};
    juce::Label limitLabel{"limit", "Limit"};
    juce::Label inLabel{"in", "IN"};
    juce::Label outLabel{"out", "OUT"};
    juce::Label versionLabel{"version", juce::String("V") + AppVersion::text};
    juce::Path panelOutline;
    juce::Image emblem;
    juce::Image seriesPicture; ///< of currentModel, set with it

    CSetupPage* setupPage = nullptr;   ///< owned by the tabs
    CConfigPage* configPage = nullptr; ///< owned by the tabs
    CPeqPage* peqPage = nullptr;       ///< owned by the tabs

    EditorCommands::Actions commandActions();
    void showMessage(const juce::String& title, const juce::String& message);

    // Made with the link, which undo sends through; the pages' link records
    // into the history. Null until then: the commands, made before, ask
    // whether there is anything to undo.
    std::unique_ptr<EditHistory> history;
    std::unique_ptr<RecordingLink> recordedLink;
    std::unique_ptr<SettingsMemories> memories;
    std::unique_ptr<CompareButtons> compareButtons;
    EditorCommands commands{commandActions()};
    juce::TextButton menuButton{"menu"};
    HoverTooltips tooltips{*this, 700};
    std::unique_ptr<RepaintFallback> repaintFallback = RepaintFallback::whereNeeded(*this);
    presetDocument* document = nullptr;

    void speakerAccepted(int) override {}
    void connectionChanged() override {}
    void connectionNotice(const juce::String& text) override;
    void timerCallback() override;

    // When levels last came (ms, Time::getMillisecondCounter); 0: none shown.
    juce::uint32 levelsAt = 0, channelLevelsAt = 0;

    // The connection is made before the pages, which use it, and stopped
    // after them (the destructor says when).
    std::unique_ptr<HidBackend> backend;
    std::unique_ptr<LinkDialogs> dialogs;
    std::unique_ptr<OscLog> oscLog;
    std::unique_ptr<SpeakerConnection> connection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(RemoteControl)
};

/** Set once while RemoteControl is constructed; valid until it is deleted. */
extern RemoteControl* theMainComponent;
extern CSetupPage* theSetupPage;
extern CConfigPage* theConfigPage;
extern CPeqPage* thePeqPage;
extern OscCom* theOscCom;
