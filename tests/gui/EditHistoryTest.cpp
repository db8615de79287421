#include "EqualiserRig.h"

#include "app/CompareButtons.h"
#include "device/OscCom.h"
#include "model/Croot.h"
#include "pages/CConfigPage.h"
#include "pages/CPeqTab.h"
#include "pages/CSetupPage.h"
#include "pages/EditHistory.h"
#include "pages/SettingsMemories.h"

#include <gtest/gtest.h>

#include <algorithm>

using testing_support::dispatchPending;
using testing_support::pumpUntil;

namespace
{
/** Presses `key` with `modifiers` at the editor's window, as the window
    system hands a key over. */
void press(EditorRig& rig, int key, juce::ModifierKeys modifiers = juce::ModifierKeys::commandModifier)
{
    ASSERT_NE(rig.window->getPeer(), nullptr);
    rig.window->getPeer()->handleKeyPress(juce::KeyPress(key, modifiers, 0));
}

const auto ctrlShift =
    juce::ModifierKeys(juce::ModifierKeys::commandModifier | juce::ModifierKeys::shiftModifier);

/** Nothing waits to be sent or answered. */
bool linkIdle()
{
    return !theOscCom->isAwaitingReply() && theOscCom->waitingAddresses().empty();
}

/** What the speaker got, without the link's repeats of a message answered
    late (handed over again unchanged). */
std::vector<std::string> withoutRepeats(std::vector<std::string> got)
{
    got.erase(std::unique(got.begin(), got.end()), got.end());
    return got;
}

std::string delayMessage(float ms)
{
    return SimMessage("/delay", {ms, int32_t(0)}).toText();
}
} // namespace

TEST(EditHistory, UndoOfADragSendsTheBandsEarlierValuesOnceAndRedoTheDraggedOnes)
{
    EqualiserRig rig(true);
    ASSERT_TRUE(rig.connected);
    const auto before = rig.bandMessage(2);

    // One drag of many mouse events.
    const auto centre = rig.handleCentre(2);
    rig.mouse.press(centre);
    for (int i = 1; i <= 8; ++i)
        rig.mouse.dragTo(centre.translated(6 * i, -3 * i));
    rig.mouse.release();
    const auto dragged = rig.bandMessage(2);
    ASSERT_NE(dragged, before);
    ASSERT_TRUE(rig.speakerLastGot("/peq/03", dragged));
    ASSERT_TRUE(pumpUntil(linkIdle));

    struct Case
    {
        int key;
        juce::ModifierKeys modifiers;
        const std::string& expected;
    } cases[] = {
        {'z', juce::ModifierKeys::commandModifier, before},
        {'z', ctrlShift, dragged},
        {'z', juce::ModifierKeys::commandModifier, before},
        {'y', juce::ModifierKeys::commandModifier, dragged},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(juce::KeyPress(c.key, c.modifiers, 0).getTextDescription().toStdString());
        rig.clearReceived();
        press(rig.editor, c.key, c.modifiers);
        ASSERT_TRUE(rig.speakerLastGot("/peq/03", c.expected));
        ASSERT_TRUE(pumpUntil(linkIdle));
        // The whole drag is one step, and its values go out once.
        EXPECT_EQ(withoutRepeats(rig.received("/peq/03")).size(), 1u);
        EXPECT_EQ(rig.bandMessage(2), c.expected);
        for (const char* other : {"/peq/01", "/peq/02", "/peq/04", "/delay"})
            EXPECT_TRUE(rig.received(other).empty()) << other;
    }
}

