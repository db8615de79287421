/*
 * Shows and edits the speaker's input, trim, delay, limiter, position and voicing settings.
 * Controls bound to a single parameter use attachments, while the delay controls, the combo boxes
 * and the analog gain knob have handlers here. Edits made in the delay and combo box handlers go
 * through sendUserEdit(); changes in the tree arrive at changeListenerCallback(), which sets
 * controls without notification so that they do not count as new edits. applyModel() rearranges
 * the page for a model, and updatePictures() only marks new pictures, which paint() loads when it
 * needs them.
 */
#include "pages/CConfigPage.h"

#include "display/MeterLevel.h"
#include "display/PageStyle.h"
#include "model/Croot.h"
#include "model/ModelCatalogue.h"
#include "model/NumberText.h"
#include "resources/Pictures.h"

#include <cmath>

namespace
{
using namespace PageStyle;
// The look and feel starts the limiter's arc at the end of its range for this thumb colour.
const juce::Colour arcFromTheEnd{palette::arcFromEnd};
// The first byte is alpha: 0x00 makes the background fully transparent, and 0x60 below makes the
// outline about 38 percent opaque.
const juce::Colour valueBoxBackground{0x00fffff1};
const juce::Colour valueBoxOutline{0x60a8a8a8};

constexpr int throwButtonCount = 2;
const char* const throwTexts[throwButtonCount] = {"Short", "Long"};
const char* const initialPositionTexts[ConfigRules::positionButtons] = {"Stand", "Wall", "Ceiling", "Corner"};
const char* const delayBoxNames[3] = {"delay A msec", "delay A meter", "delay A feet"};
const char* const unitTexts[3] = {"ms", "m", "ft"};
// The two group numbers must differ: buttons of one radio group under the same parent switch each
// other off, so a shared number would let a voicing click clear the position.
constexpr int positionRadioGroup = 3;
constexpr int voicingRadioGroup = 4;
constexpr int metersPerBank = 8;

juce::Font bold15()
{
    return text(true);
}

void styleComboBox(juce::ComboBox& box)
{
    box.setColour(juce::ComboBox::buttonColourId, buttonOn);
    box.setColour(juce::ComboBox::outlineColourId, labelText);
    box.setColour(juce::ComboBox::textColourId, buttonText);
    box.setColour(juce::ComboBox::backgroundColourId, panel);
    box.setColour(juce::ComboBox::arrowColourId, orange);
    box.setJustificationType(juce::Justification::centredLeft);
    box.setTextWhenNoChoicesAvailable("(no choices)");
    box.setTextWhenNothingSelected({});
}

// Without a value box the knob shows no number of its own; the delay knob uses this, as its three
// boxes show the value instead. The range and interval should match the parameter's steps, or the
// knob could rest between two stored values.
void styleKnob(juce::Slider& knob, double low, double high, double interval, bool valueBox,
               juce::Colour thumb = knobThumb)
{
    knob.setSliderStyle(juce::Slider::Rotary);
    knob.setRange(low, high, interval);
    if (valueBox)
        knob.setTextBoxStyle(juce::Slider::TextBoxBelow, false, 55, 20);
    else
        knob.setTextBoxStyle(juce::Slider::NoTextBox, true, 0, 0);
    styleKnobColours(knob, thumb);
    knob.setColour(juce::Slider::textBoxTextColourId, labelText);
    knob.setColour(juce::Slider::textBoxBackgroundColourId, valueBoxBackground);
    knob.setColour(juce::Slider::textBoxOutlineColourId, valueBoxOutline);
}

// The click flips the button's state before its listeners run, which is what ButtonAttachment
// reads.
void styleToggling(juce::TextButton& button, const juce::String& name)
{
    button.setName(name);
    styleButton(button, name);
    button.setClickingTogglesState(true);
}

void styleDelayBox(ValueBox& box, const char* name)
{
    box.setName(name);
    box.setValueFont(text());
}

// Fixed at three decimals, so a delay of 0.02 ms reads "0.020".
juce::String threeDecimals(float value)
{
    char text[32];
    formatText(text, sizeof text, "%.3f", (double) value);
    return text;
}

} // namespace

