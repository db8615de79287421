#include "pages/HwlLearnThread.h"

HwlLearnThread::HwlLearnThread(std::function<void(bool)> whenFinished, juce::Component* around, int step,
                               int completion)
    : juce::ThreadWithProgressWindow(title, true, true, cancelTimeoutMs, "Cancel", around),
      finished(std::move(whenFinished)), stepMs(step), completionMs(completion)
{
}

HwlLearnThread::~HwlLearnThread()
{
    // Before the members the thread reads go.
    stopThread(cancelTimeoutMs);
}

void HwlLearnThread::launch()
{
    launchThread(juce::Thread::Priority::normal);
}

void HwlLearnThread::cancel()
{
    // The window's poll sees it closed while the thread still runs: that is
    // how Cancel is told apart from the run's own end.
    if (auto* window = getAlertWindow())
        window->exitModalState(0);
}

void HwlLearnThread::run()
{
    setProgress(-1.0);
    setStatusMessage(runningMessage);
    for (int i = 0; i < stepCount; ++i)
    {
        if (threadShouldExit())
            return;
        setProgress(i / (double) stepCount);
        // A stop request wakes the wait at once.
        wait(stepMs);
    }
    // The event is auto-reset: a stop request during the last wait has been
    // used up by it and would not end the next one.
    if (threadShouldExit())
        return;
    setProgress(-1.0);
    setStatusMessage(completedMessage);
    wait(completionMs);
}

void HwlLearnThread::threadComplete(bool userPressedCancel)
{
    // A copy: the callback may delete this object, and with it `finished`.
    const auto callback = finished;
    if (callback)
        callback(userPressedCancel);
}
