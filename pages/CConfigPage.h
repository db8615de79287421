#pragma once

#include "device/LinkInterfaces.h"
#include "display/led_meter.h"
#include "model/ConfigRules.h"
#include "pages/ButtonAttachment.h"
#include "pages/RadioGroupAttachment.h"
#include "pages/SliderAttachment.h"
#include "pages/ValueBox.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

class Cnode;
class Croot;
class Cdelay;
class Climiter;

/** The "  Configuration  " page: input source and network channel, trim,
    analog gain, remote control, delay, limiter, position or throw, voicing,
    and the network channel meters.

    Every control is bound to a parameter of the tree: an edit sets it and
    sends its node, and a node change, whatever caused it, is written back into
    the controls without sending anything. Its applyModel is the first step of
    every model change: it sets subwooferFlag for the pages that follow. */
class CConfigPage : public juce::Component,
                    public LinkConfigView,
                    private juce::ChangeListener,
                    private juce::Slider::Listener,
                    private juce::ComboBox::Listener
{
public:
    /** Metres and feet per millisecond of delay, one per delay box. */
    static constexpr float delayUnitFactors[3] = {1.0f, 0.343f, 1.1253623f};

    /** The page shows and edits `root` and sends through `link`; both must
        outlive the page. It listens to the nodes input, delay, limiter,
        position, model and lanecast for its whole life. Both combo boxes
        report their first item soon after the message loop runs, which sets
        `/lanecast` from them and sends it. */
    CConfigPage(Croot& root, PageLink& link);
    ~CConfigPage() override;

    /** Rebuilds the model-dependent part of the page for `modelIndex` (0 to
        42; anything else is no model) and sets subwooferFlag to whether that
        model is a subwoofer. */
    virtual void applyModel(int modelIndex);

    /** Sets the eight channel meters of bank `bank` (0: channels 1-8, 1:
        channels 9-16; any other bank has no meters) from linear levels;
        `levels` points to 8 floats. Levels that are not positive or not
        finite show -60 dB. A meter repaints only when what it shows changes. */
    virtual void updateChannelMeters(int bank, const float* levels);
    /** Every channel meter goes dark (no levels come any more). */
    void clearChannelMeters();

    /** Puts a received analog gain (dB) on its knob without sending it back. */
    void showAnalogGain(float gainDb) override;

    /** Stores `ms` into `/delay` `del` and rewrites the three delay boxes from
        `ms` itself (3 decimals), without text-change notification. */
    void showDelay(float ms);

    /** The model index last given to applyModel (0 before the first). */
    int getModelIndex() const { return modelIndex; }

    // The widgets, for the tests that drive the page as a user does.
    juce::ComboBox& getChannelBox() { return channelBox; }
    juce::ComboBox& getSourceBox() { return sourceBox; }
    juce::Slider& getTrimKnob() { return trimKnob; }
    juce::Slider& getAnalogGainKnob() { return analogGainKnob; }
    juce::Slider& getDelayKnob() { return delayKnob; }
    juce::Slider& getLimiterKnob() { return limiterKnob; }
    juce::TextButton& getEnableButton() { return enableButton; }
    /** Delay box 0 (ms), 1 (m) or 2 (ft). */
    ValueBox& getDelayBox(int unit) { return delayBoxes[unit]; }
    juce::Label& getPositionHeading() { return positionHeading; }
    juce::Label& getVoicingHeading() { return voicingHeading; }
    juce::Label& getControlledByLabel() { return controlledBy; }
    /** Position button 0 to 3. */
    juce::TextButton& getPositionButton(int i) { return positionButtons[i]; }
    /** Throw button 0 ("Short") or 1 ("Long"). */
    juce::TextButton& getThrowButton(int i) { return throwButtons[i]; }
    /** Voicing button 0 to 7. */
    juce::TextButton& getVoicingButton(int i) { return voicingButtons[i]; }
    led_meter& getChannelMeter(int i) { return *channelMeters[i]; }
    juce::Label& getChannelNumber(int i) { return *channelNumbers[i]; }
    juce::GroupComponent& getActiveChannelFrame() { return activeFrame; }
    juce::Component& getAnalogGainLabel() { return analogGainLabel; }
    juce::Component& getRemoteLabel() { return remoteLabel; }
    juce::Component& getViaLabel() { return viaLabel; }
    juce::Component& getDbLabel() { return dbLabel; }

    void paint(juce::Graphics&) override;
    void resized() override;

private:
    struct PlacedImage
    {
        juce::Image image;
        juce::Point<int> at;
    };

    void changeListenerCallback(juce::ChangeBroadcaster*) override;
    void sliderValueChanged(juce::Slider*) override;
    void comboBoxChanged(juce::ComboBox*) override;
    /** Return in delay box `unit`: the typed number in that unit. */
    void delayTyped(int unit, const juce::String& typed);

    void settingChanged(int id);
    void attachControls();
    void showModelLayout(int model);
    void showSourceDependents();
    bool updatePictures();
    void loadPictures();
    void drawPicture(juce::Graphics&, const PlacedImage&) const;
    std::array<Cnode*, 6> listenedNodes() const;

    Croot& root;
    PageLink& link;
    Cdelay& delayNode;
    Climiter& limiterNode;
    int modelIndex = 0;

    juce::Label channelHeading{"q24meter", "Lanecast Channel"};
    juce::ComboBox channelBox{"LanecastChannel"};
    juce::Label inputHeading{"Input", "Input"};
    juce::ComboBox sourceBox{"InputSource"};
    juce::Label trimLabel{"Trim", "Trim"};
    juce::Slider trimKnob{"input Trim"};
    juce::Label analogGainLabel{"Analog Gain", "Analog Gain"};
    juce::Slider analogGainKnob{"input Trim"};
    juce::Label dbLabel{"dB", "dB"};
    juce::Label remoteLabel{"Remote Control", "Remote Control"};
    juce::Label viaLabel{"viaQ24", "via Lanecast"};
    juce::TextButton enableButton{"Enable"};
    juce::Label delayHeading{"Delay", "Delay"};
    juce::Label timeLabel{"Time", "Time"};
    juce::Slider delayKnob{"delay Time"};
    ValueBox delayBoxes[3];
    juce::Label unitLabels[3];
    juce::Label limiterHeading{"Limiter", "Limiter"};
    juce::Label thresholdLabel{"Threshold", "Threshold"};
    juce::Slider limiterKnob{"limiter Threshold"};
    juce::Label dbfsLabel{"dBfs", "dBfs"};
    juce::Label positionHeading{"Position", "Position"};
    juce::TextButton positionButtons[ConfigRules::positionButtons];
    juce::TextButton throwButtons[2];
    juce::Label voicingHeading{"Model", "Model"};
    juce::TextButton voicingButtons[ConfigRules::voicingButtons];
    juce::Label controlledBy{"q24contr", "controlled by Lanecast"};
    juce::OwnedArray<led_meter> channelMeters;
    juce::OwnedArray<juce::Label> channelNumbers;
    juce::GroupComponent activeFrame{"active meter"};

    // Declared after the widgets they join, so that they go first.
    std::unique_ptr<SliderAttachment> trimAttachment, limiterAttachment;
    std::unique_ptr<ButtonAttachment> enableAttachment;
    std::unique_ptr<RadioGroupAttachment> positionAttachment, voicingAttachment;

    // The pictures of the current model and settings, looked up when those change.
    ConfigRules::PagePictures shownPictures;
    PlacedImage room, position, throwPicture, spotlight, speaker;
    bool picturesLoaded = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(CConfigPage)
};
