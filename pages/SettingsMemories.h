#pragma once

#include "model/TreeSnapshot.h"

#include <array>
#include <functional>

class Croot;
class EditHistory;

/** Two memories of the speaker's settings, A and B, for comparing them by
    ear. The settings in the tree are always the current memory's (so a Load
    or a Recall fills it); the other one is kept aside. Switching keeps the
    current settings and puts the other memory's into the tree (online they
    are sent, so the speaker plays them); it is one step of the edit history,
    whose undo switches back. A memory never switched to starts as a copy of
    the other. Message thread only. */
class SettingsMemories
{
public:
    static constexpr int a = 0, b = 1;

    /** Compares the settings of `root`; switches are recorded in `history`.
        Both must outlive this object. */
    SettingsMemories(Croot& root, EditHistory& history);

    /** A or B: the memory the tree holds now. */
    int current() const noexcept { return currentMemory; }

    /** Makes `memory` current (nothing when it is already). */
    void switchTo(int memory);

    /** Copies the current settings into the other memory: both are the same
        until one of them is edited. Not a step of the history (the speaker's
        settings do not change). */
    void copyToOther();

    /** Called after every switch (also by undo and redo) and copy. */
    std::function<void()> onChange;

private:
    void exchange(int memory);

    Croot& root;
    EditHistory& history;
    int currentMemory = a;
    std::array<TreeSnapshot, 2> kept;
};
