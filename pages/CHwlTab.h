#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The "HWL" tab of the equaliser page: the feedback suppressor's mode, its
    reset and the learn function. */
class CHwlTab : public juce::Component
{
public:
    CHwlTab();
    ~CHwlTab() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(CHwlTab)
};
