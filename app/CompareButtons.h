#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class SettingsMemories;

/** The small A and B buttons and the copy button beside them: the lit one
    is the memory the speaker plays; the other switches to it; the copy button
    copies the current memory into the other. */
class CompareButtons : public juce::Component
{
public:
    /** Shows and switches `memories`, which must outlive the buttons. */
    explicit CompareButtons(SettingsMemories& memories);
    ~CompareButtons() override;

    juce::TextButton& getMemoryButton(int memory) { return memory == 0 ? aButton : bButton; }
    juce::TextButton& getCopyButton() { return copyButton; }

    void resized() override;

private:
    void showCurrent();

    SettingsMemories& memories;
    juce::TextButton aButton{"A"};
    juce::TextButton bButton{"B"};
    juce::TextButton copyButton{"copy"};

    JUCE_DECLARE_NON_COPYABLE(CompareButtons)
};
