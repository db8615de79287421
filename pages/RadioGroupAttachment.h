#pragma once

#include "pages/ParamAttachment.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

/** A group of buttons that choose one value of a parameter (see
    ParamAttachment), each button standing for one value. The buttons should
    form a radio group that toggles on click; the one the user switches on
    stores its value (the one the group switches off says nothing, so a
    click sends one message). The button of the parameter's value shows on;
    a value that no button stands for leaves the buttons as they are, or
    switches them all off when the attachment clears. */
class RadioGroupAttachment : public ParamAttachment, private juce::Button::Listener
{
public:
    struct Choice
    {
        juce::Button* button;
        int value;
    };

    enum class Unmatched
    {
        keep,
        clear
    };

    RadioGroupAttachment(std::vector<Choice> choices, Cnode& node, Cparam& parameter, PageLink& link,
                         ParamEdits& edits, Unmatched unmatched = Unmatched::keep);
    ~RadioGroupAttachment() override;

    /** Replaces the buttons and their values (a model change can give a
        button another value, or show other buttons) and shows the value. */
    void setChoices(std::vector<Choice> choices);

    void show() override;

private:
    void buttonClicked(juce::Button*) override;
    void listen(bool on);

    std::vector<Choice> choices;
    const Unmatched unmatched;
};
