#pragma once

#include "device/LinkInterfaces.h"
#include "model/ModelCatalogue.h"
#include "pages/MainComponentView.h"
#include "presets/PresetHost.h"

#include <juce_gui_basics/juce_gui_basics.h>

class Croot;

/** The "  Setup  " page: connecting to the speaker or working offline on a
    chosen model, PC preset files, device preset slots, the lock, the speaker's
    name, display and logo light. Starts offline; the link tells it when a
    speaker is accepted, lost or reports presets and its lock. */
class CSetupPage : public juce::Component,
                   public LinkSetupView,
                   public PresetHost,
                   private juce::Button::Listener,
                   private juce::ComboBox::Listener
{
public:
    /** The page shows and edits `root` through `link`; model changes go to
        `mainComponent`. All three must outlive the page. */
    CSetupPage(Croot& root, PageLink& link, MainComponentView& mainComponent);
    ~CSetupPage() override;

    // Called by the link, on the message thread.
    void speakerFound(int modelIndex) override;
    void enterOnlineMode() override;
    void enterOfflineMode() override;
    void showConnectionLost() override;
    void showSlotName(int slot, const juce::String& name) override;
    void presetStored(int slot, const juce::String& name) override;
    void presetRecalled(const juce::String& name) override;
    void showLockState(int lockCode) override;

    // Called by the preset document.
    juce::String modelCode() const override;
    void setModelFromCode(const juce::String& code) override;
    bool isOffline() const override { return offlineMode; }

    /** The page's model: what preset files store (44 until a model is known). */
    int getPageModel() const { return pageModel; }
    /** The model index the speaker last reported. */
    int getDetectedModel() const { return detectedModel; }
    /** The name shown for device preset slot `slot` (0 to 19). */
    juce::String getSlotName(int slot) const { return slotNames[slot]; }

    juce::TextButton& getConnectButton() { return connectButton; }
    juce::TextButton& getSearchButton() { return searchButton; }
    juce::Label& getConnectionLabel() { return connectionLabel; }
    juce::ComboBox& getOfflineModelList() { return offlineModelList; }

    void paint(juce::Graphics&) override;
    void resized() override;

private:
    void buttonClicked(juce::Button*) override;
    void comboBoxChanged(juce::ComboBox*) override;
    void applyModeLayout();
    void clearSlotNames();
    bool speakerAttached() const;

    Croot& root;
    PageLink& link;
    MainComponentView& mainComponent;
    bool offlineMode = true;
    int detectedModel = ModelCatalogue::noModel;
    int pageModel = ModelCatalogue::noModel;
    int selectedSlot = -1;
    juce::StringArray slotNames;

    juce::TextButton connectButton{"sync to speaker"};
    juce::TextButton searchButton{"search USB"};
    juce::Label connectionLabel{"Connection", "- offline -"};
    juce::Label offlineCaption{"Offline Mode", "Offline Mode"};
    juce::ComboBox offlineModelList{"Offline Model"};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(CSetupPage)
};
