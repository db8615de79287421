#include "pages/CXoverTab.h"

CXoverTab::CXoverTab()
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
