#pragma once

#include "device/LinkInterfaces.h"
#include "model/ModelCatalogue.h"
#include "pages/ButtonAttachment.h"
#include "pages/MainComponentView.h"
#include "pages/RadioGroupAttachment.h"
#include "pages/SetupDialogs.h"
#include "pages/ValueBox.h"
#include "presets/PresetHost.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

class Croot;
class EditHistory;
class presetDocument;

/** The "  Setup  " page: connecting to the speaker or working offline on a
    chosen model, PC preset files, device preset slots, the lock, the speaker's
    name, display and logo light. Starts offline. Connect and Search drive
    the connection, and the page shows what the connection reports: a
    speaker accepted, online, offline, lost, or one that cannot be opened.
    The link tells it of device presets and the lock.

    Offline it shows the model list; online the speaker's controls. Every
    edit goes out through the page's link; what the speaker reports comes back
    through the nodes "setup" and "devname" and the link's calls below, and
    changes the widgets without sending anything back. */
class CSetupPage : public juce::Component,
                   public LinkSetupView,
                   private ConnectionControl::Listener,
                   public PresetHost,
                   private juce::ChangeListener,
                   private juce::ComboBox::Listener,
                   private juce::Button::Listener,
                   private juce::Timer
{
public:
    /** The page shows and edits `root` through `link` and drives
        `connection`; model changes go to `mainComponent`. All four must
        outlive the page. File choosers and alerts go through `dialogs`, which
        the editor makes for its window (off its tab the page is in none). A
        Load and a Recall are steps of `history` (null: none), which starts
        anew when the page goes online; it must outlive the page. */
    CSetupPage(Croot& root, PageLink& link, ConnectionControl& connection, MainComponentView& mainComponent,
               std::unique_ptr<SetupDialogs> dialogs, EditHistory* history = nullptr);
    ~CSetupPage() override;

    /** The preset document that Load and Save drive (created after the page,
        since it asks the page for the model). Null: Load and Save do nothing. */
    void setPresetDocument(presetDocument* document);

    /** Loads `file` as the Load button does once a file is chosen: the
        document reads it (an alert tells why when it cannot), then the file
        and preset name boxes show it, the selected slot is let go and, online,
        every node's message goes to the speaker. Offline a file sets the
        page's model. The command line, a dropped file and a second start of
        the editor come here. */
    void loadPresetFile(const juce::File& file);

    /** Load: a file chooser, then loadPresetFile. */
    void load();
    /** Saves to the file last loaded or saved, without a chooser; with none,
        as saveAs. `done` learns whether the settings were saved. */
    void save(std::function<void(bool saved)> done = {});
    /** Save: a file chooser, then the preset is written there. */
    void saveAs(std::function<void(bool saved)> done = {});

    /** With edits since the last save, load or recall, asks whether to save
        them (Save, Discard, Cancel); calls `close` unless the user cancels or
        the save fails. Without such edits calls `close` at once. */
    void askBeforeClosing(std::function<void()> close);

    // Called by the link, on the message thread.
    void showSlotName(int slot, const juce::String& name) override;
    void presetStored(int slot, const juce::String& name) override;
    void presetRecalled(const juce::String& name) override;
    void showLockState(int lockCode) override;

    // Called by the preset document.
    juce::String modelCode() const override;
    bool setModelFromCode(const juce::String& code) override;
    bool isOffline() const override { return !shownOnline; }

    /** The page's model: what preset files store (44 until a model is known). */
    int getPageModel() const { return pageModel; }
    /** The model index the speaker last reported. */
    int getDetectedModel() const { return connection.getDetectedModel(); }
    /** What the page says about the connection beyond the label (a speaker
        that cannot be opened); empty for nothing. */
    juce::String getStatusText() const { return statusLabel.getText(); }
    /** The device preset slot whose button is on (0 to 19), -1 for none. */
    int getSelectedSlot() const { return selectedSlot; }
    /** The name shown for device preset slot `slot` (0 to 19). */
    juce::String getSlotName(int slot) const;
    /** The device name the page last sent to the speaker. */
    const juce::String& getLastSentName() const { return lastSentName; }
    /** True while a rename waits to refresh the connection label. */
    bool isRenamePending() const { return isTimerRunning(); }

    // The widgets, for the window's tests.
    juce::TextButton& getConnectButton() { return connectButton; }
    juce::TextButton& getSearchButton() { return searchButton; }
    juce::Label& getConnectionLabel() { return connectionLabel; }
    juce::TextButton& getLoadButton() { return loadButton; }
    juce::TextButton& getSaveButton() { return saveButton; }
    ValueBox& getFileNameBox() { return fileNameBox; }
    juce::ComboBox& getOfflineModelList() { return offlineModelList; }
    juce::TextButton& getRenameButton() { return renameButton; }
    ValueBox& getDeviceNameBox() { return deviceNameBox; }
    juce::TextButton& getRecallButton() { return recallButton; }
    juce::TextButton& getStoreButton() { return storeButton; }
    ValueBox& getPresetNameBox() { return presetNameBox; }
    juce::TextButton& getUnlockButton() { return unlockButton; }
    juce::TextButton& getLockButton() { return lockButton; }
    ValueBox& getLockCodeBox() { return lockCodeBox; }
    juce::TextButton& getScreenButton() { return screenButton; }
    juce::Label& getFrontLogoCaption() { return frontLogoCaption; }
    juce::ToggleButton& getFrontLogoChoice(int index) { return logoChoices[(size_t) index]; }
    juce::ToggleButton& getSlotButton(int slot) { return slotButtons[(size_t) slot]; }
    ValueBox& getSlotNameBox(int slot) { return slotNameBox(slot); }

    /** Allowed characters of the device name box. */
    static const char* const deviceNameCharacters;
    /** The page's size. */
    static constexpr int width = 720, height = 470;

    void paint(juce::Graphics&) override;
    void resized() override;
    void mouseDown(const juce::MouseEvent&) override;

private:
    void buttonClicked(juce::Button*) override;
    void comboBoxChanged(juce::ComboBox*) override;
    void changeListenerCallback(juce::ChangeBroadcaster*) override;
    void timerCallback() override;

    void speakerAccepted(int modelIndex) override;
    void connectionChanged() override;
    void connectionNotice(const juce::String& text) override;
    void showSpeaker(int modelIndex);

    void loadClicked();
    void saveClicked();
    void storeClicked();
    void recallClicked();
    void lockClicked(bool lock);
    void renameSpeaker();
    void presetLoaded(const juce::File& file);
    void loadAsked(const juce::File& file);
    void saveTo(const juce::File& file, std::function<void(bool saved)> done);
    bool editedSinceLoaded() const;
    void askToReplace(const juce::String& what, const juce::String& name, std::function<void()> replace);
    void letGoOfSlot();
    void sendEveryNode();
    void showDeviceName();
    void alert(juce::MessageBoxIconType icon, const juce::String& title, const juce::String& message,
               const juce::String& button, std::function<void()> closed = {});

    void applyModeLayout();
    void clearSlotNames();
    /** The name box of slot `slot` (0 to 19), made on first use. */
    ValueBox& slotNameBox(int slot);
    bool speakerAttached() const;

    Croot& root;
    PageLink& link;
    ConnectionControl& connection;
    MainComponentView& mainComponent;
    std::unique_ptr<SetupDialogs> dialogs;
    EditHistory* history;
    presetDocument* document = nullptr;

    /** The mode the page's layout shows; follows the connection. */
    bool shownOnline = false;
    int pageModel = ModelCatalogue::noModel;
    int selectedSlot = -1;
    juce::String lastSentName;
    /** A "devname" report arrived while a rename waited; shown after the wait. */
    bool deviceNameHeldBack = false;

    juce::TextButton connectButton{"sync to speaker"};
    juce::TextButton searchButton{"search USB"};
    juce::Label connectionLabel{"Connection", "- offline -"};
    juce::TextButton loadButton{"Load"};
    juce::TextButton saveButton{"Save"};
    ValueBox fileNameBox{"File Name"};
    juce::Label fileNameCaption{"File Name", "File Name"};
    juce::Label offlineCaption{"Offline Mode", "Offline Mode"};
    juce::ComboBox offlineModelList{"Offline Model"};
    juce::TextButton renameButton{"rename Speaker"};
    ValueBox deviceNameBox{"devicename"};
    juce::TextButton recallButton{"Recall"};
    juce::TextButton storeButton{"Store"};
    ValueBox presetNameBox{"Preset Name"};
    juce::Label presetNameCaption{"Preset Name", "Preset Name"};
    juce::TextButton unlockButton{"Unlock"};
    juce::TextButton lockButton{"Lock"};
    juce::Label lockCodeCaption{"Output", "Lock code"};
    ValueBox lockCodeBox{"password"};
    juce::TextButton screenButton{"screen"};
    juce::Label frontLogoCaption{"Front Logo", "Front Logo"};
    std::array<juce::ToggleButton, 3> logoChoices;
    std::array<juce::ToggleButton, PageLink::presetSlots> slotButtons;
    // Made when first shown or named: offline the page never shows them.
    std::array<std::unique_ptr<ValueBox>, PageLink::presetSlots> slotNameBoxes;
    // After the widgets they join, so that they go first.
    std::unique_ptr<ButtonAttachment> screenAttachment;
    std::unique_ptr<RadioGroupAttachment> logoAttachment;
    juce::Label statusLabel{"status", {}};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(CSetupPage)
};
