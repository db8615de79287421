#include "EditorRig.h"

#include "model/SettingNodes.h"
#include "pages/CSetupPage.h"

#include <gtest/gtest.h>

using testing_support::pumpFor;
using testing_support::pumpUntil;

TEST(SetupPage, StartsOfflineWithNothingToConnectTo)
{
    EditorRig rig;
    auto& page = *theSetupPage;
    EXPECT_EQ(page.getBounds().getWidth(), 720);
    EXPECT_TRUE(page.isOffline());
    EXPECT_EQ(page.getPageModel(), 44);
    EXPECT_EQ(page.modelCode(), "44");
    EXPECT_EQ(page.getConnectionLabel().getText(), "- offline -");
    EXPECT_FALSE(page.getConnectButton().isEnabled());
    EXPECT_EQ(page.getConnectButton().getName(), "sync to speaker");
    EXPECT_EQ(page.getConnectButton().getBounds(), juce::Rectangle<int>(24, 30, 124, 24));
    EXPECT_EQ(page.getSearchButton().getName(), "search USB");
    EXPECT_TRUE(page.getSearchButton().isEnabled());
    EXPECT_TRUE(page.getOfflineModelList().isVisible());
    EXPECT_EQ(page.getOfflineModelList().getNumItems(), 43);
    EXPECT_EQ(page.getOfflineModelList().getText(), "");

    // Without a speaker, nothing takes the page online.
    page.speakerFound(2);
    page.enterOnlineMode();
    EXPECT_TRUE(page.isOffline());
    EXPECT_EQ(page.getConnectionLabel().getText(), "KX12");
}

TEST(SetupPage, OfflineModelListTitlesTheWindow)
{
    EditorRig rig;
    auto& list = theSetupPage->getOfflineModelList();
    theRoot->devname.speakername.parseText("Stage left");
    list.setSelectedId(12, juce::sendNotificationSync); // index 11
    EXPECT_EQ(rig.title(), "KORVANE Edit  [offline: GD82-P]");
    EXPECT_STREQ(theRoot->devname.speakername.getText(), "");
    EXPECT_EQ(theSetupPage->getPageModel(), 11);
    EXPECT_EQ(rig.editor->getCurrentModel(), 11);

    // Going offline again keeps the page's model but shows no model.
    theSetupPage->enterOfflineMode();
    EXPECT_EQ(rig.title(), "KORVANE Edit  [not connected!]");
    EXPECT_EQ(theSetupPage->getPageModel(), 11);
    EXPECT_EQ(list.getSelectedId(), 12);
}

TEST(SetupPage, ModelCodeFromAPresetFile)
{
    EditorRig rig;
    struct Case
    {
        const char* code;
        int model;
    } cases[] = {
        {"11", 11},  {"0", 0},   {"42", 42}, {"43", 42}, {"44", 42},          {"-1", 42},
        {"abc", 42}, {"7x", 42}, {"", 42},   {" 5", 42}, {"99999999999", 42},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.code);
        theSetupPage->setModelFromCode(c.code);
        EXPECT_EQ(theSetupPage->getPageModel(), c.model);
        EXPECT_EQ(theSetupPage->modelCode(), juce::String(c.model));
        EXPECT_EQ(theSetupPage->getOfflineModelList().getSelectedId(), c.model + 1);
        EXPECT_EQ(rig.editor->getCurrentModel(), c.model);
    }
    EXPECT_EQ(rig.title(), "KORVANE Edit  [offline: YV152M-P]");
}

TEST(SetupPage, AnUnknownModelFromTheSpeakerStaysOffline)
{
    EditorRig rig(true);
    ASSERT_TRUE(pumpUntil([] { return EditorRig::findAlert() != nullptr; }, 3000));
    theSetupPage->speakerFound(43);
    theSetupPage->enterOnlineMode();
    EXPECT_TRUE(theSetupPage->isOffline());
    EXPECT_EQ(rig.title(), "KORVANE Edit  [not connected!]");
    EXPECT_EQ(theSetupPage->modelCode(), "43");
    EditorRig::closeAlerts();
}
