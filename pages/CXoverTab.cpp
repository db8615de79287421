/*
 * Edits the crossover node's type, frequency and polarity, and turns them, with the current model,
 * into the crossover curve behind the graph. Attachments tie the widgets to the node and the link,
 * while applyModel sets typeCount, on which the button choices, the greying, the box text, the
 * pictures and the curve depend. A type change, whether clicked or reported by the node, goes
 * through showType; a frequency edit by the user goes straight to updateXoverCurve. choosePictures
 * prepares images and texts in members, and paint only draws them.
 */
#include "pages/CXoverTab.h"

#include "display/PageStyle.h"
#include "display/ResponseMath.h"
#include "model/Croot.h"
#include "model/ModelCatalogue.h"
#include "resources/Pictures.h"

namespace
{
using namespace PageStyle;

// The two ids must differ: JUCE switches off sibling buttons that share an id, so with one id a
// phase choice would release the type button.
constexpr int typeRadioGroup = 3;
constexpr int phaseRadioGroup = 2;
// The model index with the firing pictures and its own button places. choosePictures, paint and
// resized each test for it and have to agree.
constexpr int cardioidModel = 7;

void styleTabButton(juce::TextButton& button, const juce::String& buttonTextValue)
{
    styleButton(button, buttonTextValue);
    // Without this a click leaves the toggle state alone, and neither the type group nor the Phase
    // button would switch.
    button.setClickingTogglesState(true);
}
} // namespace

CXoverTab::CXoverTab(Croot& tree, PageLink& speakerLink, ResponseView& responseView)
    : xover(tree.xover), link(speakerLink), graph(responseView)
{
    setName("XoverTab");

    const char* const initialTexts[] = {"None", "-", "-", "-", "-", "-", "User"};
    for (size_t i = 0; i < typeButtons.size(); ++i)
    {
        auto& button = typeButtons[i];
        button = std::make_unique<juce::TextButton>("xover Button");
        styleTabButton(*button, initialTexts[i]);
        button->setRadioGroupId(typeRadioGroup);
        // Added hidden: applyModel later shows as many preset buttons as the model has types.
        addChildComponent(*button);
    }
    typeButtons[userButton]->setVisible(true);

    styleLabel(frequencyLabel);
    addAndMakeVisible(frequencyLabel);
    styleLabel(filterTypeLabel);
    addAndMakeVisible(filterTypeLabel);

    frequencyKnob.setSliderStyle(juce::Slider::Rotary);
    frequencyKnob.setTextBoxStyle(juce::Slider::NoTextBox, false, 0, 0);
    styleKnobColours(frequencyKnob, knobThumb, true);
    const auto range = XoverRules::knobRange(false);
    frequencyKnob.setRange(range.low, range.high, 1);
    frequencyKnob.setTitle("Crossover frequency");
    frequencyKnob.setTooltip("The crossover frequency of the User type (drag up or down)");
    addAndMakeVisible(frequencyKnob);

    frequencyBox.setTitle("Crossover frequency in hertz");
    frequencyBox.setTooltip("Type a frequency in Hz and press Return (2k is 2000)");
    addAndMakeVisible(frequencyBox);

    styleTabButton(phaseButton, "Phase");
    addAndMakeVisible(phaseButton);
    for (auto* toggle : {&phase0Button, &phase180Button})
    {
        toggle->setRadioGroupId(phaseRadioGroup);
        toggle->setColour(juce::ToggleButton::textColourId, labelText);
        addAndMakeVisible(*toggle);
    }
    phase0Button.setButtonText("0 deg");
    phase180Button.setButtonText("180 deg");

    xover.addChangeListener(this);
    // setSize calls resized at once, so the type buttons must exist by now; resized touches no
    // attachment, as those are made afterwards.
    setSize(720, 260);
    // Only the widgets: the graph is not complete while its page builds the tabs.
    attachControls(tree);
}

