/*
 * Drives the feedback suppressor's tab as a loop between buttons, parameter nodes and speaker
 * link. A click ends in setHwlMode, which stores the mode and sends it; the buttons and indicators
 * are then set from change messages of the nodes, through changeListenerCallback to showMode or
 * showFilter. Learning takes a longer path: learnClicked asks, learnAnswered sends the mode and
 * opens the run, and learnFinished closes it. The stored mode decides what a click means, while
 * learnRun and askingToLearn keep a second question or run from starting.
 */
#include "pages/CHwlTab.h"

#include "display/PageStyle.h"
#include "display/ResponseMath.h"
#include "model/Croot.h"

namespace
{
using namespace PageStyle;

// JUCE applies a radio group among the children of one parent, so this number only has to differ
// from other groups used inside the tab.
constexpr int modeRadioGroup = 9;
constexpr int filterGroup = 3;   ///< kind of the feedback filter nodes
constexpr int settingsGroup = 7; ///< kind of "/hwlmode" and its siblings
constexpr int hwlmodeId = 5;

// Adds a tooltip to the shared button styling. The call inside must stay qualified: this function
// hides the one of the same name that the using directive brings in.
void styleButton(juce::TextButton& button, const char* buttonTextValue, const char* tooltip,
                 juce::Colour onColour, juce::Colour offColour = panel)
{
    PageStyle::styleButton(button, buttonTextValue, onColour, offColour);
    button.setTooltip(tooltip);
}
} // namespace

CHwlTab::CHwlTab(Croot& root, PageLink& speakerLink, ResponseView& responseView)
    : hwlmode(root.hwlmode), filters(root.hwl), link(speakerLink), graph(responseView)
{
    setName("HwlTab");

    styleButton(automButton, "Autom", "autom", buttonOn);
    styleButton(singleButton, "Single", "single", buttonOn);
    styleButton(learnButton, "Learn", "learn", orange);
    // Reset stays out of the group and does not toggle, so clicking it leaves the lit mode button
    // as it is.
    for (auto* button : {&automButton, &singleButton, &learnButton})
    {
        button->setRadioGroupId(modeRadioGroup);
        button->setClickingTogglesState(true);
    }
    styleButton(resetButton, "Reset All", "reset", red, red);
    // These longer texts replace the short tooltips passed to styleButton above.
    automButton.setTooltip(
        "Automatic: the speaker keeps looking for feedback and sets filters while it plays");
    singleButton.setTooltip("Single shot: the filters found stay as they are");
    learnButton.setTooltip(
        "Learn: the speaker plays a test signal and finds the feedback frequencies of the room");
    resetButton.setTooltip("Clears every feedback filter");
    for (auto* button : {&automButton, &singleButton, &learnButton, &resetButton})
    {
        button->addListener(this);
        addAndMakeVisible(*button);
    }

    for (int i = 0; i < filterCount; ++i)
    {
        auto& number = numbers[(size_t) i];
        number.setName("num");
        number.setText(juce::String(i + 1), juce::dontSendNotification);
        PageStyle::styleLabel(number, text(true));
        addAndMakeVisible(number);

        // Lit by the speaker's report alone: a click changes nothing.
        auto& indicator = indicators[(size_t) i];
        indicator.setButtonText({});
        // The button has no text, so the title gives screen readers something to announce.
        indicator.setTitle("Feedback filter " + juce::String(i + 1) + " in use");
        indicator.setTooltip("Lit while the speaker uses feedback filter " + juce::String(i + 1));
        indicator.setClickingTogglesState(false);
        indicator.setColour(juce::ToggleButton::textColourId, labelText);
        addAndMakeVisible(indicator);
    }

    hwlmode.addChangeListener(this);
    for (auto* filter : filters.bands)
        filter->addChangeListener(this);
    link.addListener(this);
    // Comes last because setSize calls resized, which places the children set up above.
    setSize(720, 260);
}

// The run goes first because its callback holds a plain pointer to this tab. The listeners are
// removed next, while the nodes and the link still exist.
CHwlTab::~CHwlTab()
{
    // An open run ends with the tab; the speaker is told nothing more.
    learnRun.reset();
    link.removeListener(this);
    for (auto* filter : filters.bands)
        filter->removeChangeListener(this);
    hwlmode.removeChangeListener(this);
}