// The order of the steps matters. The meters must exist before setSize(), which calls resized(),
// and the attachments before showModelLayout(), which hands the position attachment its buttons.
// The tree's nodes are listened to only once the page is built.
CConfigPage::CConfigPage(Croot& tree, PageLink& speakerLink)
    : root(tree), link(speakerLink), delayNode(tree.delay), limiterNode(tree.limiter)
{
    // An opaque component must paint its whole area; the fillAll() in paint() does so.
    setOpaque(true);

    styleLabel(channelHeading, bold15(), juce::Justification::centred);
    addAndMakeVisible(channelHeading);
    styleComboBox(channelBox);
    // Item ids start at 1 because a combo box uses id 0 for "nothing selected". The handlers work
    // with item indices instead, which start at 0.
    for (int channel = 1; channel <= ConfigRules::channels; ++channel)
        channelBox.addItem("Lanecast Ch" + juce::String(channel).paddedLeft('0', 2), channel);
    channelBox.addListener(this);
    channelBox.setTitle("Lanecast channel");
    channelBox.setTooltip("The channel of the Lanecast network input the speaker plays");
    addAndMakeVisible(channelBox);

    styleLabel(inputHeading, bold15());
    addAndMakeVisible(inputHeading);
    styleComboBox(sourceBox);
    sourceBox.addItem("Analog", 1);
    sourceBox.addItem("Lanecast", 2);
    sourceBox.addItem("Automatic", 3);
    sourceBox.addListener(this);
    sourceBox.setTitle("Input source");
    sourceBox.setTooltip("Analog, the Lanecast network, or whichever carries a signal");
    addAndMakeVisible(sourceBox);

    styleLabel(trimLabel, text(), juce::Justification::centred);
    addAndMakeVisible(trimLabel);
    // The same grid as the gain parameter: 40 dB in 80 steps of 0.5 dB.
    styleKnob(trimKnob, -30.0, 10.0, 0.5, true);
    trimKnob.setTitle("Input trim");
    trimKnob.setTooltip("Input trim in dB (drag up or down, double-click for 0 dB)");
    addAndMakeVisible(trimKnob);

    styleLabel(analogGainLabel, text());
    // Added hidden: showModelLayout() shows the analog gain controls on models that have them.
    addChildComponent(analogGainLabel);
    styleKnob(analogGainKnob, -60.0, 0.0, 0.5, true);
    analogGainKnob.setTitle("Analog gain");
    analogGainKnob.setTooltip("The analog input's gain in dB, as the speaker's rear knob sets it");
    // This knob has a listener but no attachment, since its value is no parameter of the tree;
    // sliderValueChanged() sends it straight through the link.
    analogGainKnob.addListener(this);
    addChildComponent(analogGainKnob);
    styleLabel(dbLabel, bold15());
    addChildComponent(dbLabel);

    styleLabel(remoteLabel, text(), juce::Justification::centred);
    addAndMakeVisible(remoteLabel);
    styleLabel(viaLabel, text(), juce::Justification::centred);
    addAndMakeVisible(viaLabel);
    styleToggling(enableButton, "Enable");
    enableButton.setTooltip("Lets the Lanecast network control the speaker remotely");
    addAndMakeVisible(enableButton);

    styleLabel(delayHeading, bold15());
    addAndMakeVisible(delayHeading);
    styleLabel(timeLabel, text());
    addAndMakeVisible(timeLabel);
    // 0.02 ms is the step of the delay parameter, 300 ms in 15000 steps.
    styleKnob(delayKnob, 0.0, 300.0, 0.02, false);
    delayKnob.setTitle("Delay time");
    delayKnob.setTooltip("Delay in milliseconds; the boxes beside it show it in ms, metres and feet");
    delayKnob.addListener(this);
    addAndMakeVisible(delayKnob);
    for (int unit = 0; unit < 3; ++unit)
    {
        styleDelayBox(delayBoxes[unit], delayBoxNames[unit]);
        static const char* const unitNames[] = {"milliseconds", "metres", "feet"};
        delayBoxes[unit].setTitle(juce::String("Delay in ") + unitNames[unit]);
        delayBoxes[unit].setTooltip(juce::String("Type the delay in ") + unitNames[unit] +
                                    " and press Return; the other boxes follow");
        addAndMakeVisible(delayBoxes[unit]);
        unitLabels[unit].setName(unitTexts[unit]);
        unitLabels[unit].setText(unitTexts[unit], juce::dontSendNotification);
        styleLabel(unitLabels[unit], bold15());
        addAndMakeVisible(unitLabels[unit]);
    }

    styleLabel(limiterHeading, bold15());
    addAndMakeVisible(limiterHeading);
    styleLabel(thresholdLabel, text(), juce::Justification::centred);
    addAndMakeVisible(thresholdLabel);
    styleKnob(limiterKnob, -30.0, 0.0, 0.5, true, arcFromTheEnd);
    limiterKnob.setTitle("Limiter threshold");
    limiterKnob.setTooltip("The level in dBfs above which the limiter holds the output");
    addAndMakeVisible(limiterKnob);
    styleLabel(dbfsLabel, bold15());
    addAndMakeVisible(dbfsLabel);

    styleLabel(positionHeading, bold15());
    addAndMakeVisible(positionHeading);
    for (int i = 0; i < ConfigRules::positionButtons; ++i)
    {
        styleToggling(positionButtons[i], initialPositionTexts[i]);
        positionButtons[i].setRadioGroupId(positionRadioGroup);
        addAndMakeVisible(positionButtons[i]);
    }
    for (int i = 0; i < throwButtonCount; ++i)
    {
        styleToggling(throwButtons[i], throwTexts[i]);
        // In the same group as the position buttons, so that choosing a throw clears a position
        // and the other way round.
        throwButtons[i].setRadioGroupId(positionRadioGroup);
        addChildComponent(throwButtons[i]);
    }
    positionButtons[0].setToggleState(true, juce::dontSendNotification);

    styleLabel(voicingHeading, bold15());
    addAndMakeVisible(voicingHeading);
    for (int i = 0; i < ConfigRules::voicingButtons; ++i)
    {
        // A null label means the model has no such voicing; the button is created all the same, so
        // that another model can show it later.
        const char* label = ConfigRules::voicingLabel(0, i);
        styleToggling(voicingButtons[i], label != nullptr ? label : "");
        voicingButtons[i].setRadioGroupId(voicingRadioGroup);
        addChildComponent(voicingButtons[i]);
    }
    voicingButtons[0].setToggleState(true, juce::dontSendNotification);

    styleLabel(controlledBy, font(14.0f), juce::Justification::centredLeft, lightBlue);
    addChildComponent(controlledBy);

    for (int i = 0; i < ConfigRules::channels; ++i)
    {
        // The array position is the zero-based channel, on which updateChannelMeters(),
        // showSourceDependents() and resized() rely.
        auto* meter = channelMeters.add(new led_meter("q24 meter"));
        meter->setRange(7, -60.0f, 0.0f);
        addChildComponent(meter);
        auto* number = channelNumbers.add(new juce::Label(juce::String(i + 1), juce::String(i + 1)));
        styleLabel(*number, bold15(), juce::Justification::centred);
        addChildComponent(number);
    }
    activeFrame.setText({});
    activeFrame.setColour(juce::GroupComponent::outlineColourId, buttonText);
    // The frame is added after the meters and lies over them, so it lets mouse clicks pass.
    activeFrame.setInterceptsMouseClicks(false, false);
    addChildComponent(activeFrame);

    // Before showModelLayout(), which calls setChoices() on the position attachment made here.
    attachControls();
    showModelLayout(modelIndex);
    setSize(720, 470);

    // Delivered once the message loop runs: the handler then sets /lanecast
    // from both boxes and sends it (dropped while offline).
    channelBox.setSelectedItemIndex(0, juce::sendNotificationAsync);
    sourceBox.setSelectedItemIndex(0, juce::sendNotificationAsync);

    for (Cnode* node : listenedNodes())
        node->addChangeListener(this);
    for (int unit = 0; unit < 3; ++unit)
    {
        // The unit is captured by value, since the loop variable is gone when Return is pressed.
        delayBoxes[unit].onReturn = [this, unit](const juce::String& typed) { delayTyped(unit, typed); };
        // Left: the boxes show the stored delay.
        delayBoxes[unit].onEditorHide = [this] { showDelay(delayNode.del.getFloat()); };
    }

    // Sets what depends on the source and the remote flag, then records the wanted pictures, so
    // the first paint finds both ready.
    showSourceDependents();
    updatePictures();
}

