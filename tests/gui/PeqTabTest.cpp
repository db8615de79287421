#include "EqualiserRig.h"

#include "device/OscCom.h"
#include "model/EqRules.h"
#include "model/ModelCatalogue.h"
#include "pages/ParamAttachment.h"
#include "resources/Pictures.h"
#include "support/RepaintRecorder.h"
#include "support/ValueBoxTyping.h"

#include <gtest/gtest.h>

#include <tuple>

using testing_support::dispatchPending;
using testing_support::pumpUntil;
using testing_support::typeAndReturn;

namespace
{
void click(juce::Button& button)
{
    button.triggerClick();
    dispatchPending();
}

/** One thing a user or the speaker does, named for the failure message. */
struct Step
{
    const char* what;
    std::function<void()> act;
};

/** A point on `knob`, `dy` pixels below its grip, in the page's coordinates. */
juce::Point<int> knobPoint(EqualiserRig& rig, juce::Slider& knob, int dy)
{
    return rig.page().getLocalPoint(&knob, juce::Point<int>(knob.getWidth() / 2, 20 + dy));
}

juce::StringArray visibleModeTexts(CPeqTab& tab)
{
    juce::StringArray texts;
    for (int k = 0; k < CPeqTab::modeButtonCount; ++k)
        if (tab.getModeButton(k).isVisible())
            texts.add(tab.getModeButton(k).getButtonText());
    return texts;
}
} // namespace

TEST(PeqTab, TheModeButtonsFollowTheModel)
{
    EqualiserRig rig(true);
    ASSERT_TRUE(rig.connected);
    auto& tab = rig.tab();
    struct Case
    {
        int model;
        juce::StringArray texts;
        int userValue;
        const char* pictureOfValue1;
    } cases[] = {
        {6, {"1-Box", "2-Box", "3-Box", "User"}, 3, "icons_Array2_LW_png"},
        {7, {"None", "User"}, 1, nullptr},
        {29, {"None", "User"}, 1, nullptr}, // a subwoofer among the arrays
        {23, {"None", "Array 2", "Array 3+", "User"}, 3, "icons_ARRAY2_png"},
        {2, {"None", "Live", "Speech", "Playback", "User"}, 4, "icons_LIVE_png"},
        {39, {"None", "Vocal", "Speech", "Playback", "User"}, 4, "icons_VOCAL_png"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.model);
        rig.editor.editor->setModel(c.model);
        EXPECT_EQ(visibleModeTexts(tab), c.texts);
        EXPECT_EQ(tab.getPresetModeCount(), c.userValue);

        click(tab.getModeButton(4));
        EXPECT_TRUE(rig.speakerLastGot("/eqmode", "/eqmode " + std::to_string(c.userValue)));
        EXPECT_TRUE(tab.getModePicture().isNull());

        click(tab.getModeButton(1 % c.userValue));
        EXPECT_TRUE(rig.speakerLastGot("/eqmode", "/eqmode " + std::to_string(1 % c.userValue)));
        if (c.userValue > 1)
        {
            EXPECT_EQ(tab.getModePicture(), Pictures::embedded(c.pictureOfValue1));
        }
    }

    // Modes from the speaker: each switches its own button on, the user value
    // "User", and a value without a button none.
    rig.editor.editor->setModel(2);
    for (int v : {0, 3, 4, 2, 7})
    {
        SCOPED_TRACE(v);
        rig.editor.sim->sendUnsolicited(SimMessage("/eqmode", {int32_t(v)}));
        ASSERT_TRUE(pumpUntil([&] { return rig.root().eqmode.mode.getValue() == v; }));
        dispatchPending();
        for (int k = 0; k < CPeqTab::modeButtonCount; ++k)
            EXPECT_EQ(tab.getModeButton(k).getToggleState(), k == v) << "button " << k;
    }
}

