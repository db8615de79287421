/*
 * Builds the controls of four filter bands and a mode choice and keeps them in step with the nodes
 * of the tree. Frequency, Q and slope edits reach a node through attachments, while gain, on/off
 * and edits from outside go through editBand; both routes end in bandEdited, which designs the
 * section, selects the band and notifies the graph. Changes of a node arrive in
 * changeListenerCallback and are shown without being sent. A band that is off has gain 0 in its
 * node; only its button and knob remember more. applyModel sets how many mode buttons count, and
 * with it the value that means "User".
 */
#include "pages/CPeqTab.h"

#include "display/PageStyle.h"
#include "display/QuietValue.h"
#include "display/ResponseMath.h"
#include "model/Croot.h"
#include "model/EqRules.h"
#include "model/ModelCatalogue.h"
#include "pages/ValueBox.h"
#include "resources/Pictures.h"

namespace
{
using namespace PageStyle;
const juce::Colour valueBoxOutline{0x50ffffff};

constexpr int firstColumnX = 334;
constexpr int columnPitch = 100;

const char* const bandNames[] = {"Low", "High", "PEQ 1", "PEQ 2"};
const char* const slopeTexts[] = {"LS6", "LS12", "HS6", "HS12"};
const char* const modeTexts[] = {"None", "Live", "Speech", "Playback", "User"};
// Indexed like modeButtons: the last entry belongs to "User", alone in the right-hand column.
const juce::Rectangle<int> modeButtonBounds[] = {
    {16, 16, 80, 24}, {126, 16, 80, 24}, {126, 46, 80, 24}, {126, 76, 80, 24}, {236, 16, 80, 24}};

// Where the EQ-mode picture is drawn.
const juce::Rectangle<int> modePictureArea{124, 120, 84, 120};

// Starting point of "Reset All", per band.
constexpr int resetTypes[] = {peqTypeLs6, peqTypeHs6, peqTypePeq, peqTypePeq};
constexpr float resetFrequencies[] = {100.0f, 10000.0f, 500.0f, 2000.0f};
// A step number written with setValue, whereas the reset frequencies are in hertz and written with
// setFloat.
constexpr int resetQStep = 9;
// Double-clicking the Q knob returns it to Q 1.0.
constexpr int unityQStep = 50;

// Models whose EQ the network input can take over.
constexpr int firstModelWithoutRemoteEq = 6;

juce::Font labelFont(bool bold = false)
{
    return PageStyle::text(bold);
}

void styleLabel(juce::Label& label, const juce::String& name, const juce::String& labelTextValue,
                bool bold = false)
{
    label.setName(name);
    label.setText(labelTextValue, juce::dontSendNotification);
    PageStyle::styleLabel(label, labelFont(bold));
}

void styleTextBox(ValueBox& box)
{
    // "10000.0" does not fit the 48-pixel boxes in 15 points.
    box.setValueFont(labelFont(), true);
}

// Whole steps from 0 to the maximum, so the knob's position is a step number and not hertz or Q.
// It has no text box of its own because a separate ValueBox shows the real value.
void styleStepKnob(juce::Slider& knob, double maximum)
{
    knob.setSliderStyle(juce::Slider::Rotary);
    knob.setTextBoxStyle(juce::Slider::NoTextBox, true, 0, 0);
    knob.setRange(0.0, maximum, 1.0);
    styleKnobColours(knob, knobThumb, true);
    setKnobOpaque(knob);
}

// Starts 10 pixels left of the band's column: band 2 has its widgets from x = 534 and its frame
// from 524 to 610, clear of the next frame at 624.
juce::Rectangle<int> frameBounds(int band)
{
    return {324 + columnPitch * band, 2, 86, 254};
}

// Takes everything from the node, not from the widgets, so a band that is off is designed with the
// gain of 0 that its node holds.
void designSection(int index, const Cpeq& band)
{
    setPeqSection(index, band.type.getValue(), band.freq.getFloat(), band.gain.getFloat(),
                  band.qual.getFloat());
}
} // namespace