CConfigPage::~CConfigPage()
{
    // The nodes belong to the tree, not to the page, so a page that left without this would still
    // be called on a change.
    for (Cnode* node : listenedNodes())
        node->removeChangeListener(this);
}

// Binds the trim, limiter, enable, position and voicing controls to their parameters. The extra
// onUserEdit handlers redo what the page derives from a value, beyond the control itself.
void CConfigPage::attachControls()
{
    auto& edits = root.edits;
    trimAttachment = std::make_unique<SliderAttachment>(trimKnob, root.input, root.input.gain, link, edits);
    limiterAttachment =
        std::make_unique<SliderAttachment>(limiterKnob, limiterNode, limiterNode.thres, link, edits);
    enableAttachment =
        std::make_unique<ButtonAttachment>(enableButton, root.input, root.input.remote, link, edits);
    // The remote flag helps decide whether the "controlled by" label shows, so a click on the
    // button has to refresh it.
    enableAttachment->onUserEdit = [this]
    {
        showSourceDependents();
        repaint();
    };

    // The throw buttons stand in for the position buttons on a throw model (applyModel).
    positionAttachment = std::make_unique<RadioGroupAttachment>(
        std::vector<RadioGroupAttachment::Choice>{}, root.position, root.position.spkpos, link, edits);
    std::vector<RadioGroupAttachment::Choice> voicings;
    // A button's index is the voicing value it stands for, whatever label the model gives it.
    for (int i = 0; i < ConfigRules::voicingButtons; ++i)
        voicings.push_back({&voicingButtons[i], i});
    voicingAttachment = std::make_unique<RadioGroupAttachment>(std::move(voicings), root.model,
                                                               root.model.model, link, edits);
    // Both values are inputs to ConfigRules::pictures(), so one handler serves both groups.
    for (auto* attachment : {positionAttachment.get(), voicingAttachment.get()})
        attachment->onUserEdit = [this]
        {
            updatePictures();
            repaint();
        };
}

