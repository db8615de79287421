#pragma once

#include "model/FilterBankNodes.h"
#include "model/ParamEdits.h"
#include "model/SettingNodes.h"

#include <functional>

/** The root of the parameter tree: name "/", group 0, empty address. It
    creates its thirteen children in this order, which is also the order of
    preset text and of the value requests sent when going online: peq, hwl,
    delay, limiter, xover, input, position, eqmode, hwlmode, setup, lanecast,
    model, devname. The tree is built once and never changes shape, so node
    pointers stay valid for the whole run. */
class Croot : public Cnode
{
public:
    Croot();

    /** Gives every node of the tree its address (once, after construction). */
    void buildAddresses() { Cnode::buildAddresses(*this); }

    /** Looks a path up (no leading "/"), considering at most `length`
        characters. Each segment is the run of letters and digits at the start
        of what is left; it selects the first child whose name begins with it.
        If the character after a segment is not "/", the node found is the
        result (so "delay,fi" finds the delay node). Returns nullptr for no
        match, an empty segment or a trailing "/". */
    Cnode* findNode(const char* path, int length) const;
    /** The same for a zero-terminated path. */
    Cnode* findNode(const char* path) const;

    /** Calls `f` for every node that owns parameters, in tree order:
        peq/01..04, hwl/01..08, delay, limiter, xover, input, position, eqmode,
        hwlmode, setup, lanecast, model, devname. */
    void forEachMessageNode(const std::function<void(Cnode&)>& f) const;

    Cpeqsection& peq;
    Chwlsection& hwl;
    Cdelay& delay;
    Climiter& limiter;
    Cxover& xover;
    Cinput& input;
    Cposition& position;
    Ceqmode& eqmode;
    Chwlmode& hwlmode;
    Csetup& setup;
    Clanecast& lanecast;
    Cmodel& model;
    Cdevname& devname;

    /** Where the pages announce every user edit of this tree. */
    ParamEdits edits;
};

/** The one tree of the process, set by the application at start-up before
    the main window exists (tests set their own). */
extern Croot* theRoot;
