/*
 * Shows a parameter's value on a knob silently and writes the knob's changes back inside
 * userChange, as a float or a step both ways.
 */
#include "pages/SliderAttachment.h"

#include "display/QuietValue.h"
#include "model/Cparam.h"

SliderAttachment::SliderAttachment(juce::Slider& s, Cnode& n, Cparam& p, PageLink& speakerLink,
                                   ParamEdits& treeEdits, Scale valueScale)
    : ParamAttachment(n, p, speakerLink, treeEdits), slider(s), scale(valueScale)
{
    // The knob is set through the attachment, never through its Value.
    QuietValue::quieten(slider.getValueObject());
    show();
    slider.addListener(this);
}

SliderAttachment::~SliderAttachment()
{
    slider.removeListener(this);
}

void SliderAttachment::show()
{
    const double shown =
        scale == Scale::steps ? (double) parameter.getValue() : (double) parameter.getFloat();
    // With a notification, showing a value would come back through sliderValueChanged as a user's
    // change.
    slider.setValue(shown, juce::dontSendNotification);
}

void SliderAttachment::sliderValueChanged(juce::Slider*)
{
    const double v = slider.getValue();
    userChange(
        [&]
        {
            // The cast drops the fraction: a knob at 63.9 stores step 63.
            if (scale == Scale::steps)
                parameter.setValue((int) v);
            else
                parameter.setFloat((float) v);
        });
}