// The order matters: buildBand makes the widgets ready, attachBand then ties them to the nodes
// cached here, and the mode attachment must exist before setModeChoices fills it. The nodes are
// shown last, when all of this is in place.
CPeqTab::CPeqTab(Croot& tree, PageLink& speakerLink, ResponseView& responseView)
    : root(tree), link(speakerLink), graph(responseView)
{
    setName("PeqTab");
    // The tab fills itself with one flat colour, and so do its knobs (as it
    // paints nothing else where they stand): a knob that turns repaints
    // itself alone.
    setOpaque(true);

    for (int i = 0; i < bandCount; ++i)
    {
        bandNodes[(size_t) i] = root.peq.bands[(size_t) i];
        buildBand(i);
    }

    for (int i = 0; i < 4; ++i)
    {
        auto& slope = slopes[(size_t) i];
        slope.setName("FilterType");
        slope.setButtonText(slopeTexts[i]);
        slope.setColour(juce::ToggleButton::textColourId, labelText);
        // Radio groups work among siblings, and all these buttons are children of the tab. The low
        // shelf, the high shelf and the EQ modes therefore need different ids (1, 2 and 3), or
        // choosing in one would clear another.
        slope.setRadioGroupId(i < 2 ? 1 : 2);
        slope.setBounds(firstColumnX + (i < 2 ? 0 : columnPitch), i % 2 == 0 ? 190 : 206, 80, 20);
        addAndMakeVisible(slope);
    }

    struct Heading
    {
        const char* name;
        const char* text;
        juce::Rectangle<int> bounds;
    };
    const Heading headings[] = {{"filter gain", "Gain", {234, 92, 60, 20}},
                                {"filter frequency", "Frequency", {234, 160, 77, 20}},
                                {"filter type", "Type", {234, 190, 56, 20}},
                                {"filter quality", "Quality", {234, 224, 64, 20}}};
    for (size_t i = 0; i < rowHeadings.size(); ++i)
    {
        styleLabel(rowHeadings[i], headings[i].name, headings[i].text);
        rowHeadings[i].setJustificationType(juce::Justification::centredLeft);
        rowHeadings[i].setBounds(headings[i].bounds);
        addAndMakeVisible(rowHeadings[i]);
    }

    for (int k = 0; k < modeButtonCount; ++k)
    {
        auto& button = modeButtons[(size_t) k];
        button.setName("eq Button");
        styleButton(button, modeTexts[k]);
        button.setRadioGroupId(3);
        // A TextButton does not keep an on state by itself; without this a click would not light
        // the chosen mode.
        button.setClickingTogglesState(true);
        button.setBounds(modeButtonBounds[k]);
        addAndMakeVisible(button);
    }

    styleButton(resetButton, "Reset All", red, red);
    resetButton.setTooltip("reset");
    resetButton.setBounds(236, 58, 80, 24);
    resetButton.addListener(this);
    addAndMakeVisible(resetButton);

    PageStyle::styleLabel(lanecastLabel, labelFont(), juce::Justification::centred, lightBlue);
    lanecastLabel.setBounds(6, 56, 100, 32);
    // Added hidden; updateLanecastLabel decides when it shows.
    addChildComponent(lanecastLabel);

    highlightFrame.setText({});
    highlightFrame.setColour(juce::GroupComponent::outlineColourId, buttonOn);
    // The frame lies over a whole column and is added after the widgets, so it would otherwise
    // catch the clicks meant for them.
    highlightFrame.setInterceptsMouseClicks(false, false);
    addAndMakeVisible(highlightFrame);
    // Around the band the graph selects at first.
    highlightFrame.setBounds(frameBounds(selectedBand));

    for (int i = 0; i < bandCount; ++i)
        attachBand(i);
    // Pairs two neighbouring buttons with their type values: first = 2 takes slopes[2] for the 6
    // dB slope and slopes[3] for the 12 dB one.
    const auto slopeChoices = [this](int first, int slow, int steep)
    {
        return std::vector<RadioGroupAttachment::Choice>{{&slopes[(size_t) first], slow},
                                                         {&slopes[(size_t) first + 1], steep}};
    };
    lowSlopes = std::make_unique<RadioGroupAttachment>(slopeChoices(0, peqTypeLs6, peqTypeLs12), bandNode(0),
                                                       bandNode(0).type, link, root.edits);
    lowSlopes->onUserEdit = [this] { bandEdited(0); };
    highSlopes = std::make_unique<RadioGroupAttachment>(slopeChoices(2, peqTypeHs6, peqTypeHs12), bandNode(1),
                                                        bandNode(1).type, link, root.edits);
    highSlopes->onUserEdit = [this] { bandEdited(1); };
    // A value that names no button of the model shows no button on.
    modes = std::make_unique<RadioGroupAttachment>(std::vector<RadioGroupAttachment::Choice>{}, root.eqmode,
                                                   root.eqmode.mode, link, root.edits,
                                                   RadioGroupAttachment::Unmatched::clear);
    modes->onUserEdit = [this] { showMode(); };
    // No model has been applied yet, so the preset count is 0 and "User" is the only choice, with
    // value 0.
    setModeChoices();

    for (auto* band : bandNodes)
        band->addChangeListener(this);
    root.eqmode.addChangeListener(this);
    root.input.addChangeListener(this);

    setSize(720, 260);
    // The nodes' values until the speaker or a preset sends others.
    for (auto* band : bandNodes)
        showBand(*band);
    // The shown count starts at -1 and the preset count at 0, so this first call always gets past
    // the test for an unchanged mode.
    showMode();
}

