/*
 * A switch by the user, its undo and its redo all go through exchange(), which records nothing
 * itself; only switchTo() adds a step.
 */
#include "pages/SettingsMemories.h"

#include "pages/EditHistory.h"

SettingsMemories::SettingsMemories(Croot& tree, EditHistory& edits) : root(tree), history(edits) {}

void SettingsMemories::switchTo(int memory)
{
    if ((memory != a && memory != b) || memory == currentMemory)
        return;
    // Kept by value for the undo, since exchange() changes currentMemory.
    const int from = currentMemory;
    exchange(memory);
    // One switch, one step: its undo is the switch back, not a replay of
    // every node it changed.
    history.recordStep(
        "Compare", [this, from] { exchange(from); }, [this, memory] { exchange(memory); }, true);
}

void SettingsMemories::exchange(int memory)
{
    // Taken before restore() overwrites the tree, or the edits made in this memory would be lost.
    kept[(size_t) currentMemory] = TreeSnapshot::of(root);
    if (kept[(size_t) memory].isEmpty())
        kept[(size_t) memory] = kept[(size_t) currentMemory];
    currentMemory = memory;
    history.restore(kept[(size_t) memory]);
    if (onChange)
        onChange();
}

void SettingsMemories::copyToOther()
{
    kept[(size_t) (1 - currentMemory)] = TreeSnapshot::of(root);
    if (onChange)
        onChange();
}
