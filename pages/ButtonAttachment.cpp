/*
 * Ties a button's toggle state to one parameter, in both directions.
 */
#include "pages/ButtonAttachment.h"

#include "model/Cparam.h"

ButtonAttachment::ButtonAttachment(juce::Button& b, Cnode& n, Cparam& p, PageLink& speakerLink,
                                   ParamEdits& treeEdits, int on, int off)
    : ParamAttachment(n, p, speakerLink, treeEdits), button(b), onValue(on), offValue(off)
{
    show();
    button.addListener(this);
}

ButtonAttachment::~ButtonAttachment()
{
    button.removeListener(this);
}

void ButtonAttachment::show()
{
    // Without notification, so showing a value is not taken for a click.
    button.setToggleState(parameter.getValue() != offValue, juce::dontSendNotification);
}

void ButtonAttachment::buttonClicked(juce::Button*)
{
    // Read after the click, so the button must be set to toggle itself, as styleToggling() does on
    // the configuration page.
    const bool on = button.getToggleState();
    userChange([&] { parameter.setValue(on ? onValue : offValue); });
}