// The nodes outlive the tab and would go on calling it if it stayed registered.
CPeqTab::~CPeqTab()
{
    for (auto* band : bandNodes)
        band->removeChangeListener(this);
    root.eqmode.removeChangeListener(this);
    root.input.removeChangeListener(this);
}

// Lays out one column from x = 334 + 100 * i, so "PEQ 2" (i = 3) starts at 634. Nothing is tied to
// a node here; attachBand does that afterwards.
void CPeqTab::buildBand(int i)
{
    auto& w = bands[(size_t) i];
    const int x = firstColumnX + columnPitch * i;

    styleLabel(w.name, "filter num", bandNames[i], true);
    w.name.setBounds(x - 4, 16, 68, 24);
    addAndMakeVisible(w.name);

    // Twice as large, fitted into the button: sharp on a scaled screen too.
    const juce::Image off = Pictures::large(Pictures::embedded("eq_OFF_png"));
    const juce::Image on = Pictures::large(Pictures::embedded("eq_ON_png"));
    // The button shows its "down" picture while it is on.
    w.enable.setImages(false, true, true, off, 1.0f, {}, off, 0.8f, {}, on, 1.0f, {});
    w.enable.setClickingTogglesState(true);
    // A gain of 0 in the node cannot tell a band that is off from one that is merely flat, so this
    // button alone holds that state. It starts on.
    w.enable.setToggleState(true, juce::dontSendNotification);
    const juce::String band = juce::String("Band ") + bandNames[i];
    w.enable.setTitle(band + " on");
    w.enable.setTooltip("Switches the band on or off (off, it is flat)");
    w.enable.setBounds(x + 46, 16, 24, 24);
    w.enable.addListener(this);
    addAndMakeVisible(w.enable);

    w.gain.setSliderStyle(juce::Slider::Rotary);
    w.gain.setRange(-15.0, 15.0, 0.1);
    w.gain.setTextBoxStyle(juce::Slider::TextBoxBelow, false, 80, 20);
    // Written at every step of a drag.
    setTextDecimals(w.gain, 1);
    w.gain.setDoubleClickReturnValue(true, 0.0);
    // Set by the tab at every step of a drag, never through its Value.
    QuietValue::quieten(w.gain.getValueObject());
    // Fully transparent black: the value arc starts at the middle of the range.
    styleKnobColours(w.gain, juce::Colour(palette::arcFromMiddle));
    setKnobOpaque(w.gain);
    w.gain.setColour(juce::Slider::textBoxTextColourId, labelText);
    w.gain.setColour(juce::Slider::textBoxBackgroundColourId, juce::Colours::transparentBlack);
    w.gain.setColour(juce::Slider::textBoxOutlineColourId, valueBoxOutline);
    w.gain.setBounds(x, 52, 48, 60);
    // The gain has no attachment: what is sent depends on the enable button as well, so the tab
    // listens to both widgets itself.
    w.gain.addListener(this);
    w.gain.setTitle(band + " gain");
    w.gain.setTooltip("Gain in dB (drag up or down, double-click for 0 dB)");
    addAndMakeVisible(w.gain);

    styleLabel(w.dB, "filter gain", "dB");
    w.dB.setBounds(x + 48, 93, 26, 18);
    addAndMakeVisible(w.dB);

    styleStepKnob(w.freqKnob, 600.0);
    w.freqKnob.setBounds(x + 4, 120, 40, 40);
    w.freqKnob.setTitle(band + " frequency");
    w.freqKnob.setTooltip("Frequency (drag up or down)");
    addAndMakeVisible(w.freqKnob);

    styleTextBox(w.freqBox);
    w.freqBox.setBounds(x, 160, 48, 20);
    w.freqBox.setTitle(band + " frequency in hertz");
    w.freqBox.setTooltip("Type a frequency in Hz and press Return (2k is 2000, 1k2 is 1200)");
    addAndMakeVisible(w.freqBox);

    styleLabel(w.hz, "filter freq", "Hz");
    w.hz.setBounds(x + 46, 162, 26, 18);
    addAndMakeVisible(w.hz);

    // The shelving bands have slope buttons instead of a Q.
    const bool hasQ = i >= 2;
    styleStepKnob(w.qKnob, 100.0);
    w.qKnob.setDoubleClickReturnValue(true, unityQStep);
    w.qKnob.setBounds(x + 4, 184, 40, 40);
    w.qKnob.setTitle(band + " Q");
    w.qKnob.setTooltip("Q: the width of the band, higher is narrower (double-click for 1.0)");
    // The shelving bands get the Q knob and box too, attached but hidden, so that all four columns
    // are built by the same code.
    addChildComponent(w.qKnob);
    w.qKnob.setVisible(hasQ);

    styleTextBox(w.qBox);
    w.qBox.setBounds(x, 224, 48, 20);
    w.qBox.setTitle(band + " Q value");
    w.qBox.setTooltip("Type a Q and press Return");
    addChildComponent(w.qBox);
    w.qBox.setVisible(hasQ);
}

