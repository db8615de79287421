/*
 * Shows a parameter's text in a value box; Return parses the typed text into the parameter and
 * puts the resulting text back into the box.
 */
#include "pages/TextBoxAttachment.h"

#include "model/Cparam.h"

TextBoxAttachment::TextBoxAttachment(ValueBox& b, Cnode& n, Cparam& p, PageLink& speakerLink,
                                     ParamEdits& treeEdits)
    : ParamAttachment(n, p, speakerLink, treeEdits), box(b)
{
    // shownText is not set yet, so the parameter's own text shows until the next show().
    show();
    box.onReturn = [this](const juce::String& typed) { returnPressed(typed); };
}

TextBoxAttachment::~TextBoxAttachment()
{
    box.onReturn = nullptr;
}

juce::String TextBoxAttachment::text()
{
    const juce::String own = parameterText(parameter);
    return shownText ? shownText(own) : own;
}

void TextBoxAttachment::show()
{
    // The typing wins; the box shows the stored value when the typing ends.
    box.setValue(text());
}

void TextBoxAttachment::returnPressed(const juce::String& typed)
{
    userChange(
        [&]
        {
            if (parameter.parseText(typed.toRawUTF8()) > 0 && constrain)
                constrain();
        });
    // Also runs when nothing was parsed, so unreadable typing gives way to the stored text.
    box.setValue(text(), ValueBox::Typing::replaced);
}
