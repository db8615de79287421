/*
 * Drives the crossover tab from both ends: as the user, by clicks, typed text and knob moves, and
 * as the speaker, by values stored in the node tree and then announced. The results are read from
 * the controls, the recorded sends, snapshots of the painted tab and the curve behind
 * xoverResponse. Buttons have fixed indices, with "User" at 6, while the type number sent for
 * "User" is the model's preset count, so that one button means different types on different
 * models. Models are changed through useModel, which keeps the shared subwoofer flag in step with
 * the tab.
 */
#include "display/ResponseMath.h"
#include "model/Croot.h"
#include "model/ModelCatalogue.h"
#include "pages/CXoverTab.h"
#include "resources/Pictures.h"
#include "support/MessageLoop.h"
#include "support/PageFakes.h"

#include "support/ValueBoxTyping.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using testing_support::dispatchPending;

namespace
{

// Builds the addresses during construction, so a tab constructed after it finds them in place; the
// sends expected below begin with one of them, "/xover".
struct Tree
{
    Tree() { root.buildAddresses(); }
    Croot root;
};

/** The crossover curve in dB at `hz`. */
float curveDb(float hz)
{
    // The call takes only a frequency, so the filter it describes is state kept elsewhere, and the
    // result follows the last change made to the tab. The returned value counts half decibels:
    // -6.02 stands for the -3.01 dB of a corner.
    return xoverResponse(hz) / 2.0f;
}

/** The region `area` of `snapshot` looks like `expected` drawn there: every
    pixel within a small tolerance. */
::testing::AssertionResult regionMatches(const juce::Image& snapshot, const juce::Image& expected,
                                         juce::Rectangle<int> area)
{
    // Stops at the first pixel that differs and names it. Alpha is not compared, and an empty area
    // matches.
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const auto a = snapshot.getPixelAt(x, y), b = expected.getPixelAt(x, y);
            // A channel may be off by 3 of 255; a difference of 4 fails.
            if (std::abs(a.getRed() - b.getRed()) > 3 || std::abs(a.getGreen() - b.getGreen()) > 3 ||
                std::abs(a.getBlue() - b.getBlue()) > 3)
                return ::testing::AssertionFailure()
                       << "pixel " << x << "," << y << " is " << a.toDisplayString(true) << ", expected "
                       << b.toDisplayString(true);
        }
    return ::testing::AssertionSuccess();
}

/** The tab's background with `pictures` drawn at their places. */
juce::Image backgroundWith(const std::vector<std::pair<juce::Image, juce::Point<int>>>& pictures)
{
    // As large as the tab, so a position here is the same position in a snapshot of it.
    juce::Image image(juce::Image::ARGB, 720, 260, true);
    juce::Graphics g(image);
    g.fillAll(juce::Colour(0xff161616));
    // Drawn in list order: a later picture covers an earlier one.
    for (const auto& [picture, at] : pictures)
        g.drawImageAt(picture, at.x, at.y);
    return image;
}

/** Pixels of about the label colour in `area`: where text is written. */
int textPixels(const juce::Image& snapshot, juce::Rectangle<int> area)
{
    // The background (0x16 of 255, about 0.09) and the separators (0x67, about 0.40) both stay
    // below the 0.5 limit, so neither is counted as text.
    int count = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (snapshot.getPixelAt(x, y).getBrightness() > 0.5f)
                ++count;
    return count;
}

class XoverTab : public ::testing::Test
{
protected:
    // The flag outlives the fixture: left set by a test that ends on a subwoofer, it would carry
    // over into the next test.
    ~XoverTab() override { subwooferFlag = false; }

    /** A model change as the main component makes it. */
    void useModel(int model)
    {
        // The flag goes first; set afterwards, it would still tell of the previous model while the
        // tab takes on the new one.
        subwooferFlag = ModelCatalogue::isSubwoofer(model);
        tab.applyModel(model);
    }

