/*
 * Copies parameter values out of message nodes and writes them back. capture() and restore() walk
 * a node's children in the same order, so a value is matched to its parameter by position alone.
 * The nodes are held as plain pointers, which also serve as the keys for find() and set().
 */
#include "model/TreeSnapshot.h"

#include "model/Cparam.h"
#include "model/Croot.h"

#include <algorithm>

TreeSnapshot TreeSnapshot::of(const Croot& root)
{
    TreeSnapshot snapshot;
    root.forEachMessageNode([&](Cnode& node) { snapshot.nodes.emplace_back(&node, capture(node)); });
    return snapshot;
}

TreeSnapshot::NodeValues TreeSnapshot::capture(const Cnode& node)
{
    NodeValues kept;
    node.forEachChild(
        [&](Cnode& child)
        {
            if (!child.isParameter())
                return;
            const auto& parameter = static_cast<const Cparam&>(child);
            kept.values.push_back(parameter.value);
            // Other kinds add an empty text, so that one index serves both lists.
            kept.texts.emplace_back(parameter.kind == Cparam::textKind ? parameter.getText() : "");
        });
    return kept;
}

bool TreeSnapshot::restore(Cnode& node, const NodeValues& kept)
{
    bool changed = false;
    size_t i = 0;
    node.forEachChild(
        [&](Cnode& child)
        {
            // Children that are no parameters return before the index advances, just as capture()
            // skips them; parameters beyond the kept values stay as they are.
            if (!child.isParameter() || i >= kept.values.size())
                return;
            auto& parameter = static_cast<Cparam&>(child);
            if (parameter.kind == Cparam::textKind)
            {
                if (kept.texts[i] != parameter.getText())
                {
                    parameter.parseText(kept.texts[i].c_str());
                    changed = true;
                }
            }
            else
            {
                // The stored value itself: setValue would drop a logarithmic
                // parameter's thousandths.
                const int value = std::clamp(kept.values[i], parameter.minValue, parameter.maxValue);
                if (value != parameter.value)
                {
                    parameter.value = value;
                    changed = true;
                }
            }
            ++i;
        });
    // Sent after the loop, so listeners find the whole node restored.
    if (changed)
        node.sendChangeMessage();
    return changed;
}

void TreeSnapshot::restoreInto(const std::function<void(Cnode&)>& changed) const
{
    // restore() stands first in the condition: the node is put back even when no callback was
    // given.
    for (const auto& [node, kept] : nodes)
        if (restore(*node, kept) && changed)
            changed(*node);
}

const TreeSnapshot::NodeValues* TreeSnapshot::find(const Cnode& node) const
{
    for (const auto& entry : nodes)
        if (entry.first == &node)
            return &entry.second;
    return nullptr;
}

void TreeSnapshot::set(Cnode& node, NodeValues kept)
{
    for (auto& entry : nodes)
        if (entry.first == &node)
        {
            entry.second = std::move(kept);
            return;
        }
    // A node not kept before goes to the end, which matters to operator==, as it compares in
    // order.
    nodes.emplace_back(&node, std::move(kept));
}
