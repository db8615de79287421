#include "pages/CHwlTab.h"

CHwlTab::CHwlTab(Croot& tree, PageLink& speakerLink, ResponseView& responseView)
    : root(tree), link(speakerLink), graph(responseView)
{
    setName("HwlTab");
    setSize(720, 260);
}

CHwlTab::~CHwlTab() = default;
