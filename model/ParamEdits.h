#pragma once

#include <juce_core/juce_core.h>

class Cnode;

/** The one place where every user edit of the tree is announced.

    A page stores a user's change into a node, sends it, and then reports it
    here with the node's text form before and after (Cnode::writeText), so that
    a listener can follow or take back what the user did: parseText(before)
    restores the node, which notifies its listeners as a received value does.
    Changes that came from the speaker, a preset file or a reset are not
    reported. Message thread only. */
class ParamEdits
{
public:
    /** One user edit of one node. */
    struct Edit
    {
        Cnode& node;
        juce::String before; ///< the node's text form before the edit
        juce::String after;  ///< and after it
        const void* origin;  ///< what made it (an attachment), or null
    };

    class Listener
    {
    public:
        virtual ~Listener() = default;
        /** Told after the edit was stored and sent. */
        virtual void parameterEdited(const Edit& edit) = 0;
    };

    void addListener(Listener* listener) { listeners.add(listener); }
    void removeListener(Listener* listener) { listeners.remove(listener); }

    /** Tells every listener of `edit` (the last added first; a listener
        removed meanwhile is skipped). */
    void report(const Edit& edit)
    {
        listeners.call([&](Listener& l) { l.parameterEdited(edit); });
    }

    /** The node's text form, as an Edit holds it. */
    static juce::String textOf(Cnode& node);

private:
    juce::ListenerList<Listener> listeners;
};
