#include "pages/CHwlTab.h"

CHwlTab::CHwlTab()
{
    setName("HwlTab");
    setSize(720, 260);
}

CHwlTab::~CHwlTab() = default;