std::array<Cnode*, 6> CConfigPage::listenedNodes() const
{
    // The constructor and the destructor both use this list, so that the same nodes are added and
    // removed. A node added here also needs a branch in changeListenerCallback(), unless it shares
    // the input node's kind.
    return {&root.input, &delayNode, &limiterNode, &root.position, &root.model, &root.lanecast};
}

//==============================================================================
void CConfigPage::applyModel(int newModelIndex)
{
    // The separator beside the voicing buttons follows the model even where the pictures do not.
    const bool modelChanged = newModelIndex != modelIndex;
    // Overwritten only after the comparison above, which needs the old index.
    modelIndex = newModelIndex;
    // First: the tabs that adapt after this page read the flag.
    subwooferFlag = ConfigRules::positionLayout(newModelIndex).subwoofer;
    showModelLayout(newModelIndex);
    showSourceDependents();
    // updatePictures() stands first on purpose: after `modelChanged ||` it would be skipped on a
    // new model, and the old pictures would stay.
    if (updatePictures() || modelChanged)
        repaint();
}

// Sets texts, visibility and button values for a model without storing the index. It also moves
// the active-channel frame, which is why a change of source runs through applyModel() even when
// the model stays the same.
void CConfigPage::showModelLayout(int model)
{
    const auto layout = ConfigRules::positionLayout(model);
    positionHeading.setText(layout.heading, juce::dontSendNotification);
    for (int i = 0; i < ConfigRules::positionButtons; ++i)
    {
        // Visibility and text are separate: a null text leaves the button with the text it last
        // had.
        positionButtons[i].setVisible(layout.visible[(size_t) i]);
        if (layout.texts[(size_t) i] != nullptr)
            positionButtons[i].setButtonText(layout.texts[(size_t) i]);
    }
    for (auto& button : throwButtons)
        button.setVisible(layout.throwButtons);
    // Positions 4 and 5 are the group's fifth and sixth buttons, "Short" and
    // "Long"; on a throw model they stand for 0 and 1 as well.
    std::vector<RadioGroupAttachment::Choice> positions;
    // On a throw model the list becomes "Short" for 0 and 4, "Long" for 1 and 5. On other models
    // the position buttons take the values from 0 up, and the throw buttons keep 4 and 5 although
    // they are hidden.
    if (layout.throwButtons)
        for (int i = 0; i < throwButtonCount; ++i)
            positions.push_back({&throwButtons[i], i});
    else
        for (int i = 0; i < ConfigRules::positionButtons; ++i)
            positions.push_back({&positionButtons[i], i});
    for (int i = 0; i < throwButtonCount; ++i)
        positions.push_back({&throwButtons[i], ConfigRules::positionButtons + i});
    // Shows this model's buttons from the position value.
    positionAttachment->setChoices(std::move(positions));

    const bool voicingSection = ConfigRules::hasVoicingSection(model);
    // This flag governs the heading here and the remote controls at the end of the method; the
    // voicing buttons follow their own labels.
    voicingHeading.setVisible(voicingSection);
    for (int i = 0; i < ConfigRules::voicingButtons; ++i)
    {
        const char* label = ConfigRules::voicingLabel(model, i);
        // setButtonText repaints only when the text differs.
        if (label != nullptr)
            voicingButtons[i].setButtonText(label);
        // Set for buttons without a label too, so that those a former model showed disappear.
        voicingButtons[i].setVisible(label != nullptr);
    }

    // A source that is no channel leaves the frame where it is.
    if (const auto frame = ConfigRules::activeChannelFrame(root.input.source.getValue()); !frame.isEmpty())
        activeFrame.setBounds(frame.x, frame.y, frame.width, frame.height);

    const bool analogGain = ConfigRules::hasAnalogGain(model);
    analogGainLabel.setVisible(analogGain);
    analogGainKnob.setVisible(analogGain);
    dbLabel.setVisible(analogGain);
    remoteLabel.setVisible(voicingSection);
    viaLabel.setVisible(voicingSection);
    enableButton.setVisible(voicingSection);
}

