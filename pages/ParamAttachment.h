#pragma once

#include "device/LinkInterfaces.h"
#include "model/ParamEdits.h"

#include <juce_events/juce_events.h>

#include <functional>

class Cnode;
class Cparam;

/** The one road of a user edit: runs `store` (which writes the user's value
    into `node`'s parameters), and when the node's values changed, sends the
    node through `link` and reports the edit to `edits` with `origin`.
    Returns whether anything changed; a no-op sends and reports nothing. */
bool sendUserEdit(Cnode& node, PageLink& link, ParamEdits& edits, const std::function<void()>& store,
                  const void* origin = nullptr);

/** A parameter's text as a box shows it: its own format, without the blanks
    that pad it. */
juce::String parameterText(Cparam& parameter);

/** Joins one widget to one parameter of a message node, as the framework's
    parameter attachments join a control to a plug-in parameter.

    The attachment shows the parameter's value on the widget, and again
    whenever the node changes (an answer or report of the speaker, a preset,
    an undo) or another attachment edits it; it does that without the
    widget's notification, so nothing is echoed to the speaker. A user change
    of the widget is stored into the parameter (which clamps and quantises
    it), sent with the node's message and reported to the tree's edits
    (sendUserEdit); then onUserEdit runs, for what the page draws from it.

    The node, the parameter, the link and the edits must outlive the
    attachment; the subclass owns no widget, and the widget must outlive it
    too (declare the attachment after the widget). */
class ParamAttachment : private juce::ChangeListener, private ParamEdits::Listener
{
public:
    ParamAttachment(Cnode& node, Cparam& parameter, PageLink& link, ParamEdits& edits);
    ~ParamAttachment() override;

    /** Puts the parameter's value on the widget, without notification. */
    virtual void show() = 0;

    /** Runs after each user change that was sent (not after a no-op). */
    std::function<void()> onUserEdit;

    Cnode& getNode() const { return node; }
    Cparam& getParameter() const { return parameter; }

protected:
    /** A user change: `store` writes the parameter; the rest is sendUserEdit
        and onUserEdit. Returns whether anything changed. */
    bool userChange(const std::function<void()>& store);

    Cnode& node;
    Cparam& parameter;

private:
    void changeListenerCallback(juce::ChangeBroadcaster*) override;
    void parameterEdited(const ParamEdits::Edit&) override;

    PageLink& link;
    ParamEdits& edits;

    JUCE_DECLARE_NON_COPYABLE(ParamAttachment)
};