TEST(PeqTab, TheEnableButtonSendsTheBandFlatAndKeepsTheKnob)
{
    EqualiserRig rig(true);
    ASSERT_TRUE(rig.connected);
    auto& w = rig.tab().getBand(2);
    rig.setBand(2, "PEQ 1000 0 1");
    // Every edit has been answered and nothing waits to go.
    const auto linkIdle = []
    { return !theOscCom->isAwaitingReply() && theOscCom->waitingAddresses().empty(); };

    // The speaker answers the knob's edit only after the band was switched off.
    rig.editor.sim->setLatencyMs(30);
    w.gain.setValue(4.0, juce::sendNotificationSync);
    EXPECT_TRUE(rig.speakerLastGot("/peq/03", "/peq/03 \"PEQ\" 1000 4 1"));

    click(w.enable);
    EXPECT_FALSE(w.enable.getToggleState());
    EXPECT_TRUE(rig.speakerLastGot("/peq/03", "/peq/03 \"PEQ\" 1000 0 1"));
    EXPECT_DOUBLE_EQ(w.gain.getValue(), 4.0);
    // The speaker's answer (0 dB) leaves the band off and the knob where it was.
    ASSERT_TRUE(pumpUntil(linkIdle));
    EXPECT_FALSE(w.enable.getToggleState());
    EXPECT_DOUBLE_EQ(w.gain.getValue(), 4.0);

    click(w.enable);
    EXPECT_TRUE(rig.speakerLastGot("/peq/03", "/peq/03 \"PEQ\" 1000 4 1"));

    // A gain other than 0 dB from the speaker switches an off band on.
    click(w.enable);
    ASSERT_TRUE(rig.speakerLastGot("/peq/03", "/peq/03 \"PEQ\" 1000 0 1"));
    // Its answer first: a late one would arrive after the speaker's own change.
    ASSERT_TRUE(pumpUntil(linkIdle));
    rig.editor.sim->sendUnsolicited(SimMessage("/peq/03", {std::string("PEQ"), 1000.0f, -3.0f, 1.0f}));
    ASSERT_TRUE(pumpUntil([&] { return w.enable.getToggleState(); }));
    EXPECT_DOUBLE_EQ(w.gain.getValue(), -3.0);
}

TEST(PeqTab, TextBoxesReadOnReturnAndRestoreOnFocusLost)
{
    EqualiserRig rig(true);
    ASSERT_TRUE(rig.connected);
    auto& w = rig.tab().getBand(3);
    rig.setBand(3, "PEQ 500 2 1");
    rig.clearReceived();

    // "2k" is 2000 Hz, one of the 600 steps.
    typeAndReturn(w.freqBox, "2k");
    EXPECT_EQ(w.freqBox.getText(true), "2000.0");
    ASSERT_TRUE(w.freqBox.isBeingEdited());
    EXPECT_EQ(w.freqBox.getCurrentTextEditor()->getHighlightedRegion().getLength(), 6);
    EXPECT_DOUBLE_EQ(w.freqKnob.getValue(), 400.0);
    EXPECT_TRUE(rig.speakerLastGot("/peq/04", "/peq/04 \"PEQ\" 2000 2 1"));

    // Unreadable text changes nothing and shows the stored value again.
    typeAndReturn(w.qBox, "wide");
    EXPECT_EQ(w.qBox.getText(true), "1.00");
    typeAndReturn(w.qBox, "0.5");
    EXPECT_EQ(w.qBox.getText(true), rig.tab().getBand(3).qBox.getText(true));
    EXPECT_NEAR(rig.band(3).qual.getFloat(), 0.5f, 0.01f);
    EXPECT_DOUBLE_EQ(w.qKnob.getValue(), rig.band(3).qual.getValue());
    EXPECT_TRUE(rig.speakerLastGot("/peq/04", rig.bandMessage(3)));

    // Typed and left: the stored value comes back, and nothing new goes out
    // (the next band message the speaker gets is the next edit's).
    EXPECT_TRUE(pumpUntil([&] { return rig.speakerLastGot("/peq/04", rig.bandMessage(3)); }));
    const auto sent = rig.received("/peq/04").size();
    testing_support::startTyping(w.freqBox);
    testing_support::typeKeys(w.freqBox, "777");
    testing_support::leave(w.freqBox);
    EXPECT_EQ(w.freqBox.getText(true), "2000.0");
    // Nothing selected, no caret: the typing has ended.
    EXPECT_FALSE(w.freqBox.isBeingEdited());
    typeAndReturn(w.qBox, "0.7");
    EXPECT_TRUE(pumpUntil([&] { return rig.received("/peq/04").size() >= sent + 1; }));
    ASSERT_EQ(rig.received("/peq/04").size(), sent + 1);
    EXPECT_EQ(rig.received("/peq/04").back(), rig.bandMessage(3));
}