// Needs calling after a change of the source, the remote flag or the model, as the visibility set
// here is derived from these three. The number labels follow the same condition as the meters they
// belong to.
void CConfigPage::showSourceDependents()
{
    const int source = root.input.source.getValue();
    const bool meters = ConfigRules::showsChannelMeters(source);
    activeFrame.setVisible(meters);
    for (int i = 0; i < ConfigRules::channels; ++i)
    {
        channelMeters[i]->setVisible(meters);
        channelNumbers[i]->setVisible(meters);
    }
    controlledBy.setVisible(ConfigRules::showsControlledBy(root.input.remote.getValue(), source, modelIndex));
}

// Compares the wanted set of pictures with the one last recorded and returns whether they differ,
// leaving the repaint to the caller. An unchanged set keeps the images already loaded.
bool CConfigPage::updatePictures()
{
    const auto wanted = ConfigRules::pictures(modelIndex, subwooferFlag, root.position.spkpos.getValue(),
                                              root.model.model.getValue());
    if (wanted == shownPictures)
        return false;
    shownPictures = wanted;
    // Decoded when painted: a page that is not showing decodes nothing.
    picturesLoaded = false;
    return true;
}

void CConfigPage::loadPictures()
{
    picturesLoaded = true;
    // Pairs the embedded image of a placement's name with its place on the page; drawPicture()
    // later passes over an image that is not valid.
    const auto load = [](const ConfigRules::Placement& placement) -> PlacedImage {
        return {Pictures::embedded(placement.name.toRawUTF8()), {placement.at.x, placement.at.y}};
    };
    room = load(shownPictures.room);
    position = load(shownPictures.position);
    throwPicture = load(shownPictures.throwPicture);
    spotlight = load(shownPictures.spotlight);
    speaker = load(shownPictures.speaker);
}

