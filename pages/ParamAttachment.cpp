#include "pages/ParamAttachment.h"

#include "model/Cparam.h"

bool sendUserEdit(Cnode& node, PageLink& link, ParamEdits& edits, const std::function<void()>& store,
                  const void* origin)
{
    const juce::String before = ParamEdits::textOf(node);
    store();
    const juce::String after = ParamEdits::textOf(node);
    // Clamping can leave the node as it was: nothing new for the speaker.
    if (after == before)
        return false;
    link.sendNode(node);
    edits.report({node, before, after, origin});
    return true;
}

juce::String parameterText(Cparam& parameter)
{
    char text[Cnode::textBufferSize];
    parameter.writeText(text, sizeof(text));
    return juce::String(text).trim();
}

ParamAttachment::ParamAttachment(Cnode& n, Cparam& p, PageLink& speakerLink, ParamEdits& treeEdits)
    : node(n), parameter(p), link(speakerLink), edits(treeEdits)
{
    node.addChangeListener(this);
    edits.addListener(this);
}

ParamAttachment::~ParamAttachment()
{
    edits.removeListener(this);
    node.removeChangeListener(this);
}

bool ParamAttachment::userChange(const std::function<void()>& store)
{
    if (!sendUserEdit(node, link, edits, store, this))
        return false;
    if (onUserEdit)
        onUserEdit();
    return true;
}

void ParamAttachment::changeListenerCallback(juce::ChangeBroadcaster*)
{
    show();
}

void ParamAttachment::parameterEdited(const ParamEdits::Edit& edit)
{
    // A knob and a box on one parameter: the one not touched follows at once.
    if (&edit.node == &node && edit.origin != this)
        show();
}
