/*
 * Runs the page that connects to a speaker, loads and saves preset files, and stores, recalls,
 * locks and renames on the speaker. Work arrives from two sides: clicks and list choices by the
 * user, and reports such as connectionChanged, showSlotName and presetRecalled. The members
 * shownOnline, pageModel and selectedSlot are shared by both sides and decide what is visible and
 * what may be sent. Dialogs answer through callbacks, which therefore hold a SafePointer and test
 * it before touching the page. A load fills the tree and, online, sends it; a recall sends a
 * request, and presetRecalled then queries the tree's nodes.
 */
#include "pages/CSetupPage.h"

#include "display/PageStyle.h"
#include "model/Croot.h"
#include "model/LineText.h"
#include "model/ModelCatalogue.h"
#include "model/SettingNodes.h"
#include "model/SpeakerText.h"
#include "pages/EditHistory.h"
#include "pages/LockCode.h"
#include "pages/ModelList.h"
#include "presets/presetDocument.h"

#include <utility>

// The set handed to deviceNameBox as its input restriction. Neither "/" nor the double quote is in
// it, unlike the preset name box, which is limited in length only.
const char* const CSetupPage::deviceNameCharacters =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZ abcdefghijklmnopqrstuvwxyz1234567890.:_-,!#$%&'()*+[]?";

namespace
{
using namespace PageStyle;
const juce::Colour grey{panel};
const juce::Colour darkBlue{buttonOn};

constexpr int slotCount = PageLink::presetSlots;

/** Where slot `slot`'s name box sits: two columns of ten beside the slot buttons. */
juce::Rectangle<int> slotNameArea(int slot)
{
    // The tens pick the column and the units the row. Slot index 13 gives column 1 and row 3, so
    // the box sits at x 572, y 202 + 72 = 274. resized uses the same row formula for the buttons,
    // so the two must change together.
    const int column = slot / 10, row = slot % 10;
    return {column == 0 ? 412 : 572, 202 + 24 * row, 100, 20};
}
// How long renameSpeaker holds back the refresh of the connection label, in milliseconds.
constexpr int renameWaitMs = 100;
const char* const offlineText = "- offline -";

/** A question's text naming NAME; when there is no name (an unnamed preset,
    an empty slot), `unnamed` or else the text without the quoted name. */
juce::String naming(const char* message, const char* unnamed, const juce::String& name)
{
    // With the name "Rock" a message's "NAME" becomes "Rock" inside its quotes. With an empty name
    // the pattern below also takes away the space and the quotes, so no empty pair of quotes is
    // left in the sentence.
    if (name.isNotEmpty())
        return juce::String(message).replace("NAME", name);
    return unnamed != nullptr ? juce::String(unnamed) : juce::String(message).replace(" \"NAME\"", "");
}

juce::Font labelFont()
{
    return text();
}

void styleEditor(juce::TextEditor& editor, juce::Colour text)
{
    editor.setFont(labelFont());
    editor.setMultiLine(false);
    editor.setPopupMenuEnabled(false);
    editor.setColour(juce::TextEditor::textColourId, text);
    editor.setColour(juce::TextEditor::backgroundColourId, juce::Colour(palette::editorFill));
    editor.setColour(juce::TextEditor::highlightColourId, lightBlue);
    editor.setColour(juce::TextEditor::outlineColourId, juce::Colour(palette::editorOutline));
    editor.setColour(juce::TextEditor::focusedOutlineColourId, juce::Colour(palette::editorOutline));
    editor.setColour(juce::TextEditor::shadowColourId, juce::Colour(palette::editorShadow));
    // Dropping these two lets the editor fall back on the look-and-feel's colours instead of
    // values set on the editor itself.
    editor.removeColour(juce::TextEditor::highlightedTextColourId);
    editor.removeColour(juce::CaretComponent::caretColourId);
}

/** A text box of the page: it shows its text as a text editor would, keeps
    what the user types, and types with the editor styled as above. */
void styleBox(ValueBox& box, juce::Colour text)
{
    box.setValueFont(labelFont());
    box.setColour(juce::Label::textColourId, text);
    box.setColour(juce::Label::backgroundColourId, juce::Colour(palette::editorFill));
    box.setColour(juce::Label::outlineColourId, juce::Colour(palette::editorOutline));
    box.setIndents(4, 4);
    box.setEnding(ValueBox::Ending::keepsTyping);
    box.setSelectAllWhenTyping(false);
    // The colour is captured by value because the function is kept in the box and runs later, when
    // styleBox's parameters are gone.
    box.styleTyping = [text](juce::TextEditor& editor) { styleEditor(editor, text); };
}

void styleToggle(juce::ToggleButton& toggle, const juce::String& text, int radioGroup)
{
    toggle.setButtonText(text);
    // Toggles with the same non-zero group id under one parent exclude each other: the page uses 1
    // for the preset slots and 2 for the logo choices, and 5 for Lock and Unlock.
    toggle.setRadioGroupId(radioGroup);
    toggle.setColour(juce::ToggleButton::textColourId, labelText);
}
} // namespace