//==============================================================================
void CConfigPage::updateChannelMeters(int bank, const float* levels)
{
    // Only banks the speaker has select meters.
    if (levels == nullptr || bank < 0 || bank >= ConfigRules::channels / metersPerBank)
        return;
    // The bank selects a run of eight meters: level 3 of bank 1 goes to the meter at index 11.
    // `levels` must hold eight values.
    for (int i = 0; i < metersPerBank; ++i)
        channelMeters[bank * metersPerBank + i]->setLevel((float) meterLevelDb(levels[i]));
}

void CConfigPage::clearChannelMeters()
{
    // Level 0 goes through the same conversion as a measured one, so a cleared meter looks like a
    // silent channel.
    for (auto* meter : channelMeters)
        meter->setLevel((float) meterLevelDb(0.0f));
}

void CConfigPage::showAnalogGain(float gainDb)
{
    // NaN has no place on the knob; anything else is clamped by its range.
    if (std::isnan(gainDb))
        return;
    // A gain of +3 dB shows as 0. Without notification, since sliderValueChanged() would otherwise
    // send the speaker's own gain back to it.
    analogGainKnob.setValue(juce::jlimit(-60.0, 0.0, (double) gainDb), juce::dontSendNotification);
}

void CConfigPage::showDelay(float ms)
{
    // Showing also stores: the knob's edit in sliderValueChanged() calls nothing but this method,
    // so removing this line would leave the knob without effect on the parameter.
    delayNode.del.setFloat(ms);
    // From the value given, not from the quantised parameter.
    for (int unit = 0; unit < 3; ++unit)
        delayBoxes[unit].setValue(threeDecimals(ms * delayUnitFactors[unit]), ValueBox::Typing::replaced);
}

//==============================================================================
void CConfigPage::changeListenerCallback(juce::ChangeBroadcaster* source)
{
    // The callback receives a bare broadcaster; the cast yields null for one that is no node, and
    // the pointer is then compared with the page's own nodes.
    const auto* node = dynamic_cast<Cnode*>(source);
    if (node == nullptr)
        return;
    if (node == &delayNode)
    {
        const float v = delayNode.del.getFloat();
        // Set without notification, otherwise the knob would report the tree's change as a user
        // edit.
        delayKnob.setValue(v, juce::dontSendNotification);
        showDelay(v);
    }
    else if (node == &limiterNode)
    {
        limiterKnob.setValue(limiterNode.thres.getFloat(), juce::dontSendNotification);
    }
    else if (node->kind == root.input.kind)
    {
        // Input, position, model and lanecast share one kind, so the id tells them apart. The
        // steps after this call run for all four, since source, position and voicing each affect
        // what is shown or painted.
        settingChanged(node->id);
        showSourceDependents();
        updatePictures();
        repaint();
    }
}

void CConfigPage::settingChanged(int id)
{
    // Position and model, ids 1 and 4, reach the default branch: the caller already renews the
    // pictures that depend on them.
    switch (id)
    {
    case 0:                     // input; its knob and button follow through their attachments
        applyModel(modelIndex); // moves the active-channel frame
        break;
    case 2: // lanecast; an index without an item clears the selection
        sourceBox.setSelectedItemIndex(root.lanecast.input.getValue(), juce::dontSendNotification);
        // Channels count from 1 and items from 0, so channel 16 selects index 15.
        channelBox.setSelectedItemIndex(root.lanecast.channel.getValue() - 1, juce::dontSendNotification);
        break;
    default:
        break;
    }
}

