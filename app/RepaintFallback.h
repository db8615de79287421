#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** JUCE 7 on Windows holds every repaint until the display's next vertical
    blank. Where no blank ever comes (Wine's display output cannot wait for
    one, nor can some remote or virtual displays), the windows would never
    repaint; then this carries out the pending repaints at the display's pace
    itself. While blanks arrive it only looks, ten times a second. */
class RepaintFallback : private juce::Timer
{
public:
    /** A fallback for the display `shown` is on, or null where the platform
        repaints without waiting for blanks (Linux's windows repaint from
        their own timer), so that nothing there wakes for it. */
    static std::unique_ptr<RepaintFallback> whereNeeded(juce::Component& shown);

    /** Watches the blanks of the display `shown` is on. */
    explicit RepaintFallback(juce::Component& shown);
    ~RepaintFallback() override;

private:
    void timerCallback() override;

    juce::VBlankAttachment blanks;
    juce::uint32 lastBlankMs;

    JUCE_DECLARE_NON_COPYABLE(RepaintFallback)
};