CSetupPage::CSetupPage(Croot& tree, PageLink& speakerLink, ConnectionControl& speakerConnection,
                       MainComponentView& main, std::unique_ptr<SetupDialogs> setupDialogs,
                       EditHistory* edits)
    : root(tree), link(speakerLink), connection(speakerConnection), mainComponent(main),
      dialogs(std::move(setupDialogs)), history(edits)
{
    // The dialogs are used later without a null test, so the caller has to hand over a real
    // object; the page owns it from here on.
    jassert(dialogs != nullptr);

    // In the order of the page's table; the slot name boxes come last, on top
    // of their buttons.
    styleButton(connectButton, "Connect", orange);
    styleButton(searchButton, "Search", lightBlue);
    styleButton(loadButton, "Load", grey);
    styleButton(saveButton, "Save", grey);
    styleButton(renameButton, "Rename Speaker ", darkBlue);
    styleButton(recallButton, "Recall", grey);
    styleButton(storeButton, "Store", grey);
    styleButton(unlockButton, "Unlock", darkBlue);
    styleButton(lockButton, "Lock", red);
    styleButton(screenButton, "LCD Screen", darkBlue);
    for (auto* button : {&connectButton, &searchButton, &loadButton, &saveButton})
        addAndMakeVisible(*button);

    PageStyle::styleLabel(connectionLabel, font(16.0f, true), juce::Justification::centredLeft, orange);
    addAndMakeVisible(connectionLabel);

    styleBox(fileNameBox, juce::Colours::white);
    fileNameBox.setTitle("File name");
    fileNameBox.setTooltip("The preset file last loaded or saved; Save suggests it");
    addAndMakeVisible(fileNameBox);
    styleLabel(fileNameCaption);
    addAndMakeVisible(fileNameCaption);

    styleLabel(offlineCaption, labelFont(), juce::Justification::centredRight);
    // Parts added with addChildComponent start hidden. applyModeLayout later decides whether they
    // are shown, from the online state and, for the logo, from the model.
    addChildComponent(offlineCaption);

    offlineModelList.setTextWhenNothingSelected("- select model -");
    offlineModelList.setColour(juce::ComboBox::backgroundColourId, grey);
    offlineModelList.setColour(juce::ComboBox::textColourId, buttonText);
    offlineModelList.setColour(juce::ComboBox::outlineColourId, labelText);
    offlineModelList.setColour(juce::ComboBox::buttonColourId, lightBlue);
    offlineModelList.setColour(juce::ComboBox::arrowColourId, orange);
    fillModelList(offlineModelList);
    offlineModelList.setTitle("Offline model");
    offlineModelList.setTooltip("The model that preset files are prepared for while no speaker is connected");
    addChildComponent(offlineModelList);

    addChildComponent(renameButton);
    styleBox(deviceNameBox, juce::Colours::white);
    deviceNameBox.setTitle("Speaker name");
    deviceNameBox.setTooltip("The speaker's name, at most 10 characters: Rename or Return sends it");
    deviceNameBox.setSelectAllWhenTyping(true);
    deviceNameBox.onReturn = [this](const juce::String&) { renameSpeaker(); };
    addChildComponent(deviceNameBox);

    addChildComponent(recallButton);
    addChildComponent(storeButton);
    styleBox(presetNameBox, juce::Colours::white);
    presetNameBox.setTitle("Preset name");
    presetNameBox.setTooltip("The name a preset is saved or stored under, at most 10 characters");
    addAndMakeVisible(presetNameBox);
    styleLabel(presetNameCaption);
    addAndMakeVisible(presetNameCaption);

    // Lock and Unlock show the speaker's lock state; a click only asks.
    for (auto* button : {&unlockButton, &lockButton})
    {
        button->setRadioGroupId(5);
        // A click must not light the button by itself, since the speaker may not have accepted the
        // code. lockClicked sends the request and only showLockState changes which of the two is
        // lit.
        button->setClickingTogglesState(false);
        addChildComponent(*button);
    }
    styleLabel(lockCodeCaption);
    addChildComponent(lockCodeCaption);
    styleBox(lockCodeBox, juce::Colours::white);
    lockCodeBox.setPasswordCharacter('*');
    lockCodeBox.setValue("****");
    // The same four stars stand in for an empty box, so clearing the code in showLockState leaves
    // the box looking filled in.
    lockCodeBox.setTextToShowWhenEmpty("****", background);
    lockCodeBox.setSelectAllWhenTyping(true);
    lockCodeBox.setIndents(6, 4);
    lockCodeBox.setTitle("Lock code");
    lockCodeBox.setTooltip("Four characters: Lock locks the speaker's controls with them, Unlock frees them");
    lockButton.setTooltip("Locks the speaker's own controls with the lock code");
    unlockButton.setTooltip("Unlocks the speaker's controls with the lock code");
    storeButton.setTooltip("Stores the current settings in the speaker's selected preset slot");
    recallButton.setTooltip("Recalls the speaker's selected preset slot");
    addChildComponent(lockCodeBox);

    screenButton.setClickingTogglesState(true);
    addChildComponent(screenButton);
    styleLabel(frontLogoCaption);
    addChildComponent(frontLogoCaption);
    // One text for each entry of logoChoices, in the same order. The loop below indexes this array
    // by the size of logoChoices, so a further choice needs a further text.
    const char* const logoTexts[] = {"Off", "On", "Limiter"};
    for (size_t i = 0; i < logoChoices.size(); ++i)
    {
        styleToggle(logoChoices[i], logoTexts[i], 2);
        addChildComponent(logoChoices[i]);
    }

    for (int i = 0; i < slotCount; ++i)
    {
        styleToggle(slotButtons[(size_t) i], juce::String(i + 1), 1);
        slotButtons[(size_t) i].setTitle("Preset slot " + juce::String(i + 1));
        addChildComponent(slotButtons[(size_t) i]);
    }

    // Below everything the page shows offline, where nothing else is then.
    statusLabel.setFont(labelFont());
    statusLabel.setJustificationType(juce::Justification::topLeft);
    statusLabel.setColour(juce::Label::textColourId, orange);
    addChildComponent(statusLabel);

    // Slot numbers are zero-based inside the page and -1 means that none is chosen. Commands to
    // the speaker and the captions count from 1.
    selectedSlot = -1;
    presetNameBox.setInputRestrictions(Cparam::maxTextLength);
    // Four characters from the set that LockCode allows; lockClicked still checks the text through
    // LockCode::pack, because the box may hold fewer.
    lockCodeBox.setInputRestrictions(4, LockCode::allowedCharacters());
    deviceNameBox.setInputRestrictions(Cparam::maxTextLength, deviceNameCharacters);

    // The casts give the list's entries one common type, which a braced list in a range-for needs.
    // The screen button and the logo choices are left out because their attachments below handle
    // them.
    for (juce::Button* button :
         {(juce::Button*) &connectButton, (juce::Button*) &searchButton, (juce::Button*) &loadButton,
          (juce::Button*) &saveButton, (juce::Button*) &renameButton, (juce::Button*) &recallButton,
          (juce::Button*) &storeButton, (juce::Button*) &unlockButton, (juce::Button*) &lockButton})
        button->addListener(this);
    // The display and the logo light are the speaker's "setup" node.
    screenAttachment =
        std::make_unique<ButtonAttachment>(screenButton, root.setup, root.setup.screen, link, root.edits);
    // Each choice's value is its position, so Off is 0, On is 1 and Limiter is 2 in
    // root.setup.logo. Reordering logoChoices would change the values sent.
    std::vector<RadioGroupAttachment::Choice> logos;
    for (size_t i = 0; i < logoChoices.size(); ++i)
        logos.push_back({&logoChoices[i], (int) i});
    logoAttachment = std::make_unique<RadioGroupAttachment>(std::move(logos), root.setup, root.setup.logo,
                                                            link, root.edits);
    for (auto& slot : slotButtons)
        slot.addListener(this);
    offlineModelList.addListener(this);
    root.devname.addChangeListener(this);
    connection.addListener(this);

    // Nothing can be connected until connectionChanged or showSpeaker finds a device attached and
    // enables the button.
    connectButton.setEnabled(false);
    clearSlotNames();
    applyModeLayout();
    // Setting the size calls resized, so it comes last, when the children that resized places have
    // been set up.
    setSize(width, height);
}