TEST(EditHistory, WhatTheSpeakerChangedIsNoStepAndUndoLeavesIt)
{
    EqualiserRig rig(true);
    ASSERT_TRUE(rig.connected);
    auto& history = rig.editor.editor->getHistory();
    ASSERT_FALSE(history.canUndo());

    // The user turns band 1's gain knob; then another controller sets band 2
    // and, later, band 1 itself.
    auto& gain = rig.tab().getBand(0).gain;
    gain.setValue(4.0, juce::sendNotificationSync);
    ASSERT_TRUE(rig.speakerLastGot("/peq/01", rig.bandMessage(0)));
    rig.editor.sim->sendUnsolicited(SimMessage("/peq/02", {std::string("HS6"), 8000.0f, -6.0f, 1.0f}));
    ASSERT_TRUE(pumpUntil([&] { return rig.band(1).gain.getFloat() == -6.0f; }));
    // The history sees the speaker's values through the node's change
    // message, posted when they were set: the user's edit comes after it.
    dispatchPending();
    ASSERT_TRUE(pumpUntil(linkIdle));
    const auto speakersBand2 = rig.bandMessage(1);

    // The user edits band 2 after the speaker did: undo gives back the
    // speaker's values, not older ones.
    rig.tab().getBand(1).gain.setValue(2.0, juce::sendNotificationSync);
    history.closeStep();
    ASSERT_TRUE(rig.speakerLastGot("/peq/02", rig.bandMessage(1)));
    rig.clearReceived();
    press(rig.editor, 'z');
    ASSERT_TRUE(rig.speakerLastGot("/peq/02", speakersBand2));

    // The next undo is the user's band 1 edit; the speaker's own change was no step.
    rig.clearReceived();
    press(rig.editor, 'z');
    ASSERT_TRUE(pumpUntil([&] { return rig.band(0).gain.getFloat() == 0.0f; }));
    ASSERT_TRUE(pumpUntil(linkIdle));
    EXPECT_EQ(withoutRepeats(rig.received("/peq/01")).size(), 1u);
    EXPECT_TRUE(rig.received("/peq/02").empty());
    EXPECT_EQ(rig.bandMessage(1), speakersBand2);
    EXPECT_FALSE(history.canUndo());
}

TEST(EditHistory, OfflineEditsAreUndoneAndGoingOnlineStartsANewHistory)
{
    EditorRig rig(false);
    auto& history = rig.editor->getHistory();
    auto& delay = theConfigPage->getDelayKnob();
    // Offline on a model, as preset files are prepared.
    theSetupPage->getOfflineModelList().setSelectedId(2 + 1, juce::sendNotificationSync);

    delay.setValue(12.5, juce::sendNotificationSync);
    ASSERT_FLOAT_EQ(rig.root->delay.del.getFloat(), 12.5f);
    press(rig, 'z');
    // The knob shows what undo put back.
    ASSERT_TRUE(pumpUntil([&] { return delay.getValue() == 0.0; }));
    EXPECT_FLOAT_EQ(rig.root->delay.del.getFloat(), 0.0f);
    press(rig, 'y');
    ASSERT_TRUE(pumpUntil([&] { return delay.getValue() == 12.5; }));
    EXPECT_FLOAT_EQ(rig.root->delay.del.getFloat(), 12.5f);
    EXPECT_TRUE(history.canUndo());

    rig.sim->setPresent(true);
    ASSERT_TRUE(rig.answerConnectQuestion("Connect"));
    ASSERT_TRUE(pumpUntil([&] { return !theSetupPage->isOffline(); }));
    EXPECT_FALSE(history.canUndo());
    EXPECT_FALSE(history.canRedo());
}

