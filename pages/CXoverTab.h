#pragma once

#include "device/LinkInterfaces.h"
#include "display/ResponseView.h"
#include "model/XoverRules.h"
#include "pages/ButtonAttachment.h"
#include "pages/RadioGroupAttachment.h"
#include "pages/SliderAttachment.h"
#include "pages/TextBoxAttachment.h"
#include "pages/ValueBox.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

class Croot;
class Cxover;

/** The "X-Over" tab of the equaliser page: the crossover type, a free
    frequency and the polarity of the "/xover" node. The preset types and
    their labels follow the model (XoverRules); the last type, "User",
    unlocks the frequency knob, its box and the polarity controls. The tab
    designs the graph's crossover curve for the model and type. */
class CXoverTab : public juce::Component, private juce::ChangeListener
{
public:
    /** Index of the "User" button among the type buttons. */
    static constexpr int userButton = XoverRules::maxPresetTypes;

    /** The tab shows and edits `root`'s "/xover" node, sends through `link`
        and reports response changes to `graph`; all three must outlive the
        tab. Nothing is designed or reported before the first applyModel. */
    CXoverTab(Croot& root, PageLink& link, ResponseView& graph);
    ~CXoverTab() override;

    /** Adapts the tab to model `modelIndex` (0 to 42; anything else is no
        model and keeps the preset types): which type buttons show and their
        labels, the knob's range and the layout. The node's values are kept
        and shown again for the new model. Reads subwooferFlag, which the
        config page has already set for this model. */
    virtual void applyModel(int modelIndex);

    /** The model index last given to applyModel (0 before the first). */
    int getModelIndex() const { return modelIndex; }

    /** The model's number of preset types; the type value of "User". */
    int getTypeCount() const { return typeCount; }

    /** Designs the crossover curve for the model and the node's type (or the
        user frequency for "User") and tells the graph. */
    void updateXoverCurve();

    /** Enables or greys the frequency knob, its box and the polarity
        controls together. */
    void setManualEnabled(bool on);

    /** Type button `index`: 0..5 the preset types, userButton "User". */
    juce::TextButton& getTypeButton(int index) { return *typeButtons[(size_t) index]; }
    juce::TextButton& getPhaseButton() { return phaseButton; }
    juce::ToggleButton& getPhase0Button() { return phase0Button; }
    juce::ToggleButton& getPhase180Button() { return phase180Button; }
    juce::Slider& getFrequencyKnob() { return frequencyKnob; }
    ValueBox& getFrequencyBox() { return frequencyBox; }

    void paint(juce::Graphics&) override;
    void resized() override;

private:
    void changeListenerCallback(juce::ChangeBroadcaster*) override;

    void attachControls(Croot& root);
    void setTypeChoices();
    /** What follows the type: the greyed controls, the pictures, the curve. */
    void showType();
    void choosePictures();
    /** The box's text: the user frequency for "User", else the curve's own. */
    juce::String frequencyText(const juce::String& userText) const;

    Cxover& xover;
    PageLink& link;
    ResponseView& graph;
    int modelIndex = 0;
    int typeCount = XoverRules::initialTypeCount;

    std::array<std::unique_ptr<juce::TextButton>, userButton + 1> typeButtons;
    juce::Label frequencyLabel{"user frequency", "Frequency"};
    juce::Label filterTypeLabel{"user type", "Filtertype       Butterworth 24 dB"};
    juce::Slider frequencyKnob{"sine wave frequency"};
    ValueBox frequencyBox{"freq text editor"};
    juce::TextButton phaseButton{"phase"};
    juce::ToggleButton phase0Button{"phase0"};
    juce::ToggleButton phase180Button{"phase180"};

    // What paint draws, chosen when the model or the type changes.
    juce::Image firingImage;
    int firingPictureX = 0, firingTextX = 0;
    juce::String firingText, ratioText;
    juce::Image lightingImage, pairedImage;

    std::unique_ptr<RadioGroupAttachment> typeAttachment, phaseChoiceAttachment;
    std::unique_ptr<ButtonAttachment> phaseAttachment;
    std::unique_ptr<SliderAttachment> frequencyKnobAttachment;
    std::unique_ptr<TextBoxAttachment> frequencyBoxAttachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(CXoverTab)
};