CSetupPage::~CSetupPage()
{
    // The connection and the tree are references to objects outside the page, so they would go on
    // calling a deleted listener. The buttons and the list are the page's own members and go away
    // with it.
    connection.removeListener(this);
    root.devname.removeChangeListener(this);
}

void CSetupPage::setPresetDocument(presetDocument* presets)
{
    // Only the pointer is kept and the page does not own the document. Null is allowed: load and
    // save then do nothing or report failure, and editedSinceLoaded answers false.
    document = presets;
}

bool CSetupPage::speakerAttached() const
{
    return connection.isDeviceOpen();
}

juce::String CSetupPage::getSlotName(int slot) const
{
    // A slot out of range and a slot whose box has not been made yet both give an empty name,
    // which storeClicked treats as an empty slot.
    if (slot < 0 || slot >= slotCount)
        return {};
    const auto& box = slotNameBoxes[(size_t) slot];
    return box != nullptr ? box->getValue() : juce::String();
}

//==============================================================================
void CSetupPage::speakerAccepted(int modelIndex)
{
    // The model is recorded before anything else, since timerCallback shows pageModel again after
    // a rename and connectionChanged passes it on when the state flips to offline.
    pageModel = modelIndex;
    showSpeaker(modelIndex);
}

void CSetupPage::showSpeaker(int modelIndex)
{
    const auto name = ModelCatalogue::modelName(modelIndex);
    // The model's name goes into both the name box and the label. A name reported by the speaker
    // replaces it in the box later, through showDeviceName.
    deviceNameBox.setValue(name, ValueBox::Typing::replaced);
    connectionLabel.setText(name, juce::dontSendNotification);
    connectButton.setEnabled(speakerAttached());
}