// The boxes type only while the user types into them: a click starts it with
// everything selected, a speaker's value waits for the typing to end, and a
// click elsewhere reaches what it aims at (the box is no dialog).
TEST(PeqTab, ValueBoxesTypeOnAClickAndGiveWayToAClickElsewhere)
{
    EqualiserRig rig(true);
    ASSERT_TRUE(rig.connected);
    auto& band2 = rig.tab().getBand(2);
    rig.setBand(2, "PEQ 500 0 1");
    EXPECT_FALSE(band2.freqBox.isBeingEdited());

    testing_support::startTyping(band2.freqBox);
    ASSERT_TRUE(band2.freqBox.isBeingEdited());
    EXPECT_EQ(band2.freqBox.getCurrentTextEditor()->getHighlightedText(), "500.0");

    // The speaker's frequency waits behind the typing.
    testing_support::typeKeys(band2.freqBox, "7");
    rig.setBand(2, "PEQ 1000 0 1");
    EXPECT_EQ(band2.freqBox.getText(true), "7");
    EXPECT_EQ(band2.freqBox.getValue(), "1000.0");

    // A click on the band's button switches it off at once.
    ASSERT_TRUE(band2.enable.getToggleState());
    rig.mouse.press(rig.page().getLocalPoint(&band2.enable, band2.enable.getLocalBounds().getCentre()));
    rig.mouse.release();
    dispatchPending();
    EXPECT_FALSE(band2.enable.getToggleState());

    // Left, the box shows the speaker's frequency; nothing typed was sent.
    testing_support::leave(band2.freqBox);
    EXPECT_FALSE(band2.freqBox.isBeingEdited());
    EXPECT_EQ(band2.freqBox.getText(), "1000.0");
    EXPECT_FLOAT_EQ(rig.band(2).freq.getFloat(), 1000.0f);
}

TEST(PeqTab, KnobsAndSlopeButtonsSendTheirBand)
{
    EqualiserRig rig(true);
    ASSERT_TRUE(rig.connected);
    auto& tab = rig.tab();
    rig.setBand(0, "LS6 100 3 1");
    rig.setBand(2, "PEQ 1000 -6 2");
    rig.clearReceived();

    // Double-clicks: the gain back to 0 dB, the Q back to 1.0.
    auto& w = tab.getBand(2);
    rig.mouse.doubleClick(rig.page().getLocalPoint(&w.gain, juce::Point<int>(24, 20)));
    EXPECT_DOUBLE_EQ(w.gain.getValue(), 0.0);
    EXPECT_FLOAT_EQ(rig.band(2).gain.getFloat(), 0.0f);
    EXPECT_TRUE(rig.speakerLastGot("/peq/03", rig.bandMessage(2)));
    rig.mouse.doubleClick(rig.page().getLocalPoint(&w.qKnob, juce::Point<int>(20, 20)));
    EXPECT_DOUBLE_EQ(w.qKnob.getValue(), 50.0);
    EXPECT_EQ(w.qBox.getText(true), "1.00");
    EXPECT_TRUE(rig.speakerLastGot("/peq/03", "/peq/03 \"PEQ\" 1000 0 1"));

    // The frequency knob moves by steps and shows the frequency in its box.
    w.freqKnob.setValue(400.0, juce::sendNotificationSync);
    EXPECT_EQ(w.freqBox.getText(true), "2000.0");
    EXPECT_TRUE(rig.speakerLastGot("/peq/03", "/peq/03 \"PEQ\" 2000 0 1"));

    // "LS12": band 0 becomes type 3, sent once; "LS6" back to 2.
    rig.clearReceived();
    click(tab.getSlopeButton(1));
    EXPECT_TRUE(rig.speakerLastGot("/peq/01", "/peq/01 \"LS12\" 100 3 1"));
    ASSERT_TRUE(rig.editor.waitUntilLinkIdle());
    EXPECT_EQ(rig.received("/peq/01").size(), 1u);
    click(tab.getSlopeButton(0));
    EXPECT_TRUE(rig.speakerLastGot("/peq/01", "/peq/01 \"LS6\" 100 3 1"));
    click(tab.getSlopeButton(3));
    EXPECT_EQ(rig.band(1).type.getValue(), 5);
    EXPECT_TRUE(rig.speakerLastGot("/peq/02", rig.bandMessage(1)));
    ASSERT_TRUE(rig.editor.waitUntilLinkIdle()); // the speaker's answer is in
    // The slope of a band from the speaker shows on its buttons.
    rig.setBand(1, "HS6 8000 0 1");
    EXPECT_TRUE(tab.getSlopeButton(2).getToggleState());
    EXPECT_FALSE(tab.getSlopeButton(3).getToggleState());
    EXPECT_EQ(tab.getHighlightFrame().getBounds(), juce::Rectangle<int>(424, 2, 86, 254));
}