// The value is stored before the send because sendNode is given the node, not the mode.
void CHwlTab::setHwlMode(int mode)
{
    hwlmode.mode.setValue(mode);
    link.sendNode(hwlmode);
}

// Both values are read when a run is created, so a run already open keeps its pace.
void CHwlTab::setLearnTiming(int stepMs, int completionMs)
{
    learnStepMs = stepMs;
    learnCompletionMs = completionMs;
}

void CHwlTab::buttonClicked(juce::Button* button)
{
    // The radio group reports the button it switches off before the one
    // clicked; each report acts on the mode as it then stands.
    const int m0 = hwlmode.mode.getValue();
    // A click on a lit radio button leaves it lit but is still reported, and finding its own mode
    // stored turns the mode off. With Autom lit (mode 1), a click on Single reports Autom first,
    // which stores and sends 0; Single then finds 0 and sends 2.
    if (button == &automButton)
        setHwlMode(m0 == modeAutomatic ? modeOff : modeAutomatic);
    else if (button == &singleButton)
        setHwlMode(m0 == modeSingle ? modeOff : modeSingle);
    else if (button == &learnButton)
        learnClicked(m0);
    else if (button == &resetButton)
        askToReset();
}

void CHwlTab::learnClicked(int m0)
{
    // Leaving learn mode needs no question. This also covers the group switching Learn off because
    // another mode was clicked.
    if (m0 == modeLearn)
    {
        setHwlMode(modeOff);
        return;
    }
    // Switched off by the group on its way to another mode: not a request
    // to learn.
    if (!learnButton.getToggleState())
        return;
    // The click has already lit the button, so a refusal has to darken it again, silently so that
    // buttonClicked is not entered once more.
    if (!link.isOnline() || learnRun != nullptr || askingToLearn)
    {
        learnButton.setToggleState(false, juce::dontSendNotification);
        return;
    }

    // Set before the window opens and cleared in learnAnswered, since showAsync returns at once
    // and further clicks can arrive before the answer.
    askingToLearn = true;
    juce::AlertWindow::showAsync(juce::MessageBoxOptions()
                                     .withIconType(juce::MessageBoxIconType::QuestionIcon)
                                     .withTitle(HwlLearnThread::title)
                                     .withMessage("Will be triggering loud feedback.\n Protect your hearing!")
                                     .withButton("Start")
                                     .withButton("Cancel")
                                     .withAssociatedComponent(getTopLevelComponent()),
                                 [tab = juce::Component::SafePointer<CHwlTab>(this)](int result)
                                 {
                                     // The tab may be deleted while the question is open; the safe
                                     // pointer is then null. Result 1 means Start, and every other
                                     // result counts as a refusal.
                                     if (tab != nullptr)
                                         tab->learnAnswered(result == 1);
                                 });
}

void CHwlTab::learnAnswered(bool start)
{
    askingToLearn = false;
    // The speaker may have gone while the question was open.
    if (!start || !link.isOnline() || learnRun != nullptr)
    {
        // Only the button is put back. If Autom was on before the click, the group has already
        // switched it to mode 0, and declining does not restore it.
        learnButton.setToggleState(false, juce::dontSendNotification);
        return;
    }

    // The speaker is sent the learn mode before the run starts. The run is stored in learnRun
    // before launch, so learnFinished finds it there to release.
    setHwlMode(modeLearn);
    learnRun = std::make_unique<HwlLearnThread>([this](bool cancelled) { learnFinished(cancelled); },
                                                getTopLevelComponent(), learnStepMs, learnCompletionMs);
    learnRun->launch();
}

void CHwlTab::learnFinished(bool cancelled)
{
    // Called by the run itself, which may be deleted here and touches
    // nothing of its own afterwards.
    learnRun.reset();
    // A run that completes leaves the stored mode alone and sends nothing; only a cancelled one
    // switches the mode off.
    if (!cancelled)
        return;
    setHwlMode(modeOff);
    // No speaker will report the mode back: show what is stored.
    if (!link.isOnline())
        showMode();
}

// Cancelling can lead to learnFinished, which deletes the run, so nothing here may use learnRun
// after the call.
void CHwlTab::linkWentOffline()
{
    // Left open, the window would count on over the connection error with
    // the speaker gone.
    if (learnRun != nullptr)
        learnRun->cancel();
}