void CSetupPage::connectionChanged()
{
    const bool online = connection.isOnline();
    // The work below is done on a change between online and offline only. Repeated notices in the
    // same state must not clear the undo history or the changed flag again, or edits made
    // meanwhile would count as saved.
    if (online != shownOnline)
    {
        shownOnline = online;
        if (online)
        {
            pageModel = connection.getDetectedModel();
            // List ids are the model index plus one, because a ComboBox keeps id 0 for "nothing
            // selected". The change is silent so that comboBoxChanged does not run, which would
            // blank the speaker's name in the tree.
            offlineModelList.setSelectedId(pageModel + 1, juce::dontSendNotification);
            statusLabel.setText({}, juce::dontSendNotification);
            // The speaker's settings are the start from now on: nothing to undo or lose.
            if (history != nullptr)
                history->clear();
            if (document != nullptr)
                document->setChangedFlag(false);
        }
        // Offline the editor goes on with the page's model: the title, the
        // model list and the pages all show the one model a preset file
        // saved now would be for.
        mainComponent.setModel(pageModel);
        // Needs shownOnline and pageModel to be up to date already, as it reads both: the first
        // for the layout, the second for the front logo.
        applyModeLayout();
    }
    // Looked at on every notice, even when online has not changed. In the states not named here
    // the label keeps its last text, such as the model name from showSpeaker.
    const auto state = connection.getState();
    if (state == ConnectionControl::State::idle || state == ConnectionControl::State::parked)
        connectionLabel.setText(offlineText, juce::dontSendNotification);
    connectButton.setEnabled(speakerAttached());
}

void CSetupPage::connectionNotice(const juce::String& text)
{
    statusLabel.setText(text, juce::dontSendNotification);
    // The label lies across the lower slot rows, so the text is kept but not shown while online.
    statusLabel.setVisible(!shownOnline);
}

void CSetupPage::showSlotName(int slot, const juce::String& name)
{
    // Slot numbers come from the speaker.
    if (slot >= 0 && slot < slotCount)
        slotNameBox(slot).setValue(name, ValueBox::Typing::replaced);
}

void CSetupPage::presetStored(int slot, const juce::String& name)
{
    showSlotName(slot, name);
    // The name box follows what the speaker reports as stored, which may differ from what was
    // typed by now.
    presetNameBox.setValue(name, ValueBox::Typing::replaced);
}

void CSetupPage::presetRecalled(const juce::String& name)
{
    presetNameBox.setValue(name, ValueBox::Typing::replaced);
    // The settings no longer come from the file last loaded or saved. With this box empty, saveAs
    // suggests the preset name instead, so the old file is not offered for overwriting.
    fileNameBox.setValue({}, ValueBox::Typing::replaced);
    // The speaker has new settings: ask for every node's values again.
    root.forEachMessageNode([this](Cnode& node) { link.queueQuery(node); });
}

void CSetupPage::showLockState(int lockCode)
{
    // Code 0 stands for unlocked and any other value is the code in force. Only one button is set
    // in each branch, as the radio group switches the other off.
    if (lockCode != 0)
    {
        lockCodeBox.setValue(LockCode::text(lockCode), ValueBox::Typing::replaced);
        lockButton.setToggleState(true, juce::dontSendNotification);
    }
    else
    {
        lockCodeBox.setValue({}, ValueBox::Typing::replaced);
        unlockButton.setToggleState(true, juce::dontSendNotification);
    }
}

juce::String CSetupPage::modelCode() const
{
    // The index as decimal text, so model 3 gives "3"; setModelFromCode reads the same form back.
    return juce::String(pageModel);
}

bool CSetupPage::setModelFromCode(const juce::String& code)
{
    const int index = parseModelIndex(code);
    // A code that names no known model leaves the page, the list and the main view as they were,
    // and the caller learns it from the false result.
    if (!ModelCatalogue::isModel(index))
        return false;
    pageModel = index;
    offlineModelList.setSelectedId(index + 1, juce::dontSendNotification);
    mainComponent.setModel(index);
    return true;
}

//==============================================================================
void CSetupPage::buttonClicked(juce::Button* button)
{
    if (button == &loadButton)
        loadClicked();
    else if (button == &saveButton)
        saveClicked();
    else if (button == &storeButton)
        storeClicked();
    else if (button == &recallButton)
        recallClicked();
    else if (button == &lockButton || button == &unlockButton)
        lockClicked(button == &lockButton);
    else if (button == &renameButton)
        renameSpeaker();
    else if (button == &connectButton)
        connection.connect();
    else if (button == &searchButton)
        connection.search();
    else
    {
        // What is left can only be one of the slot buttons, as the other listened-to buttons are
        // handled above. Choosing a slot sends nothing; it just remembers the index for Store and
        // Recall.
        for (int i = 0; i < slotCount; ++i)
            if (button == &slotButtons[(size_t) i])
            {
                selectedSlot = i;
                return;
            }
    }
}

void CSetupPage::mouseDown(const juce::MouseEvent& event)
{
    // The page also receives its own mouse events here, so each name box is compared with the
    // component that was hit, or with its parent when the click landed on something inside the
    // box. The button is then clicked as if by the user, which leads to buttonClicked and selects
    // the slot.
    for (int i = 0; i < slotCount; ++i)
        if (const auto& box = slotNameBoxes[(size_t) i];
            box != nullptr && (event.eventComponent == box.get() || box->isParentOf(event.eventComponent)) &&
            slotButtons[(size_t) i].isVisible())
            slotButtons[(size_t) i].triggerClick();
}