void CXoverTab::attachControls(Croot& root)
{
    auto& edits = root.edits;
    // A type beyond "User" shows no button on.
    typeAttachment =
        std::make_unique<RadioGroupAttachment>(std::vector<RadioGroupAttachment::Choice>{}, xover, xover.type,
                                               link, edits, RadioGroupAttachment::Unmatched::clear);
    typeAttachment->onUserEdit = [this]
    {
        showType();
        repaint();
    };
    // The choices depend on typeCount, so the group is created empty and filled here, then again
    // at each applyModel.
    setTypeChoices();

    // The Phase toggle and the two radio buttons edit the same value, xover.pol, which is 0 or 180
    // here.
    phaseAttachment = std::make_unique<ButtonAttachment>(phaseButton, xover, xover.pol, link, edits, 180, 0);
    phaseChoiceAttachment = std::make_unique<RadioGroupAttachment>(
        std::vector<RadioGroupAttachment::Choice>{{&phase0Button, 0}, {&phase180Button, 180}}, xover,
        xover.pol, link, edits);

    frequencyKnobAttachment = std::make_unique<SliderAttachment>(frequencyKnob, xover, xover.freq, link,
                                                                 edits, SliderAttachment::Scale::steps);
    frequencyBoxAttachment =
        std::make_unique<TextBoxAttachment>(frequencyBox, xover, xover.freq, link, edits);
    frequencyBoxAttachment->shownText = [this](const juce::String& text) { return frequencyText(text); };
    // A typed frequency stays within what the knob offers this model.
    frequencyBoxAttachment->constrain = [this]
    {
        // The range is read at each call, because subwooferFlag can change with the model. The
        // upper test compares the raw value with the limit times 1000, so a fraction above it
        // counts too: with a limit of 200, a raw 200400 exceeds 200000 and becomes 200.
        const auto range = XoverRules::knobRange(subwooferFlag);
        if (xover.freq.getValue() < range.low)
            xover.freq.setValue(range.low);
        else if (xover.freq.value > range.high * 1000)
            xover.freq.setValue(range.high);
    };
    // Shown only once shownText is set, so that the first text already passes through
    // frequencyText.
    frequencyBoxAttachment->show();
    for (ParamAttachment* a :
         {(ParamAttachment*) frequencyKnobAttachment.get(), (ParamAttachment*) frequencyBoxAttachment.get()})
        a->onUserEdit = [this] { updateXoverCurve(); };
}

// Gives each visible preset button its index as value and "User" the value just after them. With a
// typeCount of 3, buttons 0 to 2 mean 0 to 2 and "User" means 3, although its button index is
// userButton. Call it whenever typeCount changes, or a click on "User" would store another model's
// number.
void CXoverTab::setTypeChoices()
{
    std::vector<RadioGroupAttachment::Choice> choices;
    for (int k = 0; k < userButton && k < typeCount; ++k)
        choices.push_back({typeButtons[(size_t) k].get(), k});
    choices.push_back({typeButtons[userButton].get(), typeCount});
    typeAttachment->setChoices(std::move(choices));
}

juce::String CXoverTab::frequencyText(const juce::String& userText) const
{
    const int t = xover.type.getValue();
    if (t >= typeCount)
        return userText;
    // Greyed: the frequency the curve of the preset type uses, or none for a flat one.
    const auto curve = XoverRules::curve(modelIndex, subwooferFlag, t, typeCount, xover.freq.getFloat());
    // 20 Hz or less counts as a flat curve here, so the box shows a dash instead of a frequency.
    if (curve.frequencyHz <= 20.0f)
        return "-";
    return juce::String(curve.frequencyHz, 1);
}

// The node outlives the tab and would otherwise call a deleted listener. The attachments are
// declared after the widgets, so they are destroyed before them.
CXoverTab::~CXoverTab()
{
    xover.removeChangeListener(this);
}

// typeCount comes first, since the visible buttons, the choices and showType all read it.
void CXoverTab::applyModel(int newModelIndex)
{
    modelIndex = newModelIndex;
    typeCount = XoverRules::typeCount(modelIndex, subwooferFlag, typeCount);

    for (int i = 0; i < userButton; ++i)
        typeButtons[(size_t) i]->setVisible(i < typeCount);
    const auto range = XoverRules::knobRange(subwooferFlag);
    frequencyKnob.setRange(range.low, range.high, 1);

    const auto labels = XoverRules::buttonLabels(modelIndex, subwooferFlag);
    // A null label leaves the button's present text in place.
    for (size_t i = 0; i < labels.size(); ++i)
        if (labels[i] != nullptr)
            typeButtons[i]->setButtonText(labels[i]);

    // A new model does not change the tab's size, so JUCE would not lay it out again by itself.
    resized();
    // The same type value may now mean another preset type, or "User".
    setTypeChoices();
    showType();
    repaint();
}

void CXoverTab::showType()
{
    // Only a type equal to typeCount unlocks the controls; a larger value leaves them greyed,
    // though the box then shows the user frequency.
    setManualEnabled(xover.type.getValue() == typeCount);
    // The greyed box tells the preset type's frequency.
    frequencyBoxAttachment->show();
    choosePictures();
    updateXoverCurve();
}

// The curve gets both the type and the user frequency, and typeCount tells it which of them
// applies. The sections are set before the graph is told, so that it finds the new ones.
void CXoverTab::updateXoverCurve()
{
    const auto curve =
        XoverRules::curve(modelIndex, subwooferFlag, xover.type.getValue(), typeCount, xover.freq.getFloat());
    setXoverSections(curve.frequencyHz, curve.levelDb);
    graph.responseChanged();
}

void CXoverTab::setManualEnabled(bool on)
{
    // The list type is spelled out because the pointers have different classes and share only the
    // Component base.
    for (juce::Component* c : std::initializer_list<juce::Component*>{
             &frequencyKnob, &frequencyBox, &phaseButton, &phase0Button, &phase180Button})
        c->setEnabled(on);
}

