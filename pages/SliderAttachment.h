#pragma once

#include "pages/ParamAttachment.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** A knob joined to a parameter (see ParamAttachment). The knob's value is
    either the parameter's value as a float (getFloat/setFloat: gains, times)
    or its step (getValue/setValue: the logarithmic frequency and Q knobs). */
class SliderAttachment : public ParamAttachment, private juce::Slider::Listener
{
public:
    enum class Scale
    {
        floats,
        steps
    };

    SliderAttachment(juce::Slider& slider, Cnode& node, Cparam& parameter, PageLink& link, ParamEdits& edits,
                     Scale scale = Scale::floats);
    ~SliderAttachment() override;

    void show() override;

private:
    void sliderValueChanged(juce::Slider*) override;

    juce::Slider& slider;
    const Scale scale;
};
