#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** The feedback suppressor's learn run on the editor's side: while the
    speaker learns, a modal window titled "HWL Learn Function" shows a
    progress bar that counts 32 steps and a "Cancel" button, then says the
    run is complete. The worker thread only sets the progress and the
    message and waits; it reads no node and sends nothing. */
class HwlLearnThread : public juce::ThreadWithProgressWindow
{
public:
    static constexpr int stepCount = 32;
    /** The speaker's pace: 32 steps of this make a learn run. */
    static constexpr int realStepMs = 1010;
    /** How long the completion message stays. */
    static constexpr int realCompletionMs = 2000;
    /** How long Cancel waits for the thread to stop. */
    static constexpr int cancelTimeoutMs = 10000;

    static constexpr const char* title = "HWL Learn Function";
    static constexpr const char* runningMessage =
        "Generating short impulses for triggering acoustic feedback...";
    static constexpr const char* completedMessage = "HWL Learn Function completed!";

    /** A run of `stepCount` steps of `stepMs`, then the completion message
        for `completionMs`. `finished` is called on the message thread once
        the window has closed, with true when the run was cancelled (by its
        Cancel button or cancel()); the object may be deleted from there. The
        window centres on `around` (may be null). */
    HwlLearnThread(std::function<void(bool cancelled)> finished, juce::Component* around = nullptr,
                   int stepMs = realStepMs, int completionMs = realCompletionMs);
    ~HwlLearnThread() override;

    /** Shows the window modally and starts the run; returns at once. */
    void launch();

    /** Ends the run as its Cancel button does: the window closes and
        `finished(true)` follows within the window's next poll (100 ms),
        unless the run had already ended by itself. */
    void cancel();

    void run() override;

private:
    void threadComplete(bool userPressedCancel) override;

    std::function<void(bool)> finished;
    const int stepMs;
    const int completionMs;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(HwlLearnThread)
};
