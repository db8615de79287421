#pragma once

#include "model/TreeSnapshot.h"

#include <juce_data_structures/juce_data_structures.h>

#include <functional>

class Cnode;
class Croot;
class PageLink;

/** The user's edits of the speaker's settings, for undo and redo.

    The pages' edits reach it through their link (RecordingLink calls
    nodeEdited for every node a page sends): each records the node's values
    before and after as one step. Edits made while one pointer button stays
    held (a drag, a knob turn) extend one step, as do the edits made while
    handling one event (Reset All's four bands) and edits of the same node
    that follow each other within `burstMs` with no button held (a wheel
    turn); anything else starts a new step. A Load, a Recall or a switch of
    the compared settings is one step of its own.

    Values that the speaker changed itself are no steps: the history keeps a
    copy of every node as last seen (it listens to the nodes), so a step's
    "before" is the node as it was just before the user changed it, whoever
    had set it then. Undo and redo put a step's values back into the tree and,
    online, send the nodes that changed, as an edit would.

    Message thread only. */
class EditHistory : private juce::ChangeListener, private juce::AsyncUpdater
{
public:
    /** The id of the pointer press that is going on (its time, say), or 0
        while no pointer button is held. */
    using HeldPress = std::function<juce::int64()>;
    /** A clock in milliseconds. */
    using Clock = std::function<juce::uint32()>;

    /** Edits that follow each other closer than this, with no button held,
        extend one step. */
    static constexpr juce::uint32 burstMs = 800;

    /** Records the edits of `root`'s message nodes; undo and redo send
        through `link` (which must not be the one that records, and is only
        used while it is online). Without `heldPress` and `now`, the desktop's
        main pointer and the millisecond counter. */
    EditHistory(Croot& root, PageLink& link, HeldPress heldPress = {}, Clock now = {});
    ~EditHistory() override;

    /** The user has changed `node` and it is being sent: a step from its
        values before to those now, or an extension of the open step. An edit
        that changed nothing records nothing. */
    void nodeEdited(Cnode& node);

    /** Runs `change` (which may change and send any nodes; what it sends is
        not recorded node by node) and records what it changed as one step
        named `name`. A change that starts anew (a Load) is no edit since: it
        does not call onUserEdit, though its undo and redo do. */
    void recordTreeChange(const juce::String& name, const std::function<void()>& change);

    /** Records a step done already that the history cannot replay from
        values: undo and redo call the functions given. `isEdit`: whether it
        calls onUserEdit now (a Recall starts anew; a switch of the compared
        settings is an edit). */
    void recordStep(const juce::String& name, std::function<void()> undo, std::function<void()> redo,
                    bool isEdit);

    /** Puts `snapshot` into the tree as undo does (online, the changed nodes
        are sent), without recording anything. */
    void restore(const TreeSnapshot& snapshot);

    /** The next edit starts a new step even if it would extend the open one. */
    void closeStep() { stepOpen = false; }

    bool canUndo() const;
    bool canRedo() const;
    /** Undoes the last step; false when there was none. */
    bool undo();
    /** Redoes the last undone step; false when there was none. */
    bool redo();
    /** Forgets every step (going online: the speaker's values are the start). */
    void clear();

    /** The framework's manager behind the history, to listen to its changes. */
    juce::UndoManager& getUndoManager() { return undoManager; }

    /** Called after every recorded step, undo and redo: the settings differ
        from what was last saved or loaded. */
    std::function<void()> onUserEdit;

private:
    class NodeStep;
    class TreeStep;
    class CustomStep;

    void changeListenerCallback(juce::ChangeBroadcaster* source) override;
    void handleAsyncUpdate() override;
    void put(Cnode& node, const TreeSnapshot::NodeValues& values);
    void startStepIfNeeded(const juce::String& name, bool extendable);
    void edited();

    Croot& root;
    PageLink& link;
    HeldPress heldPress;
    Clock now;
    juce::UndoManager undoManager;
    TreeSnapshot lastSeen;
    bool stepOpen = false;
    juce::int64 stepPress = 0;
    juce::uint32 lastEditMs = 0;
    Cnode* lastEdited = nullptr;
    bool sameEvent = false; ///< until the message loop runs again: edits made by one event
    int quiet = 0;          ///< above 0 while the history itself or a recorded change writes the tree

    JUCE_DECLARE_NON_COPYABLE(EditHistory)
};