void CSetupPage::load()
{
    loadClicked();
}

void CSetupPage::loadClicked()
{
    if (document == nullptr)
        return;
    auto start = document->getLastDocumentOpened();
    // Without an earlier document the chooser starts in the user's home folder.
    if (start == juce::File())
        start = juce::File::getSpecialLocation(juce::File::userHomeDirectory);

    juce::Component::SafePointer<CSetupPage> self(this);
    dialogs->chooseFile(SetupDialogs::Purpose::open, SetupTexts::loadTitle, start, SetupTexts::presetWildcard,
                        [self](SetupDialogs::Choice choice)
                        {
                            if (self == nullptr || !choice.chosen)
                                return;
                            // A choice without a path differs from a cancelled dialog: cancelling
                            // ends silently, while this one is told to the user.
                            if (choice.file.getFullPathName().isEmpty())
                            {
                                self->alert(juce::MessageBoxIconType::NoIcon, SetupTexts::openFailedTitle,
                                            SetupTexts::invalidFileMessage, SetupTexts::frameworkOkButton);
                                return;
                            }
                            self->loadPresetFile(choice.file);
                        });
}

bool CSetupPage::editedSinceLoaded() const
{
    return document != nullptr && document->hasChangedSinceSaved();
}

void CSetupPage::askToReplace(const juce::String& what, const juce::String& name,
                              std::function<void()> replace)
{
    dialogs->ask(
        SetupTexts::replaceTitle, naming(SetupTexts::replaceMessage, nullptr, name).replace("WHAT", what),
        {what, SetupTexts::cancelButton},
        [self = juce::Component::SafePointer<CSetupPage>(this), replace = std::move(replace)](int chosen)
        {
            // The answer is the index of the button in the list above, so 0 is the replacing
            // action. Cancel ends without doing anything.
            if (self != nullptr && chosen == 0)
                replace();
        });
}

void CSetupPage::loadPresetFile(const juce::File& file)
{
    if (document == nullptr)
        return;
    // Offline nothing reaches the speaker, and the edits can be undone.
    if (!shownOnline || !editedSinceLoaded())
    {
        // No question is asked when nothing would be lost: offline, or with no edits since the
        // last load, save or other reset of the changed flag.
        loadAsked(file);
        return;
    }
    juce::Component::SafePointer<CSetupPage> self(this);
    askToReplace(SetupTexts::loadButton, lineText(file.getFileName()),
                 [self, file]
                 {
                     if (self != nullptr)
                         self->loadAsked(file);
                 });
}

void CSetupPage::loadAsked(const juce::File& file)
{
    if (document == nullptr)
        return;
    juce::Result result = juce::Result::ok();
    // One step: every node the file set, and online everything sent after it.
    auto loadIt = [&]
    {
        result = document->loadWithoutDialogs(file);
        if (result.wasOk())
            presetLoaded(file);
    };
    if (history != nullptr)
        history->recordTreeChange("Load", loadIt);
    else
        loadIt();
    if (result.wasOk())
        return;
    // The framework's own alert for a document that failed to load. A failed
    // load changed nothing, so nothing is shown or sent as if it had loaded:
    // the editor still mirrors the speaker.
    alert(juce::MessageBoxIconType::WarningIcon, SetupTexts::openFailedTitle,
          juce::String(SetupTexts::loadErrorMessage).replace("FLNM", "\n" + file.getFullPathName()) + "\n\n" +
              result.getErrorMessage(),
          SetupTexts::frameworkOkButton);
}

void CSetupPage::presetLoaded(const juce::File& file)
{
    fileNameBox.setValue(lineText(file.getFileName()), ValueBox::Typing::replaced);
    if (document != nullptr)
        presetNameBox.setValue(document->getDocumentTitle(), ValueBox::Typing::replaced);
    // The slot shown as chosen no longer matches the settings on the page, so it is released
    // before anything is sent.
    letGoOfSlot();
    if (shownOnline)
        sendEveryNode();
}

void CSetupPage::sendEveryNode()
{
    // The speaker takes over the whole preset: every node, in tree order.
    root.forEachMessageNode([this](Cnode& node) { link.sendNode(node); });
}

void CSetupPage::saveClicked()
{
    saveAs();
}

void CSetupPage::save(std::function<void(bool saved)> done)
{
    // A document that already has a file is written there without asking; otherwise the user picks
    // one. Either way done gets the outcome once.
    if (document != nullptr && document->getFile() != juce::File())
        saveTo(document->getFile(), std::move(done));
    else
        saveAs(std::move(done));
}