// A frequency too wide for its box is shown in a smaller font, one that fits
// it; a value that fits keeps the page's font. Each font given to the box
// fits the values anew, those it showed before too.
TEST(PeqTab, ValueBoxesShrinkOnlyWhatIsTooWideForThem)
{
    EqualiserRig rig;
    auto& box = rig.tab().getBand(2).freqBox;
    const float room = (float) box.getWidth() - 8.0f - 4.0f;
    const juce::Font pageFont = box.getFont();
    for (const float scale : {1.0f, 1.5f, 0.7f})
    {
        const juce::Font base = pageFont.withHeight(pageFont.getHeight() * scale);
        box.setValueFont(base, true);
        for (const char* text : {"20.0", "1000.0", "10000.0", "20000.0", "999.9", "10000.0"})
        {
            SCOPED_TRACE(juce::String(text) + " at " + juce::String(scale));
            box.setValue(text);
            const juce::Font& shown = box.getFont();
            EXPECT_LE(shown.getStringWidthFloat(text), room + 0.01f);
            if (base.getStringWidthFloat(text) <= room)
                EXPECT_EQ(shown, base);
            else
                EXPECT_GT(shown.getStringWidthFloat(text), room * 0.98f);
        }
    }
}

// A drag sets the band's knobs and boxes at every step. Each keeps its value
// in a Value that only it listens to; told back to it by a posted message,
// the change would cost a message per widget and step for nothing. So what
// listens to those Values hears nothing, whatever sets the widgets, while
// they show every step.
TEST(PeqTab, ABandsWidgetsShowEachStepWithoutTellingTheirValues)
{
    EqualiserRig rig;
    auto& tab = rig.tab();
    rig.setBand(2, "PEQ 1000 -6 2");
    auto& w = tab.getBand(2);
    juce::Label* gainText = nullptr;
    for (auto* child : w.gain.getChildren())
        if (auto* label = dynamic_cast<juce::Label*>(child))
            gainText = label;
    ASSERT_NE(gainText, nullptr);

    struct Heard : juce::Value::Listener
    {
        void valueChanged(juce::Value&) override { ++count; }
        int count = 0;
    };
    struct Watched
    {
        const char* name;
        juce::Value& value;
        Heard heard;
    };
    Watched watched[] = {{"gain knob", w.gain.getValueObject(), {}},
                         {"gain text", gainText->getTextValue(), {}},
                         {"frequency knob", w.freqKnob.getValueObject(), {}},
                         {"frequency box", w.freqBox.getTextValue(), {}},
                         {"Q knob", w.qKnob.getValueObject(), {}},
                         {"Q box", w.qBox.getTextValue(), {}}};
    for (auto& v : watched)
        v.value.addListener(&v.heard);

    const auto shows = [&]
    {
        Cpeq& band = rig.band(2);
        EXPECT_DOUBLE_EQ(w.gain.getValue(), band.gain.getFloat());
        EXPECT_EQ(gainText->getText(), juce::String(band.gain.getFloat(), 1));
        EXPECT_DOUBLE_EQ(w.freqKnob.getValue(), band.freq.getValue());
        EXPECT_EQ(w.freqBox.getText(), parameterText(band.freq));
        EXPECT_DOUBLE_EQ(w.qKnob.getValue(), band.qual.getValue());
        EXPECT_EQ(w.qBox.getText(), parameterText(band.qual));
    };
    const std::vector<Step> steps{
        {"drag the band's handle",
         [&]
         {
             const auto from = rig.handleCentre(2);
             rig.mouse.press(from);
             for (int i = 1; i <= 12; ++i)
             {
                 rig.mouse.dragTo(from.translated(5 * i, -3 * i));
                 dispatchPending();
                 shows();
             }
             rig.mouse.release();
         }},
        {"drag the gain knob",
         [&] { rig.mouse.drag(knobPoint(rig, w.gain, 0), knobPoint(rig, w.gain, 30)); }},
        {"drag the Q knob",
         [&] { rig.mouse.drag(knobPoint(rig, w.qKnob, 0), knobPoint(rig, w.qKnob, -15)); }},
        {"the speaker sends the band", [&] { rig.setBand(2, "PEQ 3000 9 6"); }},
    };
    for (const auto& step : steps)
    {
        SCOPED_TRACE(step.what);
        const Cpeq& band = rig.band(2);
        const auto before = std::make_tuple(band.freq.getValue(), band.gain.getFloat(), band.qual.getValue());
        step.act();
        dispatchPending();
        EXPECT_NE(std::make_tuple(band.freq.getValue(), band.gain.getFloat(), band.qual.getValue()), before);
        shows();
        for (auto& v : watched)
            EXPECT_EQ(v.heard.count, 0) << v.name;
    }
    for (auto& v : watched)
        v.value.removeListener(&v.heard);
}

