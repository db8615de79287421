/*
 * Opens message boxes through AlertDialogs, checks how each one looks and presses one of its
 * buttons. A table of five rows drives one loop, and every row must end with its alert gone before
 * the next row opens its own. The answers are collected in variables outside the table, so the
 * rows depend on their order: the first question is answered with Connect, the second with Cancel.
 */
#include "EditorRig.h"

#include <gtest/gtest.h>

using testing_support::pumpUntil;

namespace
{
juce::String messageOf(juce::AlertWindow& alert)
{
    // The accessible label reads "title. message".
    for (auto* child : alert.getChildren())
        if (auto* label = dynamic_cast<juce::Label*>(child))
            return label->getText();
    // An alert without a label gives an empty text, so the caller's comparison fails instead of a
    // null label being read.
    return {};
}
} // namespace

TEST(AlertDialogs, ShowTheLinksBoxesAndReportTheAnswers)
{
    // Centred on a window off the screen's middle.
    juce::Component owner;
    // The centre to expect is x 40 + 300 = 340 and y 30 + 200 = 230.
    owner.setBounds(40, 30, 600, 400);
    owner.addToDesktop(0);
    AlertDialogs dialogs(owner);
    int answers = 0;
    bool connect = false;
    int closed = 0;

    struct Case
    {
        std::function<void()> show;
        const char* title;
        const char* message;
        juce::MessageBoxIconType icon;
        const char* press;
    } cases[] = {
        {[&] { dialogs.askConnect("KX12", [&](bool c) { ++answers, connect = c; }); },
         "KX12 Speaker connected!", "Request all data and lose current settings?",
         juce::MessageBoxIconType::QuestionIcon, "Connect"},
        {[&] { dialogs.askConnect("KX12", [&](bool c) { ++answers, connect = c; }); },
         "KX12 Speaker connected!", "Request all data and lose current settings?",
         juce::MessageBoxIconType::QuestionIcon, "Cancel"},
        {[&] { dialogs.showIncompatibleFirmware(); }, "Incompatible Speaker Firmware!",
         "Please update to latest version", juce::MessageBoxIconType::WarningIcon, "Ok"},
        {[&] { dialogs.showConnectionError(); }, "USB connection error!", "Speaker will be disconnected",
         juce::MessageBoxIconType::WarningIcon, "Ok"},
        {[&] { dialogs.showSpeakerAlert("Overheat", [&] { ++closed; }); },
         "Alert message from speaker:", "Overheat", juce::MessageBoxIconType::WarningIcon, "Ok"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.title + std::string(" / ") + c.press);
        c.show();
        auto* alert = EditorRig::findAlert();
        ASSERT_NE(alert, nullptr);
        EXPECT_EQ(alert->getName(), c.title);
        EXPECT_EQ(messageOf(*alert), juce::String(c.title) + ". " + c.message);
        EXPECT_EQ(alert->getAlertType(), c.icon);
        // Two pixels of slack absorb the rounding when a width or height is odd.
        EXPECT_NEAR(alert->getScreenBounds().getCentreX(), owner.getScreenBounds().getCentreX(), 2);
        EXPECT_NEAR(alert->getScreenBounds().getCentreY(), owner.getScreenBounds().getCentreY(), 2);
        auto* button = EditorRig::findButton(*alert, c.press);
        ASSERT_NE(button, nullptr);
        // triggerClick only posts the click, so the loop has to be pumped before the alert can
        // close.
        button->triggerClick();
        EXPECT_TRUE(pumpUntil([] { return EditorRig::findAlert() == nullptr; }));
        if (juce::String(c.press) == "Connect")
        {
            EXPECT_TRUE(answers == 1 && connect);
        }
        if (juce::String(c.press) == "Cancel")
        {
            EXPECT_TRUE(answers == 2 && !connect);
        }
    }
    // Only the speaker alert's row passes this callback, so one call in total shows that it ran
    // exactly once.
    EXPECT_EQ(closed, 1);
}
