#pragma once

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

    /** Refreshes the band's controls from its node and redesigns its section. */
    virtual void showBand(Cpeq& band) = 0;

    /** Sends band `index` to the speaker, redesigns its section, repaints the
        graph and moves the tab's highlight frame to the band. */
    virtual void sendBand(int index) = 0;
};