// The knobs paint their own flat background, so that a turn repaints the knob
// alone and not the tab behind it: every repaint the tab is asked for, painted
// over a screen where it was wiped, shows what a whole paint of the tab shows.
TEST(PeqTab, TurnedKnobsRepaintAloneAndTheScreenAddsUpToTheWholePicture)
{
    EqualiserRig rig;
    auto& tab = rig.tab();
    rig.setBand(2, "PEQ 1000 -6 2");
    auto& w = tab.getBand(2);
    for (int i = 0; i < CPeqTab::bandCount; ++i)
        for (auto* knob : {&tab.getBand(i).gain, &tab.getBand(i).freqKnob, &tab.getBand(i).qKnob})
            EXPECT_TRUE(knob->isOpaque());

    auto& requests = testing_support::RepaintRecorder::attachTo(tab);
    const auto whole = [&] { return tab.createComponentSnapshot(tab.getLocalBounds()); };
    juce::Image screen = whole();
    requests.clear();
    const std::vector<Step> steps{
        {"drag the gain knob up",
         [&] { rig.mouse.drag(knobPoint(rig, w.gain, 0), knobPoint(rig, w.gain, -30)); }},
        {"drag the frequency knob down",
         [&] { rig.mouse.drag(knobPoint(rig, w.freqKnob, 0), knobPoint(rig, w.freqKnob, 25)); }},
        {"drag the Q knob up",
         [&] { rig.mouse.drag(knobPoint(rig, w.qKnob, 0), knobPoint(rig, w.qKnob, -15)); }},
        // Down and to the left: the knobs above left it in the top right corner.
        {"drag the band's handle",
         [&] { rig.mouse.drag(rig.handleCentre(2), rig.handleCentre(2).translated(-30, 20)); }},
        {"switch the band off", [&] { click(w.enable); }},
        {"the speaker sends another band", [&] { rig.setBand(3, "PEQ 3000 9 6"); }},
    };
    // What each step changes, so that a step that changes nothing fails
    // rather than passing on a repaint of something else.
    const auto shown = [&]
    {
        std::string values;
        for (int i = 0; i < CPeqTab::bandCount; ++i)
            values += rig.bandMessage(i) + (tab.getBand(i).enable.getToggleState() ? " on, " : " off, ");
        return values;
    };
    for (const auto& step : steps)
    {
        SCOPED_TRACE(step.what);
        const auto before = shown();
        step.act();
        dispatchPending();
        EXPECT_NE(shown(), before);
        EXPECT_FALSE(requests.areas().empty());
        {
            juce::Graphics g(screen);
            for (const auto& area : requests.areas())
            {
                // Wiped, as the window's image is before a repaint.
                screen.clear(area.getIntersection(tab.getLocalBounds()), juce::Colours::magenta);
                juce::Graphics::ScopedSaveState state(g);
                g.reduceClipRegion(area);
                tab.paintEntireComponent(g, false);
            }
        }
        requests.clear();
        const juce::Image truth = whole();
        int differing = 0;
        for (int y = 0; y < truth.getHeight(); ++y)
            for (int x = 0; x < truth.getWidth(); ++x)
                differing += truth.getPixelAt(x, y) == screen.getPixelAt(x, y) ? 0 : 1;
        EXPECT_EQ(differing, 0);
    }
}

