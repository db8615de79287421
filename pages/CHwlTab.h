#pragma once

#include "device/LinkInterfaces.h"
#include "display/ResponseView.h"
#include "pages/HwlLearnThread.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

class Croot;
class Chwlmode;
class Chwlsection;

/** The "HWL" tab of the equaliser page: the feedback suppressor's mode
    ("/hwlmode"), the reset of its filters, the learn function, and which of
    its eight filters ("/hwl/01".."/hwl/08") are active. The mode buttons show
    what the speaker reports; the graph draws the filters' curve. */
class CHwlTab : public juce::Component,
                private juce::Button::Listener,
                private juce::ChangeListener,
                private PageLink::Listener
{
public:
    /** The speaker's feedback modes as "/hwlmode" carries them. */
    enum Mode
    {
        modeOff = 0,
        modeAutomatic = 1,
        modeSingle = 2,
        modeLearn = 3,
        modeReset = 4
    };

    static constexpr int filterCount = 8;

    /** The tab shows and edits `root`, sends through `link` and reports
        response changes to `graph`; all three must outlive the tab. */
    CHwlTab(Croot& root, PageLink& link, ResponseView& graph);
    ~CHwlTab() override;

    /** Stores mode `mode` (clamped to 0..4) and sends "/hwlmode". */
    void setHwlMode(int mode);

    /** The length of later learn runs' steps and of their completion message
        (HwlLearnThread's real pace unless a test shortens it). */
    void setLearnTiming(int stepMs, int completionMs);

    /** The learn run now open, or null. */
    HwlLearnThread* getLearnRun() const { return learnRun.get(); }

    juce::TextButton& getAutomButton() { return automButton; }
    juce::TextButton& getSingleButton() { return singleButton; }
    juce::TextButton& getLearnButton() { return learnButton; }
    juce::TextButton& getResetButton() { return resetButton; }
    /** The active indicator of filter `index` (0..7). */
    juce::ToggleButton& getIndicator(int index) { return indicators[(size_t) index]; }

    void paint(juce::Graphics&) override;
    void resized() override;

private:
    void buttonClicked(juce::Button*) override;
    void changeListenerCallback(juce::ChangeBroadcaster*) override;
    void linkWentOffline() override;

    void learnClicked(int currentMode);
    void learnAnswered(bool start);
    void learnFinished(bool cancelled);
    void askToReset();
    /** Puts the stored mode on the mode buttons, without notifications. */
    void showMode();
    void showFilter(int index);

    Chwlmode& hwlmode;
    Chwlsection& filters;
    PageLink& link;
    ResponseView& graph;

    juce::TextButton automButton{"textButton"};
    juce::TextButton singleButton{"textButton"};
    juce::TextButton learnButton{"textButton"};
    juce::TextButton resetButton{"textButton"};
    std::array<juce::Label, filterCount> numbers;
    std::array<juce::ToggleButton, filterCount> indicators;

    std::unique_ptr<HwlLearnThread> learnRun;
    bool askingToLearn = false; ///< the learn question is open
    int learnStepMs = HwlLearnThread::realStepMs;
    int learnCompletionMs = HwlLearnThread::realCompletionMs;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(CHwlTab)
};
