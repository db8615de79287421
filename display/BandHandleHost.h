#pragma once

#include <functional>

class Cpeq;

/** What the EQ graph's band handles need of the page that shows them: whether
    the "EQ" tab is current (handles change bands only then), the band nodes,
    and the EQ tab's two band operations. The equaliser page implements it;
    the graph and its handles sit below the pages and see only this.
    Message thread only. */
class BandHandleHost
{
public:
    virtual ~BandHandleHost() = default;

    /** True while the "EQ" tab is the current filter tab. */
    virtual bool isEqTabCurrent() const = 0;

    /** The node of EQ band `index` (0 to 3). */
    virtual Cpeq& bandNode(int index) = 0;

    /** A user edit of band `index`: `change` writes the band's node; when it
        changed anything the band is sent once, its controls show it and its
        section is designed once. The band becomes the selected one. */
    virtual void editBand(int index, const std::function<void(Cpeq&)>& change) = 0;

    /** Makes band `index` the selected one, on the graph and on the tab. */
    virtual void selectBand(int index) = 0;
};