TEST(CompareSettings, SwitchingSendsTheOtherMemoryAndSwitchingBackRestores)
{
    EqualiserRig rig(true);
    ASSERT_TRUE(rig.connected);
    auto& buttons = rig.editor.editor->getCompareButtons();
    auto& delay = theConfigPage->getDelayKnob();
    auto click = [&](juce::Button& b)
    {
        rig.clearReceived();
        b.triggerClick();
        dispatchPending();
        return pumpUntil(linkIdle);
    };

    delay.setValue(5.0, juce::sendNotificationSync);
    ASSERT_TRUE(rig.speakerLastGot("/delay", delayMessage(5.0f)));
    EXPECT_TRUE(buttons.getMemoryButton(SettingsMemories::a).getToggleState());

    // B starts as a copy of A: switching to it changes nothing at the speaker.
    ASSERT_TRUE(click(buttons.getMemoryButton(SettingsMemories::b)));
    EXPECT_TRUE(rig.received("/delay").empty());
    EXPECT_TRUE(buttons.getMemoryButton(SettingsMemories::b).getToggleState());
    rig.editor.editor->getHistory().closeStep();
    delay.setValue(12.5, juce::sendNotificationSync);
    rig.tab().getBand(0).gain.setValue(-3.0, juce::sendNotificationSync);
    ASSERT_TRUE(rig.speakerLastGot("/delay", delayMessage(12.5f)));
    ASSERT_TRUE(pumpUntil(linkIdle));
    const auto bandInB = rig.bandMessage(0);

    struct Case
    {
        int memory;
        float delayMs;
        float gainDb;
    } cases[] = {{SettingsMemories::a, 5.0f, 0.0f}, {SettingsMemories::b, 12.5f, -3.0f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.memory);
        ASSERT_TRUE(click(buttons.getMemoryButton(c.memory)));
        EXPECT_EQ(rig.received("/delay"), std::vector<std::string>{delayMessage(c.delayMs)});
        EXPECT_EQ(withoutRepeats(rig.received("/peq/01")).size(), 1u);
        EXPECT_EQ(rig.band(0).gain.getFloat(), c.gainDb);
        EXPECT_TRUE(buttons.getMemoryButton(c.memory).getToggleState());
        EXPECT_FALSE(buttons.getMemoryButton(1 - c.memory).getToggleState());
    }

    // One switch is one step: undo switches back to A.
    rig.clearReceived();
    press(rig.editor, 'z');
    ASSERT_TRUE(rig.speakerLastGot("/delay", delayMessage(5.0f)));
    EXPECT_TRUE(buttons.getMemoryButton(SettingsMemories::a).getToggleState());

    // Copying A into B makes them the same: switching sends nothing.
    ASSERT_TRUE(click(buttons.getCopyButton()));
    ASSERT_TRUE(click(buttons.getMemoryButton(SettingsMemories::b)));
    EXPECT_TRUE(rig.received("/delay").empty());
    EXPECT_TRUE(rig.received("/peq/01").empty());
    EXPECT_NE(rig.bandMessage(0), bandInB);
}

TEST(EditHistory, ResetAllIsOneStep)
{
    EqualiserRig rig(false);
    theSetupPage->getOfflineModelList().setSelectedId(2 + 1, juce::sendNotificationSync);
    const auto untouched = rig.bandMessage(2);
    rig.tab().getBand(0).gain.setValue(4.0, juce::sendNotificationSync);
    // Two turns of two knobs: two steps.
    rig.editor.editor->getHistory().closeStep();
    rig.tab().getBand(2).gain.setValue(-2.0, juce::sendNotificationSync);
    const auto low = rig.bandMessage(0), peq = rig.bandMessage(2);

    rig.tab().getResetButton().triggerClick();
    ASSERT_TRUE(pumpUntil([] { return EditorRig::findAlert() != nullptr; }));
    auto* yes = EditorRig::findButton(*EditorRig::findAlert(), "Yes");
    ASSERT_NE(yes, nullptr);
    yes->triggerClick();
    ASSERT_TRUE(pumpUntil(
        [&] { return rig.band(0).gain.getFloat() == 0.0f && rig.band(2).gain.getFloat() == 0.0f; }));

    press(rig.editor, 'z');
    ASSERT_TRUE(pumpUntil([&] { return rig.bandMessage(0) == low; }));
    EXPECT_EQ(rig.bandMessage(2), peq);
    // The next undo is the edit of band 3, not a part of the reset.
    press(rig.editor, 'z');
    ASSERT_TRUE(pumpUntil([&] { return rig.bandMessage(2) == untouched; }));
    EXPECT_EQ(rig.bandMessage(0), low);
}