void CConfigPage::sliderValueChanged(juce::Slider* slider)
{
    // The knob writes the boxes from its own value, which the parameter then quantises.
    if (slider == &delayKnob)
        sendUserEdit(delayNode, link, root.edits, [this] { showDelay((float) delayKnob.getValue()); });
    else if (slider == &analogGainKnob)
    {
        // No parameter is involved, so this bypasses sendUserEdit().
        link.sendGain((float) analogGainKnob.getValue());
    }
}

void CConfigPage::comboBoxChanged(juce::ComboBox* box)
{
    // Nothing selected (-1) clamps to "Analog" and channel 1.
    if (box != &sourceBox && box != &channelBox)
        return;
    const int source = sourceBox.getSelectedItemIndex(), channel = channelBox.getSelectedItemIndex() + 1;
    // Only the box that changed writes its parameter. An empty selection in the other box
    // therefore cannot replace a stored value with a clamped one.
    const bool changed = sendUserEdit(root.lanecast, link, root.edits,
                                      [&]
                                      {
                                          if (box == &sourceBox)
                                              root.lanecast.input.setValue(source);
                                          else
                                              root.lanecast.channel.setValue(channel);
                                      });
    // Without a change the layout still fits, so the rest is skipped.
    if (!changed)
        return;
    applyModel(modelIndex);
    repaint();
}

void CConfigPage::delayTyped(int unit, const juce::String& typed)
{
    double number = 0.0; // a text that does not begin with a number is 0
    parseNumber(typed.toRawUTF8(), number);
    // The inverse of showDelay(): that method multiplies milliseconds by the unit's factor, so a
    // typed number is divided by it. The factors must not be 0.
    sendUserEdit(delayNode, link, root.edits,
                 [&] { delayNode.del.setFloat((float) (number / delayUnitFactors[unit])); });
    // Asynchronous: the knob's own edit runs later, and only if its value moved.
    delayKnob.setValue(delayNode.del.getFloat(), juce::sendNotificationAsync);
}

//==============================================================================
void CConfigPage::drawPicture(juce::Graphics& g, const PlacedImage& picture) const
{
    // An image's bounds start at 0, 0; adding the place moves them to where it is drawn. Invalid
    // images and those outside the redrawn area are skipped.
    if (picture.image.isValid() && g.clipRegionIntersects(picture.image.getBounds() + picture.at))
        Pictures::drawAt(g, picture.image, picture.at.x, picture.at.y);
}

// Paints from back to front: background, meter panel, separators, meter slots, pictures. The child
// components are drawn afterwards, on top.
void CConfigPage::paint(juce::Graphics& g)
{
    const int width = getWidth(), height = getHeight();
    g.fillAll(background);
    g.setColour(panel);

    const int source = root.input.source.getValue();
    const bool meters = ConfigRules::showsChannelMeters(source);
    // The channel meters repaint many times a second: each shape is drawn only
    // where something is being redrawn.
    const juce::Rectangle<int> meterPanel{18, 10, 400, 70};
    if (meters && g.clipRegionIntersects(meterPanel))
        g.fillRoundedRectangle(meterPanel.toFloat(), 10.0f);

    // The separators are pairs of one-pixel lines: one pair across at y 180, two pairs below it,
    // and one pair over the full height at x 432.
    g.fillRect(0, 180, width, 1);
    g.fillRect(0, 181, width, 1);
    for (int x : {144, 145, 288, 289})
        g.fillRect(x, 180, 1, height - 180);
    g.fillRect(432, 0, 1, height);
    g.fillRect(433, 0, 1, height);
    // The last column is split off only for models with voicing buttons, hence the repaint in
    // applyModel() when the model changes but the pictures do not.
    if (ConfigRules::hasVoicingSection(modelIndex))
    {
        g.fillRect(576, 180, 1, height - 180);
        g.fillRect(577, 180, 1, height - 180);
    }

    if (meters)
    {
        g.setColour(background);
        // A slot leaves two pixels around its meter: for the first channel the slot spans x 28 to
        // 46 and the meter, placed in resized(), 30 to 44. Changing one means changing the other.
        for (int i = 0; i < ConfigRules::channels; ++i)
            if (const juce::Rectangle<int> slot{28 + 24 * i, 17, 18, 39}; g.clipRegionIntersects(slot))
                g.fillRoundedRectangle(slot.toFloat(), 2.5f);
    }

    // Leaving before the load means that nothing is decoded until a model is known.
    if (!ModelCatalogue::isModel(modelIndex))
        return;
    if (!picturesLoaded)
        loadPictures();
    // Later pictures cover earlier ones, so the room lies at the back and the speaker in front.
    drawPicture(g, room);
    drawPicture(g, position);
    drawPicture(g, throwPicture);
    drawPicture(g, spotlight);
    drawPicture(g, speaker);
}