// The knob and the box of a pair are attached to the same parameter, one working in steps and the
// other in text. The gain is left out on purpose, as it follows the enable button.
void CPeqTab::attachBand(int i)
{
    auto& w = bands[(size_t) i];
    auto& a = bandAttachments[(size_t) i];
    Cpeq& band = bandNode(i);
    const auto steps = SliderAttachment::Scale::steps;
    a.freqKnob = std::make_unique<SliderAttachment>(w.freqKnob, band, band.freq, link, root.edits, steps);
    a.qKnob = std::make_unique<SliderAttachment>(w.qKnob, band, band.qual, link, root.edits, steps);
    a.freqBox = std::make_unique<TextBoxAttachment>(w.freqBox, band, band.freq, link, root.edits);
    a.qBox = std::make_unique<TextBoxAttachment>(w.qBox, band, band.qual, link, root.edits);
    // The index is captured by value because the callbacks run long after this function has
    // returned.
    for (ParamAttachment* attachment : {(ParamAttachment*) a.freqKnob.get(), (ParamAttachment*) a.qKnob.get(),
                                        (ParamAttachment*) a.freqBox.get(), (ParamAttachment*) a.qBox.get()})
        attachment->onUserEdit = [this, i] { bandEdited(i); };
}

// Clamping means there is always a node to return: -1 gives band 0 and 7 gives band 3. editBand
// and selectBand ignore such an index instead.
Cpeq& CPeqTab::bandNode(int index)
{
    return *bandNodes[(size_t) juce::jlimit(0, bandCount - 1, index)];
}

// Knows only the two widgets per column that the tab listens to directly. The frequency and Q
// controls give -1, as their attachments handle them.
int CPeqTab::bandOf(const juce::Component* widget) const
{
    for (int i = 0; i < bandCount; ++i)
    {
        const auto& w = bands[(size_t) i];
        if (widget == &w.enable || widget == &w.gain)
            return i;
    }
    return -1;
}

// Takes the captions for the model and shows one preset button for each. With three captions,
// buttons 0 to 2 show, button 3 is hidden, and "User" stays the fifth button but now stands for
// the value 3.
void CPeqTab::applyModel(int newModelIndex)
{
    modelIndex = newModelIndex;
    modelIsSubwoofer = subwooferFlag;
    const juce::StringArray texts = eqModeButtonTexts(modelIndex, modelIsSubwoofer);
    presetModeCount = texts.size();

    modeButtons[0].setButtonText("None");
    // Relies on the list holding at most four captions, the slots before "User".
    for (int k = 0; k < texts.size(); ++k)
        modeButtons[(size_t) k].setButtonText(texts[k]);
    modeButtons[modeButtonCount - 1].setButtonText("User");
    for (int k = 0; k < modeButtonCount - 1; ++k)
        modeButtons[(size_t) k].setVisible(k < presetModeCount);

    // The same "eqmode" value may mean another button on this model.
    setModeChoices();
    showMode();
    // The label depends on the model index as well as on the input node.
    updateLanecastLabel();
    repaint();
}

