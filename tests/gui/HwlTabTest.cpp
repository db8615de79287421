#include "EditorRig.h"

#include "device/OscCom.h"
#include "display/ResponseMath.h"
#include "model/Croot.h"
#include "pages/CHwlTab.h"
#include "pages/CPeqPage.h"
#include "pages/CSetupPage.h"
#include "pages/HwlLearnThread.h"
#include "support/MessageLoop.h"
#include "support/PageFakes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using testing_support::dispatchPending;
using testing_support::pumpFor;
using testing_support::pumpUntil;

namespace
{

struct Tree
{
    Tree() { root.buildAddresses(); }
    Croot root;
};

using Calls = std::vector<std::string>;

juce::ProgressBar* progressBarOf(juce::Component& window)
{
    for (auto* child : window.getChildren())
        if (auto* bar = dynamic_cast<juce::ProgressBar*>(child))
            return bar;
    return nullptr;
}

/** The window's progress as its bar reads it. */
double progressOf(juce::Component& window)
{
    auto* bar = progressBarOf(window);
    auto* handler = bar != nullptr ? bar->getAccessibilityHandler() : nullptr;
    auto* value = handler != nullptr ? handler->getValueInterface() : nullptr;
    return value != nullptr ? value->getCurrentValue() : -2.0;
}

/** The window's text as its accessible label carries it: "title. message". */
juce::String textOf(juce::Component& window)
{
    for (auto* child : window.getChildren())
        if (auto* label = dynamic_cast<juce::Label*>(child))
            return label->getText();
    return {};
}

/** The learn run's progress window while it is up, or null. */
juce::AlertWindow* progressWindow()
{
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* window = dynamic_cast<juce::AlertWindow*>(desktop.getComponent(i)))
            if (window->isVisible() && progressBarOf(*window) != nullptr)
                return window;
    return nullptr;
}

/** A click, delivered (triggerClick posts it). */
void press(juce::Button& button)
{
    button.triggerClick();
    dispatchPending();
}

/** Presses `text` on `alert` (the first alert window when null); false when
    there is none or no such button. */
bool answer(const juce::String& text, juce::Component* alert = nullptr)
{
    if (alert == nullptr)
        alert = EditorRig::findAlert();
    auto* button = alert != nullptr ? EditorRig::findButton(*alert, text) : nullptr;
    if (button == nullptr)
        return false;
    press(*button);
    return true;
}

class HwlTab : public ::testing::Test
{
protected:
    HwlTab() { link.online = true; }
    ~HwlTab() override { EditorRig::closeAlerts(); }

    /** The speaker reports "/hwlmode". */
    void receiveMode(int mode)
    {
        tree.root.hwlmode.mode.setValue(mode);
        tree.root.hwlmode.sendChangeMessage();
        dispatchPending();
    }

    /** The speaker reports filter `number` (1..8). */
    void receiveFilter(int number, float hz, float gainDb, float q)
    {
        auto& filter = *tree.root.hwl.bands[(size_t) number - 1];
        filter.freq.setFloat(hz);
        filter.gain.setFloat(gainDb);
        filter.qual.setFloat(q);
        filter.sendChangeMessage();
        dispatchPending();
    }

    /** "Autom", "Single", "Learn" as on (1) or off (0), e.g. "100". */
    std::string modeButtons()
    {
        std::string shown;
        for (auto* button : {&tab.getAutomButton(), &tab.getSingleButton(), &tab.getLearnButton()})
            shown += button->getToggleState() ? '1' : '0';
        return shown;
    }

    /** Clicks "Learn" and answers the question with "Start". */
    void startLearning()
    {
        press(tab.getLearnButton());
        ASSERT_TRUE(pumpUntil([] { return EditorRig::findAlert() != nullptr; }, 1000));
        ASSERT_TRUE(answer("Start"));
        ASSERT_TRUE(pumpUntil([] { return progressWindow() != nullptr; }, 1000));
    }

    Tree tree;
    page_fakes::ValueRecordingLink link;
    page_fakes::FakeResponseView graph;
    CHwlTab tab{tree.root, link, graph};
};
} // namespace

TEST_F(HwlTab, LearnWhileOfflineAsksNothingAndSendsNothing)
{
    EXPECT_EQ(tab.getName(), "HwlTab");
    EXPECT_EQ(tab.getLearnButton().getBounds(), juce::Rectangle<int>(16, 76, 80, 24));
    EXPECT_EQ(tab.getLearnButton().findColour(juce::TextButton::buttonOnColourId), juce::Colour(0xfff37c21));
    EXPECT_EQ(tab.getIndicator(7).getBounds(), juce::Rectangle<int>(540, 34, 24, 24));

    link.online = false;
    press(tab.getLearnButton());
    pumpFor(50);
    EXPECT_EQ(EditorRig::findAlert(), nullptr);
    EXPECT_EQ(modeButtons(), "000");
    EXPECT_EQ(tab.getLearnRun(), nullptr);
    EXPECT_TRUE(link.calls.empty());
}

