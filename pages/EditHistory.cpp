/*
 * Turns edits of the tree's nodes into undo steps, and sends the nodes again on undo or redo while
 * the link is online. lastSeen holds each node's values as the next edit will find them, so
 * nodeEdited gets its "before" from there and its "after" from the node. Changes are recorded
 * after they happened, so a step's first perform does nothing but set its done flag. While quiet
 * is above zero, nodeEdited ignores what a replay or a tree change triggers.
 */
#include "pages/EditHistory.h"

#include "device/LinkInterfaces.h"
#include "model/Croot.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <utility>

/** One node's values before and after a user's edit. */
class EditHistory::NodeStep : public juce::UndoableAction
{
public:
    NodeStep(EditHistory& h, Cnode& n, TreeSnapshot::NodeValues was, TreeSnapshot::NodeValues is)
        : history(h), node(n), before(std::move(was)), after(std::move(is))
    {
    }

    bool perform() override
    {
        // The first time, the page has already done it.
        if (std::exchange(done, true))
            history.put(node, after);
        // JUCE's undo manager keeps an action only if perform returns true.
        return true;
    }

    bool undo() override
    {
        history.put(node, before);
        return true;
    }

    juce::UndoableAction* createCoalescedAction(juce::UndoableAction* next) override
    {
        // A drag's many edits of one node are one step: its first values and its last.
        auto* later = dynamic_cast<NodeStep*>(next);
        if (later == nullptr || &later->node != &node)
            return nullptr;
        // The merged step spans both edits: 100 to 110, then 110 to 120, becomes 100 to 120. The
        // undo manager owns the returned object.
        auto* both = new NodeStep(history, node, before, later->after);
        // The node already holds the later values and the manager does not perform a merged step,
        // so without this the first redo would be skipped.
        both->done = true;
        return both;
    }

    int getSizeInUnits() override { return 1; }

private:
    EditHistory& history;
    Cnode& node;
    TreeSnapshot::NodeValues before, after;
    bool done = false;
};

/** The whole tree before and after a change of many nodes (a Load). */
class EditHistory::TreeStep : public juce::UndoableAction
{
public:
    TreeStep(EditHistory& h, TreeSnapshot was, TreeSnapshot is)
        : history(h), before(std::move(was)), after(std::move(is))
    {
    }

    bool perform() override
    {
        if (std::exchange(done, true))
            history.restore(after);
        return true;
    }

    bool undo() override
    {
        history.restore(before);
        return true;
    }

    // The manager discards old steps by their total units, so a whole tree weighs more than one
    // node.
    int getSizeInUnits() override { return 23; }

private:
    EditHistory& history;
    TreeSnapshot before, after;
    bool done = false;
};

/** A step whose undo and redo are given as functions. */
class EditHistory::CustomStep : public juce::UndoableAction
{
public:
    CustomStep(std::function<void()> undoing, std::function<void()> redoing)
        : undoFunction(std::move(undoing)), redoFunction(std::move(redoing))
    {
    }

    bool perform() override
    {
        if (std::exchange(done, true) && redoFunction)
            redoFunction();
        return true;
    }

    bool undo() override
    {
        if (undoFunction)
            undoFunction();
        return true;
    }

    int getSizeInUnits() override { return 23; }

private:
    std::function<void()> undoFunction, redoFunction;
    bool done = false;
};

//==============================================================================
EditHistory::EditHistory(Croot& tree, PageLink& speakerLink, HeldPress held, Clock clock)
    : root(tree), link(speakerLink), heldPress(std::move(held)), now(std::move(clock))
{
    // The default names a press by its mouse-down time, so two drags never look like one, and 0
    // means no button is held.
    if (!heldPress)
        heldPress = []() -> juce::int64
        {
            const auto pointer = juce::Desktop::getInstance().getMainMouseSource();
            return pointer.isDragging() || pointer.getCurrentModifiers().isAnyMouseButtonDown()
                       ? pointer.getLastMouseDownTime().toMilliseconds()
                       : 0;
        };
    if (!now)
        now = [] { return juce::Time::getMillisecondCounter(); };

    lastSeen = TreeSnapshot::of(root);
    root.forEachMessageNode([this](Cnode& node) { node.addChangeListener(this); });
}

EditHistory::~EditHistory()
{
    // An update still pending must not reach a destroyed object, and the nodes must forget this
    // listener.
    cancelPendingUpdate();
    root.forEachMessageNode([this](Cnode& node) { node.removeChangeListener(this); });
}

