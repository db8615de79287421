/*
 * Implements a tree of named nodes whose parameter children are read from and written to
 * blank-separated text. Siblings form a ring: the last child's nextSibling points back to the
 * parent, so walks stop on reaching `this`.
 */
#include "model/Cnode.h"

#include "model/Cparam.h"
#include "model/NumberText.h"

#include <cstring>

// A node without children is its own firstChild, so the loops end at once.
Cnode::Cnode(const char* nodeName, int nodeKind, int nodeId)
    : nextSibling(nullptr), firstChild(this), kind(nodeKind), id(nodeId), name(nodeName)
{
}

Cnode::Cnode(int number, const char* nameFormat, int nodeKind, int nodeId)
    : nextSibling(nullptr), firstChild(this), kind(nodeKind), id(nodeId), name(numberName)
{
    formatText(numberName, sizeof(numberName), nameFormat, number);
}

Cnode::~Cnode()
{
    Cnode* c = firstChild;
    while (c != this && c != nullptr)
    {
        // Read before the delete, which frees the link. Children are owned and must come from new.
        Cnode* next = c->nextSibling;
        delete c;
        c = next;
    }
}

void Cnode::refresh()
{
    forEachChild(
        [](Cnode& c)
        {
            if (!c.isParameter())
                c.refresh();
        });
}

void Cnode::handleMessage(osc::ReceivedMessageArgumentStream&) {}

void Cnode::sendMessage(const char*) {}

// Values go to parameters in child order. A failure returns -1 but keeps the values already
// parsed.
int Cnode::parseText(const char* text)
{
    const char* p = text;
    for (Cnode* c = firstChild; c != this && c != nullptr; c = c->nextSibling)
    {
        if (!c->isParameter())
            continue;
        while (*p == ' ')
            ++p;
        // Text that ends here (say after trailing blanks) leaves the remaining
        // parameters as they are, exactly as text that ends after a value.
        if (*p == 0)
            break;
        const int used = c->parseText(p);
        if (used < 1)
            return -1;
        sendChangeMessage();
        p += used;
        // Anything but a blank after a value ends the parse, still with success.
        if (*p != ' ')
            break;
        ++p;
    }
    return 0;
}

// Each value gets a leading blank, as in " 3 5". The result is 0 even when the buffer cuts the
// list short.
int Cnode::writeText(char* buffer, size_t bufferSize)
{
    if (bufferSize == 0)
        return 0;
    size_t length = 0;
    buffer[0] = 0;
    for (Cnode* c = firstChild; c != this && c != nullptr; c = c->nextSibling)
    {
        if (!c->isParameter())
            continue;
        if (length + 1 >= bufferSize)
            break;
        buffer[length++] = ' ';
        buffer[length] = 0;
        const int written = c->writeText(buffer + length, bufferSize - length);
        if (written <= 0)
            break;
        length += (size_t) written;
    }
    buffer[length] = 0;
    return 0;
}

void Cnode::addChild(Cnode* child)
{
    child->parent = this;
    // Closes the ring before the child is linked in.
    child->nextSibling = this;
    if (firstChild == this)
    {
        firstChild = child;
        return;
    }
    Cnode* last = firstChild;
    while (last->nextSibling != this)
        last = last->nextSibling;
    last->nextSibling = child;
}

std::string Cnode::typeTags() const
{
    std::string tags;
    forEachChild(
        [&tags](Cnode& c)
        {
            if (c.isParameter())
                tags += static_cast<Cparam&>(c).typeTag();
        });
    return tags;
}

// Works from the top down, so the starting node's address must already be set: "/a" with child "b"
// gives "/a/b".
void Cnode::buildAddresses(Cnode& node)
{
    node.forEachChild(
        [&node](Cnode& c)
        {
            formatText(c.address, sizeof(c.address), "%s/%s", node.address, c.name);
            c.addressLength = (int) std::strlen(c.address);
            buildAddresses(c);
        });
}