TEST_F(HwlTab, ModeButtonsSendEachReportAndShowWhatTheSpeakerSays)
{
    receiveMode(1);
    EXPECT_EQ(modeButtons(), "100");

    // The active mode again: off.
    press(tab.getAutomButton());
    EXPECT_EQ(link.calls, (Calls{"send /hwlmode 0"}));
    receiveMode(0);
    EXPECT_EQ(modeButtons(), "000");

    // Another mode while one is on: the group reports both, the one switched off first.
    receiveMode(1);
    link.calls.clear();
    press(tab.getSingleButton());
    EXPECT_EQ(link.calls, (Calls{"send /hwlmode 0", "send /hwlmode 2"}));
    EXPECT_EQ(modeButtons(), "010");
    receiveMode(2);
    EXPECT_EQ(modeButtons(), "010");
    // Resetting is no state the buttons show.
    receiveMode(4);
    EXPECT_EQ(modeButtons(), "010");
}

TEST_F(HwlTab, ResetAllAsksFirst)
{
    receiveMode(1);
    press(tab.getResetButton());
    ASSERT_TRUE(pumpUntil([] { return EditorRig::findAlert() != nullptr; }, 1000));
    auto* question = EditorRig::findAlert();
    EXPECT_EQ(question->getName(), "Reset HWL");
    EXPECT_EQ(textOf(*question), "Reset HWL. Do you want to reset all filters?");
    EXPECT_EQ(question->getAlertType(), juce::MessageBoxIconType::QuestionIcon);
    ASSERT_TRUE(answer("Cancel"));
    ASSERT_TRUE(pumpUntil([] { return EditorRig::findAlert() == nullptr; }, 1000));
    EXPECT_TRUE(link.calls.empty());

    press(tab.getResetButton());
    ASSERT_TRUE(pumpUntil([] { return EditorRig::findAlert() != nullptr; }, 1000));
    ASSERT_TRUE(answer("Yes"));
    ASSERT_TRUE(pumpUntil([] { return EditorRig::findAlert() == nullptr; }, 1000));
    EXPECT_EQ(link.calls, (Calls{"send /hwlmode 4"}));
    EXPECT_EQ(modeButtons(), "100");
}

TEST_F(HwlTab, ActiveFiltersLightTheirIndicatorAndShapeTheCurve)
{
    receiveFilter(5, 1000.0f, -6.0f, 35.0f);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(tab.getIndicator(i).getToggleState(), i == 4) << i;
    EXPECT_NEAR(hwlResponse(1000.0f), -6.0f, 0.05f);
    EXPECT_EQ(graph.changes, 1);

    // A click does not change what the speaker reported.
    press(tab.getIndicator(4));
    press(tab.getIndicator(2));
    EXPECT_TRUE(tab.getIndicator(4).getToggleState());
    EXPECT_FALSE(tab.getIndicator(2).getToggleState());

    receiveFilter(5, 1000.0f, 0.0f, 35.0f);
    EXPECT_FALSE(tab.getIndicator(4).getToggleState());
    EXPECT_NEAR(hwlResponse(1000.0f), 0.0f, 0.001f);
    EXPECT_EQ(graph.changes, 2);

    // The section node is no filter.
    tree.root.hwl.sendChangeMessage();
    dispatchPending();
    EXPECT_EQ(graph.changes, 2);
    EXPECT_TRUE(link.calls.empty());
}

TEST_F(HwlTab, LearnSendsThreeCountsThirtyTwoStepsAndEndsQuietly)
{
    // The test moves the run on itself: a wait of the run ends early when its
    // thread is notified, so each step goes on once the bar has shown it, and
    // the end once its message is up. A busy machine then misses none of them.
    constexpr int never = 60000;
    tab.setLearnTiming(never, never);
    for (int startMode : {0, 1})
    {
        SCOPED_TRACE(startMode);
        receiveMode(startMode);
        link.calls.clear();

        press(tab.getLearnButton());
        ASSERT_TRUE(pumpUntil([] { return EditorRig::findAlert() != nullptr; }, 1000));
        auto* question = EditorRig::findAlert();
        EXPECT_EQ(question->getName(), "HWL Learn Function");
        EXPECT_EQ(textOf(*question),
                  "HWL Learn Function. Will be triggering loud feedback.\n Protect your hearing!");
        EXPECT_EQ(question->getAlertType(), juce::MessageBoxIconType::QuestionIcon);
        // "Autom" was switched off on the way, before the question.
        EXPECT_EQ(link.calls, startMode == 1 ? Calls{"send /hwlmode 0"} : Calls{});
        ASSERT_TRUE(answer("Start"));
        // The answer reaches the tab through the alert's own callback, a
        // message after the click.
        ASSERT_TRUE(pumpUntil([&] { return link.calls.size() == (startMode == 1 ? 2u : 1u); }, 1000))
            << link.calls.size();
        EXPECT_EQ(link.calls.back(), "send /hwlmode 3");
        auto* run = tab.getLearnRun();
        ASSERT_NE(run, nullptr);

        ASSERT_TRUE(pumpUntil([] { return progressWindow() != nullptr; }, 1000));
        auto* window = progressWindow();
        EXPECT_EQ(window->getName(), "HWL Learn Function");
        EXPECT_NE(EditorRig::findButton(*window, "Cancel"), nullptr);
        EXPECT_TRUE(window->isCurrentlyModal());

        // Step by step, each shown as its share of the bar, then the end.
        for (int step = 0; step < HwlLearnThread::stepCount; ++step)
        {
            ASSERT_TRUE(pumpUntil([&] { return progressOf(*window) == step / 32.0; }, 3000))
                << "step " << step << ", the bar shows " << progressOf(*window);
            run->notify();
        }
        ASSERT_TRUE(
            pumpUntil([&] { return textOf(*window).endsWith("HWL Learn Function completed!"); }, 3000))
            << textOf(*window);
        EXPECT_EQ(progressOf(*window), -1.0);
        run->notify();
        ASSERT_TRUE(pumpUntil([] { return progressWindow() == nullptr; }, 3000));
        EXPECT_EQ(tab.getLearnRun(), nullptr);
        // Nothing more: the speaker ends its learn mode itself.
        ASSERT_FALSE(link.calls.empty());
        EXPECT_EQ(link.calls.back(), "send /hwlmode 3");
        EXPECT_EQ(modeButtons(), "001");
    }
}