void CSetupPage::saveAs(std::function<void(bool saved)> done)
{
    // Callers may pass no callback, as saveClicked does, and calling an empty std::function would
    // throw. This wrapper makes each exit below able to report without a test of its own.
    auto finish = [done](bool saved)
    {
        if (done)
            done(saved);
    };
    if (document == nullptr)
    {
        finish(false);
        return;
    }
    auto folder = document->getLastDocumentOpened();
    if (folder == juce::File())
        folder = juce::File::getSpecialLocation(juce::File::userHomeDirectory);
    else if (!folder.isDirectory())
        folder = folder.getParentDirectory();
    // The file name box wins and the preset name is the fallback. With the file name empty and the
    // preset called "A/B", createLegalFileName drops the slash and "AB" is suggested.
    const auto name =
        fileNameBox.getText(true).isEmpty() ? presetNameBox.getText(true) : fileNameBox.getText(true);
    // A preset name may hold "/" and the like: it only suggests a file name.
    const auto start = name.isEmpty() ? folder : folder.getChildFile(juce::File::createLegalFileName(name));

    juce::Component::SafePointer<CSetupPage> self(this);
    dialogs->chooseFile(SetupDialogs::Purpose::save, SetupTexts::saveTitle, start, SetupTexts::presetWildcard,
                        [self, finish](SetupDialogs::Choice choice)
                        {
                            if (self == nullptr || !choice.chosen || self->document == nullptr)
                            {
                                finish(false);
                                return;
                            }
                            if (choice.file.getFullPathName().isEmpty())
                            {
                                self->alert(juce::MessageBoxIconType::NoIcon, SetupTexts::saveFailedTitle,
                                            SetupTexts::invalidFileMessage, SetupTexts::frameworkOkButton,
                                            [finish] { finish(false); });
                                return;
                            }
                            self->saveTo(choice.file, finish);
                        });
}

// Needs a document to be set: save and the chooser's callback in saveAs both test it first.
void CSetupPage::saveTo(const juce::File& file, std::function<void(bool saved)> done)
{
    // Show the file that is written, with the extension the document gives it.
    const auto target = presetDocument::savedFile(file);
    fileNameBox.setValue(lineText(target.getFileName()), ValueBox::Typing::replaced);
    // Set before writing, so that the file carries the name now in the box.
    document->currentPresetName = presetNameBox.getText(true);
    const auto result = document->saveWithoutDialogs(file);
    juce::Component::SafePointer<CSetupPage> self(this);
    // The outcome is copied in because this may run much later, after the alert for a failed save
    // is closed. The slot is released in both cases, and done is called even when the page is
    // already gone.
    auto saved = [self, done, ok = result.wasOk()]
    {
        if (self != nullptr)
            self->letGoOfSlot();
        if (done)
            done(ok);
    };
    if (result.wasOk())
    {
        saved();
        return;
    }
    alert(juce::MessageBoxIconType::WarningIcon, SetupTexts::writeErrorTitle,
          juce::String(SetupTexts::writeErrorMessage)
                  .replace("DCNM", document->getDocumentTitle())
                  .replace("FLNM", "\n" + target.getFullPathName()) +
              "\n\n" + result.getErrorMessage(),
          SetupTexts::frameworkOkButton, saved);
}

void CSetupPage::askBeforeClosing(std::function<void()> close)
{
    // With no document there are no edits to lose either, so closing goes ahead at once.
    if (!editedSinceLoaded())
    {
        close();
        return;
    }
    juce::Component::SafePointer<CSetupPage> self(this);
    dialogs->ask(
        SetupTexts::closeTitle,
        naming(SetupTexts::closeMessage, SetupTexts::closeUnnamedMessage, presetNameBox.getText(true).trim()),
        {SetupTexts::saveButton, SetupTexts::discardButton, SetupTexts::cancelButton},
        [self, close](int chosen)
        {
            if (self == nullptr)
                return;
            // 0 saves first and closes only if that worked, so a cancelled chooser or a failed
            // write keeps everything open. 1 closes without saving, and any other answer, Cancel
            // included, does nothing.
            if (chosen == 0)
                self->save(
                    [close](bool saved)
                    {
                        if (saved)
                            close();
                    });
            else if (chosen == 1)
                close();
        });
}

void CSetupPage::storeClicked()
{
    if (!shownOnline)
        return;
    // Slot 1 holds the speaker's initial data.
    if (selectedSlot < 1 || selectedSlot >= slotCount)
    {
        alert(juce::MessageBoxIconType::NoIcon, SetupTexts::storeTitle, SetupTexts::readOnlyMessage,
              SetupTexts::okButton);
        return;
    }
    // The slot is fixed at the click, so a choice made while the question is open does not
    // redirect the store. The preset name is read when the command goes out.
    const int slot = selectedSlot;
    auto store = [self = juce::Component::SafePointer<CSetupPage>(this), slot]
    {
        // The connection may have dropped while the question was open, hence the second test.
        // Index 4 goes out as slot 5.
        if (self != nullptr && self->shownOnline)
            self->link.sendIndexedText("/preset/save", slot + 1, self->presetNameBox.getText(true));
    };
    // An empty slot, or one that still holds the initial data, loses nothing.
    const auto held = getSlotName(slot).trim();
    if (held.isEmpty() || held.startsWithIgnoreCase("INIT"))
    {
        store();
        return;
    }
    dialogs->ask(SetupTexts::storeTitle, juce::String(SetupTexts::overwriteMessage).replace("NAME", held),
                 {SetupTexts::yesButton, SetupTexts::cancelButton},
                 [store](int chosen)
                 {
                     if (chosen == 0)
                         store();
                 });
}

