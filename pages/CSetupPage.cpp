#include "pages/CSetupPage.h"

#include "display/Palette.h"
#include "model/Croot.h"
#include "model/ModelCatalogue.h"
#include "model/SettingNodes.h"
#include "pages/ModelList.h"

namespace
{
const juce::Colour background{palette::background};
const juce::Colour grey{palette::panel};
const juce::Colour buttonText{palette::buttonText};
const juce::Colour labelText{palette::labelText};
const juce::Colour orange{palette::orange};
const juce::Colour lightBlue{palette::lightBlue};

constexpr int slotCount = PageLink::presetSlots;
const char* const offlineText = "- offline -";

void styleButton(juce::TextButton& button, const juce::String& text, juce::Colour onColour)
{
    button.setButtonText(text);
    button.setColour(juce::TextButton::buttonColourId, grey);
    button.setColour(juce::TextButton::buttonOnColourId, onColour);
    button.setColour(juce::TextButton::textColourOffId, buttonText);
    button.setColour(juce::TextButton::textColourOnId, buttonText);
}

// Strict decimal: preset files are text and may carry anything.
bool readDecimal(const juce::String& text, int& value)
{
    const juce::String digits = text.startsWithChar('-') ? text.substring(1) : text;
    if (digits.isEmpty() || digits.length() > 9 || !digits.containsOnly("0123456789"))
        return false;
    value = text.getIntValue();
    return true;
}
} // namespace

CSetupPage::CSetupPage(Croot& tree, PageLink& speakerLink, MainComponentView& main)
    : root(tree), link(speakerLink), mainComponent(main)
{
    for (int i = 0; i < slotCount; ++i)
        slotNames.add({});

    styleButton(connectButton, "Connect", orange);
    addAndMakeVisible(connectButton);
    connectButton.addListener(this);

    styleButton(searchButton, "Search", lightBlue);
    addAndMakeVisible(searchButton);
    searchButton.addListener(this);

    connectionLabel.setFont(juce::Font("Arial", 16.0f, juce::Font::bold));
    connectionLabel.setJustificationType(juce::Justification::centredLeft);
    connectionLabel.setColour(juce::Label::textColourId, orange);
    addAndMakeVisible(connectionLabel);

    offlineCaption.setFont(juce::Font("Arial", 15.0f, juce::Font::plain));
    offlineCaption.setJustificationType(juce::Justification::centredRight);
    offlineCaption.setColour(juce::Label::textColourId, labelText);
    addChildComponent(offlineCaption);

    offlineModelList.setTextWhenNothingSelected("- select model -");
    offlineModelList.setColour(juce::ComboBox::backgroundColourId, grey);
    offlineModelList.setColour(juce::ComboBox::textColourId, buttonText);
    offlineModelList.setColour(juce::ComboBox::outlineColourId, labelText);
    offlineModelList.setColour(juce::ComboBox::buttonColourId, lightBlue);
    offlineModelList.setColour(juce::ComboBox::arrowColourId, orange);
    fillModelList(offlineModelList);
    offlineModelList.addListener(this);
    addChildComponent(offlineModelList);

    connectButton.setEnabled(false);
    clearSlotNames();
    applyModeLayout();
    setSize(720, 470);
}

CSetupPage::~CSetupPage() = default;

bool CSetupPage::speakerAttached() const
{
    return link.isDeviceOpen();
}

void CSetupPage::speakerFound(int modelIndex)
{
    detectedModel = modelIndex;
    pageModel = modelIndex;
    connectionLabel.setText(ModelCatalogue::modelName(modelIndex), juce::dontSendNotification);
    connectButton.setEnabled(speakerAttached());
}

void CSetupPage::enterOnlineMode()
{
    if (!offlineMode || !speakerAttached() || !ModelCatalogue::isModel(detectedModel))
        return;

    connectButton.setToggleState(true, juce::dontSendNotification);
    link.goOnline();
    offlineMode = false;
    pageModel = detectedModel;
    mainComponent.setModel(pageModel);
    offlineModelList.setSelectedId(pageModel + 1, juce::dontSendNotification);
    applyModeLayout();
}

void CSetupPage::enterOfflineMode()
{
    if (!offlineMode)
    {
        link.goOffline();
        connectButton.setToggleState(false, juce::dontSendNotification);
        offlineMode = true;
    }
    mainComponent.setModel(ModelCatalogue::noModel);
    applyModeLayout();
    clearSlotNames();
}

void CSetupPage::showConnectionLost()
{
    connectButton.setEnabled(speakerAttached());
    connectionLabel.setText(offlineText, juce::dontSendNotification);
}

void CSetupPage::showSlotName(int slot, const juce::String& name)
{
    if (slot >= 0 && slot < slotCount)
        slotNames.set(slot, name);
}

void CSetupPage::presetStored(int slot, const juce::String& name)
{
    showSlotName(slot, name);
}

void CSetupPage::presetRecalled(const juce::String&)
{
    // The speaker has new settings: ask for every node's values again.
    root.forEachMessageNode([this](Cnode& node) { link.queueQuery(node); });
}

void CSetupPage::showLockState(int) {}

juce::String CSetupPage::modelCode() const
{
    return juce::String(pageModel);
}

void CSetupPage::setModelFromCode(const juce::String& code)
{
    int index = 0;
    if (!readDecimal(code, index) || !ModelCatalogue::isModel(index))
        return;
    pageModel = index;
    offlineModelList.setSelectedId(index + 1, juce::dontSendNotification);
    mainComponent.setModel(index);
}

void CSetupPage::buttonClicked(juce::Button* button)
{
    if (button == &connectButton)
    {
        if (!offlineMode)
            enterOfflineMode();
        else
            link.disconnect();
    }
    else if (button == &searchButton)
    {
        link.disconnect();
    }
}

void CSetupPage::comboBoxChanged(juce::ComboBox* box)
{
    if (box != &offlineModelList)
        return;
    const int index = offlineModelList.getSelectedId() - 1;
    if (!ModelCatalogue::isModel(index))
        return;
    pageModel = index;
    mainComponent.setModel(index);
    // A preset prepared offline carries no speaker's name; nothing is sent.
    root.devname.speakername.parseText("");
}

void CSetupPage::applyModeLayout()
{
    offlineCaption.setVisible(offlineMode);
    offlineModelList.setVisible(offlineMode);
    searchButton.setEnabled(offlineMode);
}

void CSetupPage::clearSlotNames()
{
    for (int i = 0; i < slotCount; ++i)
        slotNames.set(i, {});
}

void CSetupPage::paint(juce::Graphics& g)
{
    g.fillAll(background);
    g.setColour(grey);
    g.fillRect(0, 102, getWidth(), 1);
    g.fillRect(0, 103, getWidth(), 1);
}

void CSetupPage::resized()
{
    connectButton.setBounds(24, 30, 124, 24);
    searchButton.setBounds(24, 62, 124, 24);
    connectionLabel.setBounds(170, 30, 116, 24);
    offlineCaption.setBounds(24, 126, 124, 24);
    offlineModelList.setBounds(172, 126, 150, 24);
}
