/*
 * Keeps a set of buttons and one parameter in step both ways: show() finds the button for the
 * parameter's value, and a click writes the clicked button's value through userChange(). The same
 * list of choices serves both directions.
 */
#include "pages/RadioGroupAttachment.h"

#include "model/Cparam.h"

RadioGroupAttachment::RadioGroupAttachment(std::vector<Choice> buttons, Cnode& n, Cparam& p,
                                           PageLink& speakerLink, ParamEdits& treeEdits,
                                           Unmatched whenUnmatched)
    : ParamAttachment(n, p, speakerLink, treeEdits), choices(std::move(buttons)), unmatched(whenUnmatched)
{
    // Called here because the base constructor cannot reach this override.
    show();
    listen(true);
}

RadioGroupAttachment::~RadioGroupAttachment()
{
    listen(false);
}

void RadioGroupAttachment::listen(bool on)
{
    for (const auto& choice : choices)
        if (on)
            choice.button->addListener(this);
        else
            choice.button->removeListener(this);
}

void RadioGroupAttachment::setChoices(std::vector<Choice> newChoices)
{
    // Must come before the list is replaced: afterwards the old buttons could no longer be found,
    // and they would go on calling this object.
    listen(false);
    choices = std::move(newChoices);
    listen(true);
    show();
}

void RadioGroupAttachment::show()
{
    const int v = parameter.getValue();
    const Choice* shown = nullptr;
    for (const auto& choice : choices)
        if (choice.value == v)
        {
            shown = &choice;
            break;
        }
    if (shown != nullptr)
    {
        // Switching one button on makes its radio group switch the others off.
        shown->button->setToggleState(true, juce::dontSendNotification);
        return;
    }
    if (unmatched == Unmatched::clear)
        for (const auto& choice : choices)
            choice.button->setToggleState(false, juce::dontSendNotification);
}

void RadioGroupAttachment::buttonClicked(juce::Button* button)
{
    // The group reports the button it switched off too: only the one now on
    // is the user's choice.
    if (!button->getToggleState())
        return;
    for (const auto& choice : choices)
        if (choice.button == button)
        {
            const int value = choice.value;
            // Return right after this: the onUserEdit it runs could call setChoices, which
            // replaces the list the loop walks through.
            userChange([&] { parameter.setValue(value); });
            return;
        }
}
