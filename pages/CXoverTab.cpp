#include "pages/CXoverTab.h"

CXoverTab::CXoverTab(Croot& tree, PageLink& speakerLink, ResponseView& responseView)
    : root(tree), link(speakerLink), graph(responseView)
{
    setName("XoverTab");
    setSize(720, 260);
}

CXoverTab::~CXoverTab() = default;

void CXoverTab::applyModel(int newModelIndex)
{
    modelIndex = newModelIndex;
    repaint();
}