void CPeqTab::changeListenerCallback(juce::ChangeBroadcaster* source)
{
    if (source == &root.eqmode)
    {
        showMode();
        return;
    }
    if (source == &root.input)
    {
        updateLanecastLabel();
        return;
    }
    for (auto* band : bandNodes)
        if (source == band)
            showBand(*band);
}

// Offers only the buttons in use, each with its index as the value, and gives "User" the first
// value after the presets. The second bound in the loop keeps the last button free for "User".
void CPeqTab::setModeChoices()
{
    std::vector<RadioGroupAttachment::Choice> choices;
    for (int k = 0; k < presetModeCount && k < modeButtonCount - 1; ++k)
        choices.push_back({&modeButtons[(size_t) k], k});
    choices.push_back({&modeButtons[modeButtonCount - 1], presetModeCount});
    modes->setChoices(std::move(choices));
}

void CPeqTab::showBand(Cpeq& band)
{
    // The id gives the index, but the node must also be the very one this tab holds; another band
    // with the same id is ignored.
    const int i = FilterBand::indexOf(band.id);
    if (i < 0 || i >= bandCount || bandNodes[(size_t) i] != &band)
        return;
    // Frequency, Q and slope follow through their attachments.
    if (!bands[(size_t) i].enable.getToggleState() && band.gain.getFloat() != 0.0f)
        bands[(size_t) i].enable.setToggleState(true, juce::dontSendNotification);
    // Comes after the button is switched on, since showGain skips a band that is off. With the
    // band off and its knob at 6, an arriving gain of 3 switches it on and moves the knob to 3,
    // while an arriving 0 leaves it off with the knob still at 6.
    showGain(i);
    designSection(i, band);
    graph.responseChanged();
}

// The knob is set without a notification, which would otherwise come back through
// sliderValueChanged as a user edit.
void CPeqTab::showGain(int i)
{
    auto& w = bands[(size_t) i];
    // While the band is off its knob keeps the gain it will be switched on with.
    if (w.enable.getToggleState())
        w.gain.setValue(bandNodes[(size_t) i]->gain.getFloat(), juce::dontSendNotification);
}

void CPeqTab::editBand(int index, const std::function<void(Cpeq&)>& change)
{
    if (index < 0 || index >= bandCount)
        return;
    Cpeq& band = *bandNodes[(size_t) index];
    // A false result means the edit changed nothing, so there is nothing to design or redraw and
    // only the selection moves.
    if (sendUserEdit(band, link, root.edits, [&] { change(band); }))
    {
        // An edit from outside the tab, such as a graph handle, has not moved the knob yet.
        showGain(index);
        bandEdited(index);
    }
    else
        selectBand(index);
}

void CPeqTab::bandEdited(int index)
{
    // The section is designed before the graph is notified, so that the redraw uses the new
    // response.
    designSection(index, *bandNodes[(size_t) index]);
    selectBand(index);
    graph.responseChanged();
}

void CPeqTab::selectBand(int index)
{
    if (index < 0 || index >= bandCount)
        return;
    selectedBand = index;
    highlightFrame.setBounds(frameBounds(index));
    // The page passes this on to the graph, which marks the band's handle.
    graph.bandSelected(index);
}

void CPeqTab::resetAllBands()
{
    for (int i = 0; i < bandCount; ++i)
    {
        Cpeq& band = *bandNodes[(size_t) i];
        // Without this a band that was off would stay off, because the gain of 0 written below
        // does not switch it on, and its knob would keep the old gain.
        bands[(size_t) i].enable.setToggleState(true, juce::dontSendNotification);
        // One edit per band, so that it can be taken back as one.
        sendUserEdit(band, link, root.edits,
                     [&]
                     {
                         band.type.setValue(resetTypes[i]);
                         band.freq.setFloat(resetFrequencies[i]);
                         band.gain.setFloat(0.0f);
                         band.qual.setValue(resetQStep);
                     });
        // Runs whether or not the edit changed the node. A band that was off may already hold all
        // the reset values while its knob still stands at 6; only this call brings the knob to 0.
        showBand(band);
    }
    graph.responseChanged();
}