    /** The speaker reports "/xover". */
    void receive(int type, float hz, int pol)
    {
        // Storing the values tells nobody. sendChangeMessage only posts the news, so without the
        // dispatch the checks that follow would still see the old state.
        auto& xover = tree.root.xover;
        xover.type.setValue(type);
        xover.freq.setFloat(hz);
        xover.pol.setValue(pol);
        xover.sendChangeMessage();
        dispatchPending();
    }

    void click(int typeButton) { press(tab.getTypeButton(typeButton)); }

    /** A click, delivered (triggerClick posts it). */
    static void press(juce::Button& button)
    {
        button.triggerClick();
        dispatchPending();
    }

    /** The box takes `text` and Return. */
    void typeFrequency(const juce::String& text)
    {
        testing_support::typeAndReturn(tab.getFrequencyBox(), text);
    }

    // The knob gives the answer and the other four controls are checked against it, so a group
    // that is only partly greyed fails even when the returned value is the expected one.
    bool manualEnabled()
    {
        const bool on = tab.getFrequencyKnob().isEnabled();
        EXPECT_EQ(tab.getFrequencyBox().isEnabled(), on);
        EXPECT_EQ(tab.getPhaseButton().isEnabled(), on);
        EXPECT_EQ(tab.getPhase0Button().isEnabled(), on);
        EXPECT_EQ(tab.getPhase180Button().isEnabled(), on);
        return on;
    }

    // isVisible reads each button's own flag, so this works without the tab being on screen.
    std::vector<int> visibleTypeButtons()
    {
        std::vector<int> shown;
        for (int i = 0; i <= CXoverTab::userButton; ++i)
            if (tab.getTypeButton(i).isVisible())
                shown.push_back(i);
        return shown;
    }

    // The tab comes last because it is built from the other three; members are destroyed in
    // reverse order, so it also goes before them.
    Tree tree;
    page_fakes::ValueRecordingLink link;
    page_fakes::FakeResponseView graph;
    CXoverTab tab{tree.root, link, graph};
};
} // namespace

TEST_F(XoverTab, NoneOrFullOnAFullRangeModelIsFlatWithTheManualControlsGreyed)
{
    EXPECT_EQ(tab.getName(), "XoverTab");
    EXPECT_EQ(tab.getBounds(), juce::Rectangle<int>(0, 0, 720, 260));

    for (int model : {0, 6, 23, 42})
    {
        SCOPED_TRACE(model);
        useModel(model);
        // Each round starts from a high pass, so the flat curve below must come from the click and
        // not from the model before.
        receive(1, 100.0f, 0);
        ASSERT_LT(curveDb(40.0f), -10.0f); // a high pass is drawn
        // Sends and graph changes made while setting up must not count for the click.
        link.calls.clear();
        const int changes = graph.changes;

        click(0);
        EXPECT_EQ(tab.getTypeButton(0).getButtonText(), model == 6 ? "Full" : "None");
        EXPECT_TRUE(tab.getTypeButton(0).getToggleState());
        // The user frequency travels along even with a type that does not use it.
        EXPECT_EQ(link.calls, std::vector<std::string>{"send /xover 0 100.0 0"});
        for (float hz : {20.0f, 50.0f, 120.0f, 1000.0f, 19000.0f})
            EXPECT_EQ(curveDb(hz), 0.0f) << hz;
        EXPECT_GT(graph.changes, changes);
        EXPECT_FALSE(manualEnabled());
    }
}

