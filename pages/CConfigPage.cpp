#include "pages/CConfigPage.h"

#include "model/ModelCatalogue.h"

CConfigPage::CConfigPage(Croot& tree, PageLink& speakerLink) : root(tree), link(speakerLink)
{
    setSize(720, 470);
}

CConfigPage::~CConfigPage() = default;

void CConfigPage::applyModel(int newModelIndex)
{
    modelIndex = newModelIndex;
    // First: the tabs that adapt after this page read the flag.
    subwooferFlag = ModelCatalogue::isSubwoofer(newModelIndex);
    repaint();
}

void CConfigPage::updateChannelMeters(int, const float*) {}

void CConfigPage::showAnalogGain(float) {}