void CSetupPage::recallClicked()
{
    if (!shownOnline || selectedSlot < 0 || selectedSlot >= slotCount)
        return;
    const int slot = selectedSlot;
    const auto name = getSlotName(slot);
    juce::Component::SafePointer<CSetupPage> self(this);
    auto recall = [self, slot, name]
    {
        if (self == nullptr || !self->shownOnline)
            return;
        // Kept as its own function because it serves twice, now and as the redo step. It tests the
        // connection each time, as a redo may come long after the speaker has gone.
        auto ask = [self, slot, name]
        {
            if (self != nullptr && self->shownOnline)
                self->link.sendIndexedText("/preset/load", slot + 1, name);
        };
        ask();
        if (self->history != nullptr)
        {
            // Undo puts back what the speaker held before; redo recalls again.
            self->history->recordStep(
                "Recall",
                [self, before = TreeSnapshot::of(self->root)]
                {
                    if (self != nullptr && self->history != nullptr)
                        self->history->restore(before);
                },
                ask, false);
        }
        // The user has agreed to give up the edits, or there were none, so they no longer count as
        // unsaved and the next recall or load does not ask about them.
        if (self->document != nullptr)
            self->document->setChangedFlag(false);
    };
    if (!editedSinceLoaded())
    {
        recall();
        return;
    }
    askToReplace(SetupTexts::recallButton, name.trim(), recall);
}

void CSetupPage::lockClicked(bool lock)
{
    if (!shownOnline)
        return;
    // A text that cannot be packed into a code gives no value, and then nothing is sent.
    if (const auto code = LockCode::pack(lockCodeBox.getText(true)))
        link.sendInt(lock ? "/lock" : "/unlock", *code);
}

void CSetupPage::renameSpeaker()
{
    if (!shownOnline)
        return;
    lastSentName = deviceNameBox.getText(true);
    // The name goes into the tree first, since sendNode is given the node and not the text.
    root.devname.speakername.parseText(lastSentName.toRawUTF8());
    link.sendNode(root.devname);
    // The connection label is refreshed after a pause, as the speaker needs
    // one; a timer waits instead of the message thread, and a "devname"
    // report meanwhile is shown after the refresh, not overwritten by it.
    deviceNameHeldBack = false;
    startTimer(renameWaitMs);
}

void CSetupPage::timerCallback()
{
    // The timer repeats by itself, so it is stopped to fire once. Stopping it first also makes
    // changeListenerCallback show new names directly again.
    stopTimer();
    if (speakerAttached())
        showSpeaker(pageModel);
    // Comes after showSpeaker, which writes the model name into the same box; the other way round
    // the reported name would be lost. The exchange reads the flag and resets it in one step.
    if (std::exchange(deviceNameHeldBack, false))
        showDeviceName();
}

void CSetupPage::letGoOfSlot()
{
    // The button is switched off silently so that no click handling follows. Afterwards Recall
    // does nothing until a slot is chosen again.
    if (selectedSlot >= 0 && selectedSlot < slotCount)
        slotButtons[(size_t) selectedSlot].setToggleState(false, juce::dontSendNotification);
    selectedSlot = -1;
}

void CSetupPage::alert(juce::MessageBoxIconType icon, const juce::String& title, const juce::String& message,
                       const juce::String& button, std::function<void()> closed)
{
    dialogs->showAlert(icon, title, message, button, std::move(closed));
}

//==============================================================================
void CSetupPage::comboBoxChanged(juce::ComboBox* box)
{
    if (box != &offlineModelList)
        return;
    // Ids are one above the index, so "nothing selected", id 0, becomes -1 and goes to the isModel
    // test below.
    const int index = offlineModelList.getSelectedId() - 1;
    if (!ModelCatalogue::isModel(index))
        return;
    pageModel = index;
    mainComponent.setModel(index);
    // A preset prepared offline carries no speaker's name; nothing is sent.
    root.devname.speakername.parseText("");
}

void CSetupPage::changeListenerCallback(juce::ChangeBroadcaster* source)
{
    if (source == &root.devname)
    {
        // A running timer means that a rename is waiting for its refresh. The report is only noted
        // then, and timerCallback shows it at the end.
        if (isTimerRunning())
            deviceNameHeldBack = true;
        else
            showDeviceName();
    }
}

void CSetupPage::showDeviceName()
{
    // The node writes its text into a buffer of fixed size, and speakerText turns that into the
    // string shown.
    char name[Cnode::textBufferSize];
    root.devname.speakername.writeText(name, sizeof(name));
    deviceNameBox.setValue(speakerText(name), ValueBox::Typing::replaced);
}