TEST(PeqTab, ResetAllAsksFirst)
{
    EqualiserRig rig(true);
    ASSERT_TRUE(rig.connected);
    auto& tab = rig.tab();
    const char* values[] = {"LS12 60 5 3", "HS12 5000 -4 0.3", "LC12 300 1 7", "OFF 3000 -2 0.2"};
    const auto setAll = [&]
    {
        for (int i = 0; i < 4; ++i)
            rig.setBand(i, values[i]);
        click(tab.getBand(1).enable); // off
    };
    setAll();
    rig.clearReceived();

    click(tab.getResetButton());
    auto* question = EditorRig::findAlert();
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->getName(), "Reset USER EQ...");
    EXPECT_EQ(question->getAlertType(), juce::MessageBoxIconType::QuestionIcon);
    ASSERT_NE(EditorRig::findButton(*question, "Yes"), nullptr);
    EditorRig::findButton(*question, "Cancel")->triggerClick();
    ASSERT_TRUE(pumpUntil([] { return EditorRig::findAlert() == nullptr; }));
    ASSERT_TRUE(rig.editor.waitUntilLinkIdle());
    EXPECT_TRUE(rig.received("/peq/01").empty());
    EXPECT_EQ(rig.band(0).type.getValue(), 3);

    click(tab.getResetButton());
    ASSERT_NE(EditorRig::findAlert(), nullptr);
    EditorRig::findButton(*EditorRig::findAlert(), "Yes")->triggerClick();
    ASSERT_TRUE(pumpUntil([] { return EditorRig::findAlert() == nullptr; }));
    const char* reset[] = {"/peq/01 \"LS6\" 100 0 0.151356", "/peq/02 \"HS6\" 10000 0 0.151356",
                           "/peq/03 \"PEQ\" 500 0 0.151356", "/peq/04 \"PEQ\" 2000 0 0.151356"};
    const char* boxes[] = {"100.0", "10000.0", "500.0", "2000.0"};
    for (int i = 0; i < 4; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_TRUE(rig.speakerLastGot(rig.band(i).address, reset[i]));
        EXPECT_TRUE(tab.getBand(i).enable.getToggleState());
        EXPECT_EQ(tab.getBand(i).freqBox.getText(true), boxes[i]);
        EXPECT_EQ(rig.band(i).qual.getValue(), 9);
        EXPECT_DOUBLE_EQ(tab.getBand(i).gain.getValue(), 0.0);
    }
    EXPECT_TRUE(tab.getSlopeButton(0).getToggleState());
    EXPECT_TRUE(tab.getSlopeButton(2).getToggleState());
    EXPECT_FLOAT_EQ(peqResponse(1000.0f), 0.0f);
}

TEST(PeqTab, TheLanecastNoteShowsWhileTheNetworkControlsTheEq)
{
    EqualiserRig rig;
    auto& label = rig.tab().getLanecastLabel();
    struct Case
    {
        int model;
        const char* input; // source, gain, remote
        bool shown;
    } cases[] = {
        {2, "3 0 1", true}, {2, "0 0 1", false}, {2, "3 0 0", false}, {5, "1 0 1", true}, {6, "3 0 1", false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.model << " / " << c.input);
        rig.editor.editor->setModel(c.model);
        rig.root().input.parseText(c.input);
        dispatchPending();
        EXPECT_EQ(label.isVisible(), c.shown);
    }
    EXPECT_EQ(label.getText(), "controlled by Lanecast");
}
