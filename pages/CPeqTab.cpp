#include "pages/CPeqTab.h"

CPeqTab::CPeqTab(Croot& tree, PageLink& speakerLink, ResponseView& responseView)
    : root(tree), link(speakerLink), graph(responseView)
{
    setName("PeqTab");
    setSize(720, 260);
}

CPeqTab::~CPeqTab() = default;

void CPeqTab::applyModel(int newModelIndex)
{
    modelIndex = newModelIndex;
    repaint();
}
