#pragma once

#include "device/LinkInterfaces.h"
#include "display/ResponseView.h"
#include "pages/RadioGroupAttachment.h"
#include "pages/SliderAttachment.h"
#include "pages/TextBoxAttachment.h"
#include "pages/ValueBox.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <memory>

class Croot;
class Cpeq;

/** The "EQ" tab of the equaliser page: the four user EQ bands ("/peq/01" to
    "/peq/04") and the EQ mode ("/eqmode").

    Each band has an enable button, a gain knob, a frequency knob with a text
    box and, on the two peaking bands, a Q knob with a text box; the two
    shelving bands have buttons for a 6 or 12 dB per octave slope instead.
    Every edit is written into the band's node, sent at once and drawn on the
    graph; a band's message from the speaker is shown without being sent back.
    The EQ-mode buttons follow the model (applyModel); the last one is always
    "User", the mode of the four bands. */
class CPeqTab : public juce::Component,
                private juce::ChangeListener,
                private juce::Button::Listener,
                private juce::Slider::Listener
{
public:
    static constexpr int bandCount = 4;
    static constexpr int modeButtonCount = 5;

    /** The widgets of one band's column. */
    struct BandWidgets
    {
        juce::Label name;
        juce::ImageButton enable{"EQ on"};
        juce::Slider gain{"gain"};
        juce::Label dB;
        juce::Slider freqKnob{"sine wave frequency"};
        ValueBox freqBox{"freq text editor"};
        juce::Label hz;
        juce::Slider qKnob{"sine wave frequency"};
        ValueBox qBox{"qual text editor"};
    };

    /** The tab shows and edits `root`, sends through `link` and reports
        response changes to `graph`; all three must outlive the tab. */
    CPeqTab(Croot& root, PageLink& link, ResponseView& graph);
    ~CPeqTab() override;

    /** Adapts the EQ-mode buttons to model `modelIndex` (0 to 42; anything
        else is no model). Reads subwooferFlag, which the config page has
        already set for this model. */
    virtual void applyModel(int modelIndex);

    /** The model index last given to applyModel (0 before the first). */
    int getModelIndex() const { return modelIndex; }

    /** The number of preset EQ-mode buttons of the model, which is also the
        "eqmode" value of "User". */
    int getPresetModeCount() const { return presetModeCount; }

    /** The node of band `index` (0 to 3; other values are clamped). */
    Cpeq& bandNode(int index);

    /** Shows the values of `band` (one of the four band nodes) on its
        controls without sending, switches its enable button on when a gain
        other than 0 dB arrives, and redesigns its section on the graph. */
    void showBand(Cpeq& band);

    /** A user edit of band `index` (0 to 3) from outside the tab, such as a
        graph handle: `change` writes the band's node; when that changed
        anything the band is sent once, its controls show it and its section
        is designed once. Either way the band becomes the selected one. */
    void editBand(int index, const std::function<void(Cpeq&)>& change);

    /** Makes band `index` (0 to 3) the selected one: the highlight frame goes
        around its column and the graph draws its marker in white. */
    void selectBand(int index);

    /** The band last selected (0 at first). */
    int getSelectedBand() const { return selectedBand; }

    /** Puts every band back to its starting point (on, "LS6" 100 Hz,
        "HS6" 10 kHz, "PEQ" 500 Hz and 2 kHz, 0 dB, Q step 9) and sends it. */
    void resetAllBands();

    BandWidgets& getBand(int index) { return bands[(size_t) juce::jlimit(0, bandCount - 1, index)]; }
    /** "LS6", "LS12", "HS6", "HS12". */
    juce::ToggleButton& getSlopeButton(int index) { return slopes[(size_t) juce::jlimit(0, 3, index)]; }
    /** The four preset EQ-mode buttons, then "User". */
    juce::TextButton& getModeButton(int index)
    {
        return modeButtons[(size_t) juce::jlimit(0, modeButtonCount - 1, index)];
    }
    juce::TextButton& getResetButton() { return resetButton; }
    juce::Label& getLanecastLabel() { return lanecastLabel; }
    juce::GroupComponent& getHighlightFrame() { return highlightFrame; }
    /** The EQ-mode picture now shown (a null image for none). */
    const juce::Image& getModePicture() const { return modePicture; }

    void paint(juce::Graphics&) override;

private:
    void changeListenerCallback(juce::ChangeBroadcaster*) override;
    void buttonClicked(juce::Button*) override;
    void sliderValueChanged(juce::Slider*) override;

    void buildBand(int index);
    void attachBand(int index);
    /** After a user edit of band `index` was sent: its section, the graph, the selection. */
    void bandEdited(int index);
    void showGain(int index);
    void setModeChoices();
    /** Band index of a widget of the band columns, or -1. */
    int bandOf(const juce::Component* widget) const;
    void showMode();
    void updateModePicture();
    void updateLanecastLabel();
    void askResetAll();

    Croot& root;
    PageLink& link;
    ResponseView& graph;
    int presetModeCount = 0;
    int modelIndex = 0;
    bool modelIsSubwoofer = false;
    int shownMode = -1;      ///< the "eqmode" value the buttons show
    int shownModeCount = -1; ///< with this presetModeCount
    std::array<Cpeq*, bandCount> bandNodes{};

    std::array<BandWidgets, bandCount> bands;
    std::array<juce::ToggleButton, 4> slopes;
    std::array<juce::Label, 4> rowHeadings;
    std::array<juce::TextButton, modeButtonCount> modeButtons;
    juce::TextButton resetButton{"Reset All"};
    juce::Label lanecastLabel{"q24contr", "controlled by Lanecast"};
    juce::GroupComponent highlightFrame{"active group"};
    juce::Image modePicture;
    int selectedBand = 0;

    /** The attachments of one band's column (the gain and its enable button
        keep their own rule: a band that is off is sent flat). */
    struct BandAttachments
    {
        std::unique_ptr<SliderAttachment> freqKnob, qKnob;
        std::unique_ptr<TextBoxAttachment> freqBox, qBox;
    };
    std::array<BandAttachments, bandCount> bandAttachments;
    std::unique_ptr<RadioGroupAttachment> lowSlopes, highSlopes, modes;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(CPeqTab)
};
