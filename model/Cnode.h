#pragma once

#include <juce_events/juce_events.h>
#include <osc/OscReceivedElements.h>

#include <cstddef>
#include <string>

/** A node of the parameter tree that mirrors the speaker.

    Nodes form a tree whose paths are the speaker's OSC addresses. The children
    of a node form a singly linked ring in construction order: it starts at
    `firstChild` and its last element's `nextSibling` points back to the parent.
    A node without children has `firstChild` pointing to itself. A node owns its
    children and deletes them when it is destroyed.

    A node whose `kind` has bit 6 (64) set is a parameter (Cparam); for other
    nodes `kind` is the node's group number. Pages tell changed nodes apart by
    `kind` and `id`.

    Every node is a change broadcaster: a node notifies after storing a received
    message and after each parameter read from text. Only the message thread
    touches the tree. */
class Cnode : public juce::ChangeBroadcaster
{
public:
    /** The size of a buffer that holds any node's text form. */
    static constexpr size_t textBufferSize = 256;
    /** Longest address (terminator included); every address of the tree fits. */
    static constexpr size_t maxAddressLength = 40;
    /** Bit of `kind` that marks a parameter. */
    static constexpr int parameterBit = 64;

    /** A node with a name (kept by pointer: pass a string that outlives the
        node, such as a literal), a kind and an id. No address yet, no children,
        no parent. */
    Cnode(const char* name, int kind, int id);

    /** A numbered node: the name is `format` applied to `number` (e.g. "%02d"
        gives "01"), held in the node's own 4-character buffer. */
    Cnode(int number, const char* format, int kind, int id);

    /** Deletes the children. */
    ~Cnode() override;

    /** Passes the call to every child that is not a parameter. */
    virtual void refresh();

    /** Stores the arguments of a received message. Message nodes read every
        argument, require the end of the message and only then store and
        notify; a missing, surplus or mistyped argument raises the OSC library's
        exception with nothing stored. The base does nothing. */
    virtual void handleMessage(osc::ReceivedMessageArgumentStream& args);

    /** Builds this node's message with the given address (callers pass the
        node's own `address`) and hands it to queueMessage(). The base does
        nothing. */
    virtual void sendMessage(const char* address);

    /** Reads the node's parameters from text, one value per parameter, blanks
        skipped between them; notifies after each parameter read. Returns 0, or
        -1 at the first parameter that cannot read its value (parameters before
        it keep what they read). Text that ends early leaves the remaining
        parameters unchanged and is not an error. */
    virtual int parseText(const char* text);

    /** Writes, for each parameter in order, a blank and the parameter's text,
        then a terminator. Returns 0. `bufferSize` must be at least 1. */
    virtual int writeText(char* buffer, size_t bufferSize = textBufferSize);

    /** Appends `child` to the end of the ring and takes ownership of it. */
    void addChild(Cnode* child);

    /** Appends `child` and returns it, for keeping a typed reference. */
    template <typename NodeType> NodeType& adopt(NodeType* child)
    {
        addChild(child);
        return *child;
    }

    /** True for a parameter (Cparam). */
    bool isParameter() const noexcept { return (kind & parameterBit) != 0; }

    /** True if the node has at least one child. */
    bool hasChildren() const noexcept { return firstChild != this; }

    /** The OSC type-tag characters of the node's parameters, in order ("i"
        integer, "s" choice or text, "f" linear or logarithmic), e.g. "sfff". */
    std::string typeTags() const;

    /** Gives every node below `node` its address: the node's address, "/" and
        the child's name, recursively. The root's address is empty, so the
        delay node becomes "/delay" and the first EQ band "/peq/01". */
    static void buildAddresses(Cnode& node);

    /** Calls `f` for each child in ring order. */
    template <typename Function> void forEachChild(Function&& f) const
    {
        for (Cnode* c = firstChild; c != this && c != nullptr; c = c->nextSibling)
            f(*c);
    }

    Cnode* nextSibling;
    Cnode* firstChild;
    Cnode* parent = nullptr;
    int kind;
    int id;
    const char* name;
    char address[maxAddressLength] = {};
    int addressLength = 0;

private:
    char numberName[4] = {};

    JUCE_DECLARE_NON_COPYABLE(Cnode)
};
