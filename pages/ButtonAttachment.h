#pragma once

#include "pages/ParamAttachment.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** A button that toggles a parameter between two values (see
    ParamAttachment): on stores `onValue`, off `offValue`; the button shows
    on for any value but `offValue`. */
class ButtonAttachment : public ParamAttachment, private juce::Button::Listener
{
public:
    ButtonAttachment(juce::Button& button, Cnode& node, Cparam& parameter, PageLink& link, ParamEdits& edits,
                     int onValue = 1, int offValue = 0);
    ~ButtonAttachment() override;

    void show() override;

private:
    void buttonClicked(juce::Button*) override;

    juce::Button& button;
    const int onValue, offValue;
};
