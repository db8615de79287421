#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

class Cnode;
class Croot;

/** The values of message nodes at one moment, exactly as the parameters hold
    them (steps, thousandths of a step, texts), so that they can be put back
    without a round trip through text. A snapshot refers to the nodes of one
    tree, which must outlive it. Message thread only. */
class TreeSnapshot
{
public:
    /** The parameters of one node, in order. */
    struct NodeValues
    {
        std::vector<int> values;        ///< each parameter's stored value
        std::vector<std::string> texts; ///< each parameter's text (empty but for text parameters)
        bool operator==(const NodeValues& other) const
        {
            return values == other.values && texts == other.texts;
        }
        bool operator!=(const NodeValues& other) const { return !(*this == other); }
    };

    /** An empty snapshot. */
    TreeSnapshot() = default;

    /** Every message node of `root`, in tree order. */
    static TreeSnapshot of(const Croot& root);

    /** The parameters of `node` now. */
    static NodeValues capture(const Cnode& node);

    /** Puts `values` into `node`'s parameters (clamped to their ranges) and,
        when anything changed, notifies the node's listeners once. Returns
        whether anything changed. */
    static bool restore(Cnode& node, const NodeValues& values);

    /** Puts every node of the snapshot back; calls `changed` for each node
        whose values differed, in tree order. */
    void restoreInto(const std::function<void(Cnode&)>& changed = {}) const;

    /** The values kept for `node`, or null when the snapshot has none. */
    const NodeValues* find(const Cnode& node) const;

    /** Keeps `values` for `node` (replacing what was kept for it). */
    void set(Cnode& node, NodeValues values);

    bool isEmpty() const noexcept { return nodes.empty(); }

    /** True when both keep the same nodes with the same values. */
    bool operator==(const TreeSnapshot& other) const { return nodes == other.nodes; }
    bool operator!=(const TreeSnapshot& other) const { return !(*this == other); }

private:
    std::vector<std::pair<Cnode*, NodeValues>> nodes;
};