//==============================================================================
void CSetupPage::applyModeLayout()
{
    const bool online = shownOnline;
    offlineCaption.setVisible(!online);
    offlineModelList.setVisible(!online);
    // Offline the status line appears only when it has something to say.
    statusLabel.setVisible(!online && statusLabel.getText().isNotEmpty());
    for (juce::Component* c :
         {(juce::Component*) &renameButton, (juce::Component*) &deviceNameBox,
          (juce::Component*) &storeButton, (juce::Component*) &recallButton, (juce::Component*) &unlockButton,
          (juce::Component*) &lockButton, (juce::Component*) &lockCodeCaption,
          (juce::Component*) &lockCodeBox, (juce::Component*) &screenButton})
        c->setVisible(online);

    // The logo controls need both a connected speaker and a model that has the logo, so a change
    // of pageModel while online needs this layout to run again.
    const bool frontLogo = online && ModelCatalogue::hasFrontLogo(pageModel);
    frontLogoCaption.setVisible(frontLogo);
    for (auto& choice : logoChoices)
        choice.setVisible(frontLogo);

    for (auto& slot : slotButtons)
        slot.setVisible(online);
    for (int i = 0; i < slotCount; ++i)
        if (online || slotNameBoxes[(size_t) i] != nullptr)
            slotNameBox(i).setVisible(online);
    if (!online)
        clearSlotNames();

    searchButton.setEnabled(!online);
    // The button is lit while online; the silent change keeps this from being taken for a click.
    connectButton.setToggleState(online, juce::dontSendNotification);
}

void CSetupPage::clearSlotNames()
{
    for (auto& box : slotNameBoxes)
        if (box != nullptr)
            box->setValue({}, ValueBox::Typing::replaced);
}

ValueBox& CSetupPage::slotNameBox(int slot)
{
    // The caller must pass a slot from 0 to slotCount - 1, as the array is indexed without a test;
    // showSlotName checks numbers from the speaker beforehand.
    auto& box = slotNameBoxes[(size_t) slot];
    if (box == nullptr)
    {
        box = std::make_unique<ValueBox>("preset name");
        box->setTitle("Name in preset slot " + juce::String(slot + 1));
        styleBox(*box, juce::Colour(palette::slotNameText));
        // The speaker names its slots: a name can be selected and copied only.
        box->setReadOnly(true);
        // A click on a slot's name chooses the slot, as a click on its number does.
        box->addMouseListener(this, true);
        // Where it stood when all were made with the page: above the slot
        // buttons, below the status line.
        addChildComponent(*box, getIndexOfChildComponent(&statusLabel));
        // Placed here as well as in resized, because the page usually has its size before the box
        // is made and resized skips boxes that do not exist.
        box->setBounds(slotNameArea(slot));
        box->setVisible(shownOnline);
    }
    return *box;
}

void CSetupPage::paint(juce::Graphics& g)
{
    g.fillAll(background);
    // Connection and PC presets above, the speaker below.
    g.setColour(grey);
    // The two lines touch and form one rule two pixels high, between the upper buttons, which end
    // at 86, and the row that begins at 126.
    g.fillRect(0, 102, getWidth(), 1);
    g.fillRect(0, 103, getWidth(), 1);
}

void CSetupPage::resized()
{
    connectButton.setBounds(24, 30, 124, 24);
    searchButton.setBounds(24, 62, 124, 24);
    connectionLabel.setBounds(170, 30, 116, 24);
    loadButton.setBounds(336, 30, 56, 24);
    saveButton.setBounds(336, 62, 56, 24);
    fileNameBox.setBounds(412, 30, 160, 24);
    fileNameCaption.setBounds(408, 54, 92, 20);
    offlineCaption.setBounds(24, 126, 124, 24);
    offlineModelList.setBounds(172, 126, 150, 24);
    // Takes the same place as offlineCaption, and deviceNameBox starts where offlineModelList
    // does. applyModeLayout shows one pair or the other, so they are not visible together.
    renameButton.setBounds(24, 126, 124, 24);
    deviceNameBox.setBounds(172, 126, 116, 24);
    recallButton.setBounds(336, 126, 56, 24);
    storeButton.setBounds(336, 158, 56, 24);
    presetNameBox.setBounds(412, 126, 96, 24);
    presetNameCaption.setBounds(408, 150, 92, 20);
    unlockButton.setBounds(24, 180, 56, 24);
    lockButton.setBounds(90, 180, 56, 24);
    lockCodeCaption.setBounds(170, 180, 70, 22);
    lockCodeBox.setBounds(244, 180, 44, 24);
    screenButton.setBounds(24, 240, 124, 24);
    frontLogoCaption.setBounds(24, 280, 124, 24);
    for (size_t i = 0; i < logoChoices.size(); ++i)
        logoChoices[i].setBounds(122 + 50 * (int) i, 280, 80, 24);
    // Reaches from y 376 to 448 and so covers the lowest slot rows, which is possible because it
    // is shown offline only and the slots online only.
    statusLabel.setBounds(24, 376, 672, 72);
    for (int i = 0; i < slotCount; ++i)
    {
        const int column = i / 10, row = i % 10;
        const int y = 202 + 24 * row;
        // The button is 144 wide and runs from 372 to 516 in the first column, beneath the name
        // box at 412 to 512. Clicks on the name therefore hit the box, and mouseDown passes them
        // on to the button.
        slotButtons[(size_t) i].setBounds(column == 0 ? 372 : 532, y, 144, 20);
        if (slotNameBoxes[(size_t) i] != nullptr)
            slotNameBoxes[(size_t) i]->setBounds(slotNameArea(i));
    }
}