void CPeqTab::askResetAll()
{
    // The question is asynchronous, so the tab may be gone by the time it is answered; the safe
    // pointer is then null.
    juce::Component::SafePointer<CPeqTab> self(this);
    juce::AlertWindow::showAsync(juce::MessageBoxOptions()
                                     .withIconType(juce::MessageBoxIconType::QuestionIcon)
                                     .withTitle("Reset USER EQ...")
                                     .withMessage("Do you want to reset all user filters?")
                                     .withButton("Yes")
                                     .withButton("Cancel")
                                     .withAssociatedComponent(getTopLevelComponent()),
                                 // "Yes" answers 1; "Cancel" and Escape answer 0.
                                 [self](int result)
                                 {
                                     if (result == 1 && self != nullptr)
                                         self->resetAllBands();
                                 });
}

void CPeqTab::buttonClicked(juce::Button* button)
{
    if (button == &resetButton)
    {
        askResetAll();
        return;
    }

    const int i = bandOf(button);
    if (i < 0)
        return;
    // The button has already toggled when this is called, so its state is the new one. With the
    // knob at 4.5, switching off writes 0 and leaves the knob alone, and switching on again writes
    // 4.5.
    auto& w = bands[(size_t) i];
    // While off the band is sent flat, and the knob remembers its gain.
    const float gain = w.enable.getToggleState() ? (float) w.gain.getValue() : 0.0f;
    editBand(i, [gain](Cpeq& band) { band.gain.setFloat(gain); });
    // Sent or not, the band is the one the user touched.
    selectBand(i);
}

void CPeqTab::sliderValueChanged(juce::Slider* slider)
{
    const int i = bandOf(slider);
    if (i < 0 || slider != &bands[(size_t) i].gain)
        return;
    // Turning the knob of a band that is off writes the 0 its node already holds, so nothing
    // changes but the selection; the new position counts once the band is switched on.
    auto& w = bands[(size_t) i];
    // The band that is off stays flat; its knob remembers the gain.
    const float gain = w.enable.getToggleState() ? (float) w.gain.getValue() : 0.0f;
    editBand(i, [gain](Cpeq& band) { band.gain.setFloat(gain); });
}

void CPeqTab::showMode()
{
    const int v = root.eqmode.mode.getValue();
    // The speaker's answer to a mode just chosen changes nothing on screen.
    if (v == shownMode && presetModeCount == shownModeCount)
        return;
    shownMode = v;
    // The count is remembered with the value because the same value can name different buttons: 3
    // is "User" with three presets but the last preset with four.
    shownModeCount = presetModeCount;
    // The buttons follow through their attachment.
    updateModePicture();
    // The page colours the EQ curve by whether the mode is "User", so a mode change has to reach
    // it.
    graph.responseChanged();
}

// No picture name gives a null image, which clears the area. Images compare by their shared pixel
// data, so an equal one needs no repaint.
void CPeqTab::updateModePicture()
{
    const char* name = eqModePicture(modelIndex, modelIsSubwoofer, root.eqmode.mode.getValue());
    const juce::Image picture = name != nullptr ? Pictures::embedded(name) : juce::Image();
    if (picture == modePicture)
        return;
    modePicture = picture;
    repaint(modePictureArea);
}

// Needs a source and a remote value other than 0 and a model index below 6: model 5 can show the
// label, model 6 cannot.
void CPeqTab::updateLanecastLabel()
{
    lanecastLabel.setVisible(root.input.source.getValue() != 0 && root.input.remote.getValue() != 0 &&
                             modelIndex < firstModelWithoutRemoteEq);
}

void CPeqTab::paint(juce::Graphics& g)
{
    g.fillAll(background);
    // Two 2-pixel separators between the mode-button columns.
    g.setColour(panel);
    // The separators stand in the gaps between the button columns, which span x = 16 to 96, 126 to
    // 206 and 236 to 316.
    for (int x : {110, 111, 220, 221})
        g.fillRect(x, 0, 1, getHeight());
    // A new picture repaints only modePictureArea, so pictures have to fit its 84 by 120 pixels.
    Pictures::drawAt(g, modePicture, modePictureArea.getX(), modePictureArea.getY());
}