TEST_F(HwlTab, CancelAtTheRealPaceEndsWithinOneStepAndSendsOff)
{
    startLearning();
    auto* window = progressWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(pumpUntil(
        [&]
        { return textOf(*window).endsWith("Generating short impulses for triggering acoustic feedback..."); },
        500));

    // Two steps of 1010 ms.
    juce::uint32 firstStep = 0;
    ASSERT_TRUE(pumpUntil([&] { return progressOf(*window) >= 1.0 / 32.0; }, 2000));
    firstStep = juce::Time::getMillisecondCounter();
    ASSERT_TRUE(pumpUntil([&] { return progressOf(*window) >= 2.0 / 32.0; }, 2000));
    const auto stepMs = (int) (juce::Time::getMillisecondCounter() - firstStep);
    EXPECT_NEAR(stepMs, 1010, 150);
    EXPECT_EQ(progressOf(*window), 2.0 / 32.0);

    link.calls.clear();
    const auto cancelled = juce::Time::getMillisecondCounter();
    ASSERT_TRUE(answer("Cancel", window));
    ASSERT_TRUE(pumpUntil([] { return progressWindow() == nullptr; }, 2000));
    EXPECT_LT((int) (juce::Time::getMillisecondCounter() - cancelled), 1000);
    EXPECT_EQ(tab.getLearnRun(), nullptr);
    pumpFor(100);
    EXPECT_EQ(link.calls, (Calls{"send /hwlmode 0"}));
}

// The whole editor: the link to the simulated speaker is lost mid-run.
TEST(HwlLearn, EndsAtOnceWhenTheSpeakerIsLost)
{
    EditorRig rig(true);
    ASSERT_TRUE(rig.answerConnectQuestion("Connect"));
    ASSERT_TRUE(pumpUntil([] { return theOscCom->isOnline(); }, 3000));
    auto& tab = *theHwlTab;

    press(tab.getLearnButton());
    ASSERT_TRUE(pumpUntil([] { return EditorRig::findAlert() != nullptr; }, 1000));
    ASSERT_TRUE(answer("Start"));
    ASSERT_TRUE(pumpUntil([] { return progressWindow() != nullptr; }, 1000));
    ASSERT_TRUE(
        pumpUntil([&] { return rig.sim->withSpeaker([](SimSpeaker& s) { return s.isLearning(); }); }, 2000));
    ASSERT_NE(tab.getLearnRun(), nullptr);

    // The speaker stops answering; the next edit finds out.
    rig.sim->setSilent(true);
    theRoot->delay.sendMessage(theRoot->delay.address);
    ASSERT_TRUE(rig.advanceLinkClockUntil([] { return !theOscCom->isOnline(); }));
    ASSERT_TRUE(pumpUntil([&] { return tab.getLearnRun() == nullptr; }, 300));
    // What is left on the screen is the connection error alone.
    auto* alert = EditorRig::findAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->getName(), "USB connection error!");
    int windows = 0;
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (dynamic_cast<juce::AlertWindow*>(desktop.getComponent(i)) != nullptr &&
            desktop.getComponent(i)->isVisible())
            ++windows;
    EXPECT_EQ(windows, 1);
    EXPECT_EQ(tab.getLearnButton().getToggleState(), false);
    // The mode 0 queued on the way out was dropped: the link is offline.
    const auto modes = rig.sim->withSpeaker([](SimSpeaker& s) { return s.receivedWith("/hwlmode"); });
    ASSERT_FALSE(modes.empty());
    for (const auto& mode : modes)
        EXPECT_NE(mode.args, std::vector<SimArg>{SimArg(int32_t(0))}) << "a mode 0 reached the speaker";
}