// Places the children at fixed coordinates for the 720 by 470 page, hidden ones included, so that
// showing one later needs no new layout. The active-channel frame is not placed here, since
// showModelLayout() moves it with the source.
void CConfigPage::resized()
{
    channelHeading.setBounds(16, 80, 116, 40);
    channelBox.setBounds(16, 124, 116, 24);
    inputHeading.setBounds(50, 190, 100, 20);
    sourceBox.setBounds(16, 224, 116, 24);
    trimLabel.setBounds(190, 90, 48, 20);
    trimKnob.setBounds(190, 110, 48, 60);
    analogGainLabel.setBounds(32, 280, 100, 20);
    analogGainKnob.setBounds(50, 306, 48, 60);
    dbLabel.setBounds(100, 348, 40, 18);
    remoteLabel.setBounds(294, 90, 130, 20);
    viaLabel.setBounds(294, 108, 130, 20);
    enableButton.setBounds(324, 134, 68, 24);
    delayHeading.setBounds(190, 190, 126, 20);
    timeLabel.setBounds(192, 280, 100, 20);
    delayKnob.setBounds(194, 306, 40, 40);
    const int unitWidths[3] = {32, 34, 24};
    for (int unit = 0; unit < 3; ++unit)
    {
        // Rows 28 pixels apart put the ms, metre and feet boxes at y 348, 376 and 404, with each
        // unit's label to the right of its box.
        delayBoxes[unit].setBounds(180, 348 + 28 * unit, 60, 20);
        unitLabels[unit].setBounds(240, 348 + 28 * unit, unitWidths[unit], 20);
    }
    limiterHeading.setBounds(330, 190, 126, 20);
    thresholdLabel.setBounds(310, 280, 100, 20);
    limiterKnob.setBounds(334, 306, 48, 60);
    dbfsLabel.setBounds(384, 348, 40, 18);
    positionHeading.setBounds(474, 190, 126, 20);
    for (int i = 0; i < ConfigRules::positionButtons; ++i)
        positionButtons[i].setBounds(466, 228 + 30 * i, 80, 24);
    // The two throw buttons stand side by side at the height of the first position button, and
    // "Short" covers most of its area.
    throwButtons[0].setBounds(460, 228, 80, 24);
    throwButtons[1].setBounds(580, 228, 80, 24);
    voicingHeading.setBounds(626, 190, 126, 20);
    for (int i = 0; i < ConfigRules::voicingButtons; ++i)
        voicingButtons[i].setBounds(610, 228 + 30 * i, 80, 24);
    controlledBy.setBounds(580, 208, 180, 16);
    for (int i = 0; i < ConfigRules::channels; ++i)
    {
        // Channels are 24 pixels apart. The meter and the wider number below share a centre line:
        // for the first channel 30 + 7 and 25 + 12 both give x 37.
        channelMeters[i]->setBounds(30 + 24 * i, 20, 14, 35);
        channelNumbers[i]->setBounds(25 + 24 * i, 55, 24, 20);
    }
}
