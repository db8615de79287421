/*
 * Builds the fixed top level of the parameter tree and offers two ways through it: lookup by path
 * and a visit to the nodes that own parameters. Both follow the sibling rings, where coming back
 * to the parent marks the end.
 */
#include "model/Croot.h"

#include <cstring>

Croot* theRoot = nullptr;

// Members are initialised in the order the header declares them, whatever this list says, so that
// declaration order fixes the ring.
Croot::Croot()
    : Cnode("/", 0, 0), peq(adopt(new Cpeqsection())), hwl(adopt(new Chwlsection())),
      delay(adopt(new Cdelay())), limiter(adopt(new Climiter())), xover(adopt(new Cxover())),
      input(adopt(new Cinput())), position(adopt(new Cposition())), eqmode(adopt(new Ceqmode())),
      hwlmode(adopt(new Chwlmode())), setup(adopt(new Csetup())), lanecast(adopt(new Clanecast())),
      model(adopt(new Cmodel())), devname(adopt(new Cdevname()))
{
}

namespace
{
bool isAlphanumeric(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
} // namespace

Cnode* Croot::findNode(const char* path, int length) const
{
    if (path == nullptr)
        return nullptr;

    const Cnode* current = this;
    int pos = 0;
    for (;;)
    {
        int segment = 0;
        while (pos + segment < length && isAlphanumeric(path[pos + segment]))
            ++segment;
        if (segment == 0)
            return nullptr;

        Cnode* found = nullptr;
        // Ring order settles ambiguous prefixes: "hwl" finds hwl, which comes before hwlmode,
        // while "hwlm" finds hwlmode.
        for (Cnode* c = current->firstChild; c != current; c = c->nextSibling)
        {
            if (std::strncmp(c->name, path + pos, (size_t) segment) == 0)
            {
                found = c;
                break;
            }
        }
        if (found == nullptr)
            return nullptr;

        pos += segment;
        // Testing the length first means the path needs no terminator.
        if (pos >= length || path[pos] != '/')
            return found;
        ++pos;
        current = found;
    }
}

Cnode* Croot::findNode(const char* path) const
{
    return path == nullptr ? nullptr : findNode(path, (int) std::strlen(path));
}

namespace
{
void walk(const Cnode& node, const std::function<void(Cnode&)>& f)
{
    for (Cnode* c = node.firstChild; c != &node; c = c->nextSibling)
    {
        // One parameter is enough to report the node, once, and end its scan, so child nodes
        // placed after a parameter would not be visited.
        if (c->isParameter())
        {
            f(const_cast<Cnode&>(node));
            return;
        }
        walk(*c, f);
    }
}
} // namespace

void Croot::forEachMessageNode(const std::function<void(Cnode&)>& f) const
{
    walk(*this, f);
}