void CHwlTab::askToReset()
{
    juce::AlertWindow::showAsync(juce::MessageBoxOptions()
                                     .withIconType(juce::MessageBoxIconType::QuestionIcon)
                                     .withTitle("Reset HWL")
                                     .withMessage("Do you want to reset all filters?")
                                     .withButton("Yes")
                                     .withButton("Cancel")
                                     .withAssociatedComponent(getTopLevelComponent()),
                                 [tab = juce::Component::SafePointer<CHwlTab>(this)](int result)
                                 {
                                     // Declining needs no clean-up, as the reset button holds no
                                     // toggle state.
                                     if (tab != nullptr && result == 1)
                                         tab->setHwlMode(modeReset);
                                 });
}

void CHwlTab::showMode()
{
    // Lighting one button makes the radio group darken the other two, also silently. Mode off
    // lights none, so it has to clear all three itself. Mode 4 reaches the default, and whichever
    // button was lit stays lit.
    switch (hwlmode.mode.getValue())
    {
    case modeOff:
        for (auto* button : {&automButton, &singleButton, &learnButton})
            button->setToggleState(false, juce::dontSendNotification);
        break;
    case modeAutomatic:
        automButton.setToggleState(true, juce::dontSendNotification);
        break;
    case modeSingle:
        singleButton.setToggleState(true, juce::dontSendNotification);
        break;
    case modeLearn:
        learnButton.setToggleState(true, juce::dontSendNotification);
        break;
    default:
        // Resetting is an action, not a state the buttons show.
        break;
    }
}

// The index must be 0 to 7; the caller checks it. A filter counts as active only when it cuts: a
// gain of -6 lights the indicator, 0 leaves it dark. The graph is told last, after setHwlSection
// has been given the new values.
void CHwlTab::showFilter(int index)
{
    const auto& filter = *filters.bands[(size_t) index];
    const float gain = filter.gain.getFloat();
    indicators[(size_t) index].setToggleState(gain < 0.0f, juce::dontSendNotification);
    setHwlSection(index, filter.freq.getFloat(), gain, filter.qual.getFloat());
    graph.responseChanged();
}

void CHwlTab::changeListenerCallback(juce::ChangeBroadcaster* source)
{
    const auto* node = dynamic_cast<Cnode*>(source);
    if (node == nullptr)
        return;
    // The kind is tested before the id, so an id is only ever compared within its own group of
    // nodes.
    if (node->kind == filterGroup)
    {
        const int index = FilterBand::indexOf(node->id);
        // Ids that do not map to one of the eight filters are ignored, which keeps showFilter
        // inside its arrays.
        if (index >= 0 && index < filterCount)
            showFilter(index);
    }
    else if (node->kind == settingsGroup && node->id == hwlmodeId)
    {
        showMode();
    }
}

void CHwlTab::paint(juce::Graphics& g)
{
    g.fillAll(background);
    const auto left = juce::Justification::centredLeft;

    g.setColour(labelText);
    g.setFont(text(true));
    // This caption and "Active" below label the two rows that resized lays out from x = 187, so
    // their heights have to move together.
    g.drawText("Filter", 132, 16, 60, 20, left, true);

    g.setColour(panel);
    g.setFont(font(14.0f));
    g.drawText("Active", 132, 35, 60, 22, left, true);
    g.drawText(
        "HWL Learn Function generates short impulses for triggering acoustic feedback and automatically", 132,
        76, 550, 15, left, true);
    g.drawText("sets up to 8 single-shot filters on resonating frequencies.", 132, 94, 550, 15, left, true);
    g.drawText("Emerging feedbacks can cause excessive volume levels before they are attenuated by the HWL.",
               132, 132, 550, 15, left, true);

    g.setFont(font(14.0f, true));
    g.drawText("Caution: Protect your hearing!", 132, 150, 550, 15, left, true);
}

void CHwlTab::resized()
{
    automButton.setBounds(16, 16, 80, 24);
    singleButton.setBounds(16, 46, 80, 24);
    learnButton.setBounds(16, 76, 80, 24);
    resetButton.setBounds(16, 136, 80, 24);
    for (int i = 0; i < filterCount; ++i)
    {
        // Columns are 50 pixels apart: filter 1 starts at 187 and filter 8 at 537. The indicator
        // sits 3 pixels further right, under its number.
        numbers[(size_t) i].setBounds(187 + 50 * i, 16, 40, 20);
        indicators[(size_t) i].setBounds(190 + 50 * i, 34, 24, 24);
    }
}
