#include "model/Croot.h"
#include "pages/CHwlTab.h"
#include "pages/CPeqPage.h"
#include "pages/CPeqTab.h"
#include "pages/CXoverTab.h"
#include "support/PageFakes.h"

#include <gtest/gtest.h>

TEST(PeqPage, HoldsAndPublishesTheThreeFilterTabs)
{
    {
        Croot root;
        page_fakes::FakePageLink link;
        CPeqPage page(root, link);
        EXPECT_EQ(page.getName(), "PeqPage");
        EXPECT_EQ(page.getBounds(), juce::Rectangle<int>(0, 0, 720, 470));

        auto& tabs = page.getTabs();
        EXPECT_EQ(tabs.getBounds(), juce::Rectangle<int>(0, 176, 720, 296));
        EXPECT_EQ(tabs.getTabBarDepth(), 30);
        EXPECT_EQ(tabs.getOrientation(), juce::TabbedButtonBar::TabsAtTop);
        EXPECT_EQ(tabs.getTabNames(), juce::StringArray({"EQ", "X-Over", "HWL"}));
        EXPECT_EQ(tabs.getCurrentTabIndex(), 0);

        const juce::Component* published[] = {thePeqTab, theXoverTab, theHwlTab};
        const char* names[] = {"PeqTab", "XoverTab", "HwlTab"};
        for (int i = 0; i < 3; ++i)
        {
            SCOPED_TRACE(names[i]);
            ASSERT_NE(published[i], nullptr);
            EXPECT_EQ(tabs.getTabContentComponent(i), published[i]);
            EXPECT_EQ(published[i]->getName(), names[i]);
            EXPECT_EQ(tabs.getTabBackgroundColour(i), juce::Colour(0xff666767));
        }
    }
    // The tabs went with the page; nothing points at them any more.
    EXPECT_EQ(thePeqTab, nullptr);
    EXPECT_EQ(theXoverTab, nullptr);
    EXPECT_EQ(theHwlTab, nullptr);
}