TEST_F(XoverTab, UserUnlocksTheKnobAndTheCurveFollowsItWithinTheModelsRange)
{
    // Typed into on screen, as a user does.
    testing_support::OnScreen onScreen(tab);
    // Full range: 75 to 400 Hz, a high pass.
    useModel(13);
    // Five presets take the types 0 to 4, so "User" is sent as 5 here.
    EXPECT_EQ(tab.getTypeCount(), 5);
    click(CXoverTab::userButton);
    EXPECT_TRUE(manualEnabled());
    EXPECT_EQ(tree.root.xover.type.getValue(), 5);
    auto& knob = tab.getFrequencyKnob();
    // The limits are knob positions, not Hz. Position v stands for 50 * 2^(v / 200) Hz: 117 gives
    // 75, 200 gives 100 and 600 gives 400.
    EXPECT_EQ(knob.getMinimum(), 117.0);
    EXPECT_EQ(knob.getMaximum(), 600.0);
    EXPECT_EQ(knob.getInterval(), 1.0);

    link.calls.clear();
    // The synchronous notification has run the listeners by the time setValue returns, so nothing
    // needs dispatching.
    knob.setValue(200.0, juce::sendNotificationSync); // 100 Hz
    EXPECT_EQ(tab.getFrequencyBox().getText(true), "100.0");
    EXPECT_EQ(link.calls, std::vector<std::string>{"send /xover 5 100.0 0"});
    // These are the figures of a fourth-order Butterworth filter: 10 * log10(1 + 1) = 3.01 dB down
    // at the corner and 10 * log10(1 + 2^8) = 24.1 dB down an octave beyond it.
    EXPECT_NEAR(curveDb(100.0f), -3.01f, 0.05f);
    EXPECT_NEAR(curveDb(50.0f), -24.1f, 0.5f);
    EXPECT_NEAR(curveDb(2000.0f), 0.0f, 0.01f);

    // Typed: below the model's range it stops at 75 Hz; unreadable text changes nothing.
    link.calls.clear();
    typeFrequency("60");
    EXPECT_EQ(tab.getFrequencyBox().getText(true), "75.0");
    EXPECT_EQ(knob.getValue(), 117.0);
    EXPECT_NEAR(curveDb(75.0f), -3.01f, 0.05f);
    // The frequency is padded to five characters, hence the second space before 75.0.
    EXPECT_EQ(link.calls, std::vector<std::string>{"send /xover 5  75.0 0"});
    // The "k" counts: read as a plain 1, the text would have stopped at 75.0, the lower end.
    typeFrequency("1k2");
    EXPECT_EQ(tab.getFrequencyBox().getText(true), "400.0");
    link.calls.clear();
    typeFrequency("abc");
    EXPECT_EQ(tab.getFrequencyBox().getText(true), "400.0");
    EXPECT_TRUE(link.calls.empty());
    // The user clicks elsewhere: the box follows the knob again.
    testing_support::leave(tab.getFrequencyBox());

    // Subwoofer: 50 to 150 Hz, a low pass.
    useModel(15);
    click(CXoverTab::userButton);
    EXPECT_EQ(tree.root.xover.type.getValue(), 6);
    EXPECT_EQ(knob.getMinimum(), 0.0);
    EXPECT_EQ(knob.getMaximum(), 317.0);
    // A slider notifies only when its value changes. The knob stood at 600 and the smaller range
    // may already have pulled it to 317, so it is moved away first.
    knob.setValue(300.0, juce::sendNotificationSync);
    knob.setValue(317.0, juce::sendNotificationSync);
    const float top = tree.root.xover.freq.getFloat();
    // 50 * 2^(317 / 200) is 150.0 Hz.
    EXPECT_NEAR(top, 150.0f, 0.5f);
    EXPECT_NEAR(curveDb(top), -3.01f, 0.05f);
    EXPECT_NEAR(curveDb(30.0f), 0.0f, 0.01f);
    knob.setValue(0.0, juce::sendNotificationSync);
    EXPECT_EQ(tab.getFrequencyBox().getText(true), "50.0");
    EXPECT_NEAR(curveDb(50.0f), -3.01f, 0.05f);
}