void CXoverTab::choosePictures()
{
    const int t = xover.type.getValue();
    // Everything is cleared first: the early returns below would otherwise leave the last type's
    // or model's picture on show.
    firingImage = {};
    lightingImage = {};
    pairedImage = {};
    firingText.clear();
    ratioText.clear();

    if (modelIndex == cardioidModel)
    {
        const auto picture = XoverRules::firingPicture(t, typeCount);
        if (!picture.shown)
            return;
        firingImage = Pictures::embedded(picture.rear ? "_1backfire_png" : "_2frontfire_png");
        // The picture goes to the left or right third, and its text starts 4 pixels further in: 2
        // and 6, or 228 and 232.
        firingPictureX = picture.right ? 228 : 2;
        firingTextX = picture.right ? 232 : 6;
        firingText = picture.rear ? "Rear-Firing Sub" : "Front-Firing Sub";
        if (picture.rear)
            ratioText = "(1 Rear : 2 Front Ratio)";
        return;
    }

    // Type 0 has no paired model, so the rules are asked only from type 1 on; -1 stands for none.
    const int paired = t >= 1 ? XoverRules::pairedModel(modelIndex, subwooferFlag, t) : -1;
    if (ModelCatalogue::isModel(paired))
    {
        lightingImage = Pictures::embedded("Lighting_png");
        pairedImage = Pictures::modelPicture(paired);
    }
}

void CXoverTab::changeListenerCallback(juce::ChangeBroadcaster* source)
{
    // The widgets follow through their attachments.
    if (source == &xover)
    {
        showType();
        repaint();
    }
}

void CXoverTab::paint(juce::Graphics& g)
{
    g.fillAll(background);
    g.setColour(panel);
    const int height = getHeight();
    const bool cardioidLayout = modelIndex == cardioidModel;
    const int separators[2][4] = {{110, 111, 290, 291}, {224, 225, 450, 451}};
    // Each line is two pixels wide, drawn as neighbouring columns such as 110 and 111. The
    // positions fit the columns set in resized.
    for (int x : separators[cardioidLayout ? 1 : 0])
        g.fillRect(x, 0, 1, height);

    if (cardioidLayout)
    {
        if (firingImage.isValid())
            Pictures::drawAt(g, firingImage, firingPictureX, height - 200);
        if (firingText.isNotEmpty())
        {
            g.setColour(labelText);
            g.setFont(text(true));
            g.drawText(firingText, firingTextX, height - 40, 200, 20, juce::Justification::centredLeft);
            if (ratioText.isNotEmpty())
                g.drawText(ratioText, firingTextX, height - 24, 200, 20, juce::Justification::centredLeft);
        }
        return;
    }

    if (lightingImage.isValid())
        Pictures::drawAt(g, lightingImage, 131, height - 180);
    // Drawn after the lighting picture, so it lies on top where they overlap.
    if (pairedImage.isValid())
        Pictures::drawAt(g, pairedImage, 149, height - 130);
}

void CXoverTab::resized()
{
    int manualX = 306;
    if (modelIndex == cardioidModel)
    {
        const juce::Point<int> at[] = {{72, 16}, {72, 46}, {297, 16}, {297, 46}, {297, 76}, {297, 106}};
        // Hidden buttons get their places too, so showing one later needs no other position.
        for (size_t i = 0; i < userButton; ++i)
            typeButtons[i]->setBounds(at[i].x, at[i].y, 80, 24);
        // The pictures take the left two thirds.
        manualX = 466;
    }
    else
    {
        // A first column of one to three buttons, the rest in a second column.
        int firstColumn = 1;
        if (modelIndex >= 6)
            firstColumn = subwooferFlag ? 2 : 3;
        // With three buttons in the first column, button 2 is at x 16, y 76, and button 3 starts
        // the second column at x 126, y 16.
        for (int i = 0; i < userButton; ++i)
        {
            const bool first = i < firstColumn;
            const int row = first ? i : i - firstColumn;
            typeButtons[(size_t) i]->setBounds(first ? 16 : 126, 16 + 30 * row, 80, 24);
        }
    }

    // The manual controls keep their spacing and move as a block, 306 or 466, to stay right of the
    // last separator.
    const int x = manualX;
    typeButtons[userButton]->setBounds(x, 16, 80, 24);
    phaseButton.setBounds(x, 60, 80, 24);
    phase0Button.setBounds(x + 104, 60, 60, 24);
    phase180Button.setBounds(x + 164, 60, 80, 24);
    frequencyLabel.setBounds(x, 138, 77, 20);
    filterTypeLabel.setBounds(x, 170, 250, 20);
    frequencyKnob.setBounds(x + 102, 100, 40, 40);
    frequencyBox.setBounds(x + 98, 140, 48, 20);
}
