#include "pages/CPeqTab.h"

CPeqTab::CPeqTab()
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