TEST_F(XoverTab, GdSubwooferPresetsDrawTheirLowPassLower)
{
    useModel(15);
    EXPECT_EQ(visibleTypeButtons(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
    struct Case
    {
        int button;
        const char* label;
        // Level of the pass band. It shifts the whole curve and leaves the corner at 120 Hz: "GD82
        // " is at -9 dB in the pass band, -12.01 dB at 120 Hz and -33.1 dB at 240 Hz.
        float levelDb;
    } cases[] = {{2, "GD82 ", -9.0f}, {5, "GD152", -1.0f}, {0, "LP 120 Hz", 0.0f}};
    // The preset without lowering comes last, so a level left behind by "GD152" would show.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.label);
        click(c.button);
        EXPECT_EQ(tab.getTypeButton(c.button).getButtonText(), c.label);
        EXPECT_NEAR(curveDb(30.0f), c.levelDb, 0.02f);
        EXPECT_NEAR(curveDb(120.0f), c.levelDb - 3.01f, 0.05f);
        EXPECT_NEAR(curveDb(240.0f), c.levelDb - 24.1f, 0.5f);
        EXPECT_FALSE(manualEnabled());
    }
}

TEST_F(XoverTab, TheGreyedFrequencyBoxTellsTheFrequencyTheCurveUses)
{
    // The user frequency stays 100 Hz throughout; the box shows it only for "User".
    receive(0, 100.0f, 0);
    struct Case
    {
        int model, button;
        const char* text;
        float levelDb;
    } cases[] = {
        {15, 0, "120.0", 0.0f},  // "LP 120 Hz"
        {15, 2, "120.0", -9.0f}, // "GD82 ", drawn lower at the same corner
        {13, 0, "-", 0.0f},      // "None": flat, no frequency
        {13, 1, "120.0", 0.0f},  // "HP 120 Hz"
        {13, 2, "100.0", 0.0f},  {13, CXoverTab::userButton, "100.0", 0.0f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(juce::String(c.model) + "/" + juce::String(c.button));
        useModel(c.model);
        click(c.button);
        EXPECT_EQ(tab.getFrequencyBox().getText(true), c.text);
        EXPECT_EQ(tab.getFrequencyBox().isEnabled(), c.button == CXoverTab::userButton);
        // A "-" holds no number to look up on the curve.
        if (c.text[0] != '-')
        {
            EXPECT_NEAR(curveDb(tab.getFrequencyBox().getText(true).getFloatValue()), c.levelDb - 3.01f,
                        0.05f);
        }
    }
    // The speaker choosing a preset greys the box the same way.
    receive(1, 100.0f, 0);
    // The message carried 100 Hz, but preset 1 of model 13 has its own corner at 120 Hz.
    EXPECT_EQ(tab.getFrequencyBox().getText(true), "120.0");

    // Greyed, a click types nothing; with "User" the same click types.
    testing_support::OnScreen onScreen(tab);
    testing_support::MouseDriver mouse(tab);
    auto& box = tab.getFrequencyBox();
    // The mouse is driven in the tab's coordinates, so the middle of the box is converted first.
    mouse.press(tab.getLocalPoint(&box, box.getLocalBounds().getCentre()));
    mouse.release();
    dispatchPending();
    EXPECT_FALSE(box.isBeingEdited());
    click(CXoverTab::userButton);
    testing_support::startTyping(box);
    EXPECT_TRUE(box.isBeingEdited());
}

TEST_F(XoverTab, ModelSevenShowsHowTheSubwooferFires)
{
    useModel(7);
    // Four presets leave buttons 4 and 5 hidden; "User" keeps index 6.
    EXPECT_EQ(visibleTypeButtons(), (std::vector<int>{0, 1, 2, 3, 6}));
    const char* labels[] = {"LP 80 Hz", "Cardioid", "LP 120 Hz", "Cardioid"};
    const juce::Rectangle<int> bounds[] = {
        {72, 16, 80, 24}, {72, 46, 80, 24}, {297, 16, 80, 24}, {297, 46, 80, 24}};
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(tab.getTypeButton(i).getButtonText(), labels[i]);
        EXPECT_EQ(tab.getTypeButton(i).getBounds(), bounds[i]);
    }
    EXPECT_EQ(tab.getTypeButton(CXoverTab::userButton).getBounds(), juce::Rectangle<int>(466, 16, 80, 24));
    EXPECT_EQ(tab.getFrequencyKnob().getBounds(), juce::Rectangle<int>(568, 100, 40, 40));

    const auto rear = Pictures::embedded("_1backfire_png");
    const auto front = Pictures::embedded("_2frontfire_png");
    ASSERT_TRUE(rear.isValid() && front.isValid());
    // The pictures between the buttons and the texts, and the texts below them.
    const juce::Rectangle<int> left(2, 72, 220, 148), right(228, 72, 220, 148);
    const juce::Rectangle<int> leftRatio(6, 243, 200, 12), rightRatio(232, 243, 200, 12);

    // The left "Cardioid": rear-firing at the left, with the ratio.
    click(1);
    auto shot = tab.createComponentSnapshot(tab.getLocalBounds());
    // The picture starts at y 60, behind the second button row, which ends at 70. The comparison
    // therefore begins at 72 and stops at 220, where the text starts.
    EXPECT_TRUE(regionMatches(shot, backgroundWith({{rear, {2, 60}}}), left));
    EXPECT_GT(textPixels(shot, {6, 220, 200, 16}), 40);
    EXPECT_GT(textPixels(shot, leftRatio), 40);
    EXPECT_EQ(textPixels(shot, right), 0);
    EXPECT_NEAR(curveDb(80.0f), -3.01f, 0.05f);

    // "LP 120 Hz": front-firing at the right, no ratio.
    click(2);
    // A snapshot is a copy, so a new one is needed after each click.
    shot = tab.createComponentSnapshot(tab.getLocalBounds());
    EXPECT_TRUE(regionMatches(shot, backgroundWith({{front, {228, 60}}}), right));
    EXPECT_EQ(textPixels(shot, rightRatio), 0);
    EXPECT_TRUE(regionMatches(shot, backgroundWith({}), left.withTrimmedRight(4)));
    EXPECT_NEAR(curveDb(120.0f), -3.01f, 0.05f);

    // "User": only the separators.
    click(CXoverTab::userButton);
    shot = tab.createComponentSnapshot(tab.getLocalBounds());
    EXPECT_TRUE(regionMatches(shot, backgroundWith({}), left.withTrimmedRight(4)));
    // At y 250 the probe lies below both picture areas, which end at 220.
    EXPECT_EQ(shot.getPixelAt(224, 250), juce::Colour(0xff666767));
    EXPECT_EQ(shot.getPixelAt(451, 250), juce::Colour(0xff666767));
}

TEST_F(XoverTab, PairedModelsShowTheirPictureOnTheLighting)
{
    useModel(0);
    receive(1, 100.0f, 0); // "KX15B"
    EXPECT_EQ(tab.getTypeButton(1).getButtonText(), "KX15B");
    // The lighting comes first in the list, so the model picture lies on top of it.
    const auto expected = backgroundWith(
        {{Pictures::embedded("Lighting_png"), {131, 80}}, {Pictures::modelPicture(4), {149, 130}}});
    auto shot = tab.createComponentSnapshot(tab.getLocalBounds());
    // The area reaches the bottom edge of the tab: 80 + 180 = 260.
    EXPECT_TRUE(regionMatches(shot, expected, {131, 80, 159, 180}));

    // "None" and a type no table has draw nothing there.
    for (int type : {0, 5})
    {
        receive(type, 100.0f, 0);
        shot = tab.createComponentSnapshot(tab.getLocalBounds());
        EXPECT_TRUE(regionMatches(shot, backgroundWith({}), {131, 80, 159, 180})) << type;
    }
}

TEST_F(XoverTab, AModelChangeRelabelsAndHidesButKeepsTheType)
{
    useModel(15);
    click(2); // "GD82 "
    // Drops the send made by the click, so that the emptiness checked further down speaks for the
    // model change alone.
    link.calls.clear();

    useModel(13);
    const char* labels[] = {"None", "HP 120 Hz", "HP 100 Hz", "GD115", "GD118"};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(tab.getTypeButton(i).getButtonText(), labels[i]);
    EXPECT_EQ(visibleTypeButtons(), (std::vector<int>{0, 1, 2, 3, 4, 6}));
    // Full range from index 6 on: three in the first column.
    EXPECT_EQ(tab.getTypeButton(2).getBounds(), juce::Rectangle<int>(16, 76, 80, 24));
    EXPECT_EQ(tab.getTypeButton(3).getBounds(), juce::Rectangle<int>(126, 16, 80, 24));
    EXPECT_EQ(tab.getFrequencyKnob().getMinimum(), 117.0);
    // The number stays while its meaning changes: type 2 was a low pass at 120 Hz lowered by 9 dB,
    // and is now a high pass at 100 Hz.
    EXPECT_EQ(tree.root.xover.type.getValue(), 2);
    EXPECT_TRUE(tab.getTypeButton(2).getToggleState());
    EXPECT_TRUE(link.calls.empty());
    // Now a 100 Hz high pass.
    EXPECT_NEAR(curveDb(100.0f), -3.01f, 0.05f);
    // An octave below the corner, where about -24.1 dB is expected.
    EXPECT_LT(curveDb(50.0f), -20.0f);

    // No model: labels and count stay.
    useModel(44);
    EXPECT_EQ(tab.getTypeCount(), 5);
    EXPECT_EQ(tab.getTypeButton(4).getButtonText(), "GD118");
}

TEST_F(XoverTab, PolarityIsSentButNotDrawn)
{
    useModel(13);
    click(CXoverTab::userButton);
    tab.getFrequencyKnob().setValue(300.0, juce::sendNotificationSync);
    // One point on the slope, one at the corner (position 300 is 141.4 Hz) and one in the pass
    // band. They are compared exactly later, since polarity has no part in the curve.
    const float before[] = {curveDb(60.0f), curveDb(141.0f), curveDb(1000.0f)};
    link.calls.clear();

    press(tab.getPhase180Button());
    EXPECT_TRUE(tab.getPhaseButton().getToggleState());
    EXPECT_FALSE(tab.getPhase0Button().getToggleState());
    EXPECT_TRUE(tab.getPhase180Button().getToggleState());
    // Stops the test here if nothing was sent, as reading element 0 of an empty vector is
    // undefined.
    ASSERT_EQ(link.calls.size(), 1u);
    EXPECT_EQ(link.calls[0], "send /xover 5 141.4 180");
    EXPECT_EQ(curveDb(60.0f), before[0]);
    EXPECT_EQ(curveDb(141.0f), before[1]);
    EXPECT_EQ(curveDb(1000.0f), before[2]);

    // The switch itself turns 180 back to 0, and the two buttons follow it. Each press sends once,
    // which makes two sends in all.
    press(tab.getPhaseButton());
    EXPECT_TRUE(tab.getPhase0Button().getToggleState());
    EXPECT_FALSE(tab.getPhase180Button().getToggleState());
    EXPECT_EQ(link.calls.back(), "send /xover 5 141.4 0");
    EXPECT_EQ(link.calls.size(), 2u);
}

TEST_F(XoverTab, TheSpeakersValuesAreShownAndNotSentBack)
{
    useModel(0); // three presets, "User" is 3
    // Type 3 lights the button with index 6, as this model has only the presets 0 to 2.
    receive(3, 120.0f, 180);
    EXPECT_TRUE(tab.getTypeButton(CXoverTab::userButton).getToggleState());
    EXPECT_TRUE(manualEnabled());
    EXPECT_EQ(tab.getFrequencyBox().getText(true), "120.0");
    EXPECT_TRUE(tab.getPhaseButton().getToggleState());
    EXPECT_TRUE(tab.getPhase180Button().getToggleState());
    EXPECT_NEAR(curveDb(120.0f), -3.01f, 0.05f);

    // Beyond "User": no button the user sees is on, the controls stay grey,
    // and the curve is the user frequency's.
    receive(5, 90.0f, 0);
    // Hidden buttons are left out: the reported type 5 is also the index of a button this model
    // does not show.
    for (int i : visibleTypeButtons())
        EXPECT_FALSE(tab.getTypeButton(i).getToggleState()) << i;
    EXPECT_FALSE(manualEnabled());
    EXPECT_NEAR(curveDb(90.0f), -3.01f, 0.05f);
    // Covers both reports above; an echo would send the speaker its own values.
    EXPECT_TRUE(link.calls.empty());
}