void EditHistory::changeListenerCallback(juce::ChangeBroadcaster* source)
{
    // Whoever changed it (the speaker, a file, the user), this is the node
    // as the next edit finds it.
    auto* node = dynamic_cast<Cnode*>(source);
    if (node != nullptr && lastSeen.find(*node) != nullptr)
        lastSeen.set(*node, TreeSnapshot::capture(*node));
}

void EditHistory::handleAsyncUpdate()
{
    // Runs as a message after the event that triggered it, so later events no longer join the step
    // by this flag.
    sameEvent = false;
}

// Call this after the node has changed but before its change callback runs: that callback
// refreshes lastSeen, and the edit would then look like no change.
void EditHistory::nodeEdited(Cnode& node)
{
    if (quiet > 0)
        return;
    const auto* seen = lastSeen.find(node);
    if (seen == nullptr)
        return;
    auto after = TreeSnapshot::capture(node);
    if (after == *seen)
        return;
    auto before = *seen;
    lastSeen.set(node, after);

    const juce::int64 press = heldPress();
    const juce::uint32 t = now();
    // With a button held, an edit joins the open step only if it belongs to the same press.
    // Without one, the step must also have begun without a press, and the edit must come in the
    // same event or hit the same node within burstMs.
    const bool extends =
        stepOpen &&
        (press != 0 ? press == stepPress
                    : stepPress == 0 && (sameEvent || (&node == lastEdited && t - lastEditMs < burstMs)));
    // Without a new transaction, perform adds to the current one. Edits of different nodes then
    // stay separate actions but are undone together.
    if (!extends)
        undoManager.beginNewTransaction("Edit");
    stepOpen = true;
    stepPress = press;
    // Counted from the latest edit, so a steady series on one node stays one step however long it
    // lasts.
    lastEditMs = t;
    lastEdited = &node;
    // Without a button held, what else this event edits belongs to the same
    // step. A held press groups its edits alone, and needs no message at
    // every event of a drag to mark the event's end.
    sameEvent = press == 0;
    if (sameEvent)
        triggerAsyncUpdate();
    undoManager.perform(new NodeStep(*this, node, std::move(before), std::move(after)));
    edited();
}

// Runs the change with nodeEdited silenced, then records the whole tree as one step. A change that
// alters nothing adds no step, but still closes the open one. onUserEdit is not called here.
void EditHistory::recordTreeChange(const juce::String& name, const std::function<void()>& change)
{
    auto before = TreeSnapshot::of(root);
    ++quiet;
    change();
    --quiet;
    auto after = TreeSnapshot::of(root);
    lastSeen = after;
    stepOpen = false;
    if (after == before)
        return;
    undoManager.beginNewTransaction(name);
    undoManager.perform(new TreeStep(*this, std::move(before), std::move(after)));
}

// The caller has already done the action; redoing runs only after an undo. Either function may be
// empty.
void EditHistory::recordStep(const juce::String& name, std::function<void()> undoing,
                             std::function<void()> redoing, bool isEdit)
{
    stepOpen = false;
    undoManager.beginNewTransaction(name);
    undoManager.perform(new CustomStep(std::move(undoing), std::move(redoing)));
    // Nodes the action changed must not show up as part of the next edit.
    lastSeen = TreeSnapshot::of(root);
    if (isEdit)
        edited();
}

void EditHistory::put(Cnode& node, const TreeSnapshot::NodeValues& values)
{
    ++quiet;
    // A no-op never reaches the speaker.
    if (TreeSnapshot::restore(node, values) && link.isOnline())
        link.sendNode(node);
    --quiet;
    // Set at once rather than on the change callback, so an edit right after an undo starts from
    // the right values.
    lastSeen.set(node, values);
}

void EditHistory::restore(const TreeSnapshot& snapshot)
{
    ++quiet;
    snapshot.restoreInto(
        [this](Cnode& node)
        {
            if (link.isOnline())
                link.sendNode(node);
        });
    --quiet;
    lastSeen = TreeSnapshot::of(root);
}

bool EditHistory::canUndo() const
{
    return undoManager.canUndo();
}

bool EditHistory::canRedo() const
{
    return undoManager.canRedo();
}

bool EditHistory::undo()
{
    // Closed first, so that the next edit starts its own step even if the same button is still
    // held.
    stepOpen = false;
    if (!undoManager.undo())
        return false;
    edited();
    return true;
}

bool EditHistory::redo()
{
    stepOpen = false;
    if (!undoManager.redo())
        return false;
    edited();
    return true;
}

void EditHistory::clear()
{
    undoManager.clearUndoHistory();
    stepOpen = false;
    // The next edit is then measured from the tree as it is now.
    lastSeen = TreeSnapshot::of(root);
}

void EditHistory::edited()
{
    if (onUserEdit)
        onUserEdit();
}
