#include "pages/TextBoxAttachment.h"

#include "model/Cparam.h"

TextBoxAttachment::TextBoxAttachment(juce::TextEditor& b, Cnode& n, Cparam& p, PageLink& speakerLink,
                                     ParamEdits& treeEdits)
    : ParamAttachment(n, p, speakerLink, treeEdits), box(b)
{
    present();
    box.addListener(this);
}

TextBoxAttachment::~TextBoxAttachment()
{
    box.removeListener(this);
}

void TextBoxAttachment::present()
{
    const juce::String text = parameterText(parameter);
    if (showText)
        showText(box, text);
    else
        box.setText(text, false);
}

void TextBoxAttachment::show()
{
    // The typing wins; the box shows the stored value when it loses the focus.
    if (!box.hasKeyboardFocus(true))
        present();
}

void TextBoxAttachment::textEditorReturnKeyPressed(juce::TextEditor&)
{
    const juce::String typed = box.getText();
    userChange(
        [&]
        {
            if (parameter.parseText(typed.toRawUTF8()) > 0 && constrain)
                constrain();
        });
    present();
    box.selectAll();
}

void TextBoxAttachment::textEditorEscapeKeyPressed(juce::TextEditor&)
{
    present();
    box.selectAll();
}

void TextBoxAttachment::textEditorFocusLost(juce::TextEditor&)
{
    present();
    box.setHighlightedRegion({});
}
