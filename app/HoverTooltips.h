#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

/** The tooltips of everything inside one component, shown as the
    framework's TooltipWindow shows them (after the pointer has rested
    `delayMs` on a control). That window polls the pointer eight times a
    second for as long as it exists, and while it exists every pointer event
    restarts the desktop's timer; this one exists only while the pointer moves
    over the component with no button held (no tip shows while one is), and a
    few seconds after it has come to rest without a tip showing (or has left),
    it goes until the next move. */
class HoverTooltips : private juce::MouseListener, private juce::Timer
{
public:
    /** How long the pointer may rest, no tip showing, before the window goes. */
    static constexpr int restMs = 3000;

    /** Tooltips for the components inside `host`, after `delayMs` of rest. */
    HoverTooltips(juce::Component& host, int delayMs);
    ~HoverTooltips() override;

    /** The window that shows the tips, or null while the pointer rests. */
    juce::TooltipWindow* getWindow() { return window ? &*window : nullptr; }

private:
    void moved();
    void mouseEnter(const juce::MouseEvent&) override { moved(); }
    void mouseMove(const juce::MouseEvent&) override { moved(); }
    void mouseExit(const juce::MouseEvent&) override;
    void mouseDown(const juce::MouseEvent&) override;
    void mouseUp(const juce::MouseEvent&) override { moved(); }
    void noteMove();
    void timerCallback() override;

    juce::Component& host;
    const int delay;
    std::optional<juce::TooltipWindow> window;
    juce::uint32 lastMoveMs = 0;

    JUCE_DECLARE_NON_COPYABLE(HoverTooltips)
};
