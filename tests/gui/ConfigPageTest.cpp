/*
 * Checks the configuration page in both directions: a user's edit must set its node and send it
 * once, and a change arriving at a node must show in the widgets without being sent back. Most
 * tests run the page on a node tree of its own with a link that records what is sent as text.
 * Changes and clicks travel through the message loop, so the helpers pump it before anything is
 * compared. The last test repeats the main paths with the whole editor connected to a simulated
 * speaker. The global subwooferFlag is shared by all pages, so the rig resets it when it goes.
 */
#include "EditorRig.h"

#include "model/Croot.h"
#include "model/ModelCatalogue.h"
#include "pages/CConfigPage.h"
#include "resources/Pictures.h"
#include "support/MessageLoop.h"
#include "support/PageFakes.h"
#include "support/RepaintRecorder.h"
#include "support/ValueBoxTyping.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

using testing_support::dispatchPending;
using testing_support::pumpFor;
using testing_support::pumpUntil;
using testing_support::typeAndReturn;

namespace
{
const juce::Colour background{0xff161616};
const juce::Colour grey{0xff666767};

// Compares channel by channel and ignores alpha. With the default tolerance the background's 0x16
// (22) accepts 14 to 30, far from the 102 of the grey, so the two colours cannot be mistaken for
// each other.
bool near(juce::Colour actual, juce::Colour expected, int tolerance = 8)
{
    return std::abs(actual.getRed() - expected.getRed()) <= tolerance &&
           std::abs(actual.getGreen() - expected.getGreen()) <= tolerance &&
           std::abs(actual.getBlue() - expected.getBlue()) <= tolerance;
}

/** Records each sent node with the values it carries: "send /position 2". */
struct ValueLink : page_fakes::FakePageLink
{
    // The text written by a node begins with a space, so address and text join without a
    // separator: "/position" and " 2" give "send /position 2".
    void sendNode(Cnode& node) override
    {
        char text[Cnode::textBufferSize];
        node.writeText(text);
        calls.push_back("send " + std::string(node.address) + text);
    }
};

/** The page on a tree of its own, with its construction notifications delivered. */
struct PageRig
{
    // The addresses are built before the page, as the recorded calls start with them. Dispatching
    // lets both combo boxes make their first report, which leaves /lanecast at source 0 and
    // channel 1; clearing the calls afterwards lets each test start from an empty record.
    PageRig()
    {
        root.buildAddresses();
        page = std::make_unique<CConfigPage>(root, link);
        page->setVisible(true);
        dispatchPending();
        link.calls.clear();
    }
    // applyModel writes this global, so without the reset a subwoofer model chosen in one test
    // would carry over into the next.
    ~PageRig() { subwooferFlag = false; }

    /** The speaker (or a preset) sets `node` to the values of `text`. */
    void receive(Cnode& node, const char* text)
    {
        // parseText notifies the listeners through the message loop, so the widgets have followed
        // only after the dispatch.
        node.parseText(text);
        dispatchPending();
    }

    void click(juce::Button& button)
    {
        button.triggerClick();
        dispatchPending();
    }

    // Hands the record over and empties it, so each check sees just the calls made since the
    // previous one.
    std::vector<std::string> takeCalls() { return std::exchange(link.calls, {}); }

    juce::Image snapshot() { return page->createComponentSnapshot(page->getLocalBounds()); }

    // The page works on the tree and the link above it, so it is declared last and thereby
    // destroyed first.
    Croot root;
    ValueLink link;
    std::unique_ptr<CConfigPage> page;
};

// Joins the texts of the buttons that are visible, in index order. The member pointer lets one
// loop serve the position and the voicing buttons; with none visible the result is an empty
// string.
juce::String visibleTexts(CConfigPage& page, juce::TextButton& (CConfigPage::*button)(int), int count)
{
    juce::StringArray texts;
    for (int i = 0; i < count; ++i)
        if ((page.*button)(i).isVisible())
            texts.add((page.*button)(i).getButtonText());
    return texts.joinIntoString(" ");
}

/** The share of a picture's opaque pixels that a snapshot of the page shows
    unchanged with the picture's corner at `at`, leaving out what the page's
    visible widgets cover. */
double shownShare(const juce::Image& snapshot, juce::Component& page, const char* name, juce::Point<int> at)
{
    const auto picture = Pictures::embedded(name);
    int opaque = 0, same = 0;
    // Every second pixel in both directions is enough for a share and costs a quarter of the work.
    for (int y = 0; y < picture.getHeight(); y += 2)
        for (int x = 0; x < picture.getWidth(); x += 2)
        {
            const auto colour = picture.getPixelAt(x, y);
            const auto p = at + juce::Point<int>(x, y);
            // Pixels in the page's own background colour would match wherever the picture is.
            if (colour.getAlpha() != 255 || near(colour, background, 6) || !snapshot.getBounds().contains(p))
                continue;
            // Child widgets are painted over the page, so a pixel below a visible one says nothing
            // about the picture.
            bool covered = false;
            for (auto* child : page.getChildren())
                covered = covered || (child->isVisible() && child->getBounds().contains(p));
            if (covered)
                continue;
            ++opaque;
            same += near(snapshot.getPixelAt(p.x, p.y), colour, 4) ? 1 : 0;
        }
    // With no pixel left to compare, the picture counts as not shown, which also avoids a division
    // by zero.
    return opaque == 0 ? 0.0 : (double) same / opaque;
}
} // namespace

TEST(ConfigPage, WidgetsAsBuiltAndTheBoxesFirstReport)
{
    // Built by hand instead of with PageRig, because the rig would already have delivered the
    // first reports that this test wants to see.
    Croot root;
    root.buildAddresses();
    // Starts with values that differ from both boxes' first items, so that each report leaves a
    // visible change.
    root.lanecast.parseText(" 2 9");
    ValueLink link;
    CConfigPage page(root, link);

    EXPECT_EQ(page.getBounds(), juce::Rectangle<int>(0, 0, 720, 470));
    EXPECT_EQ(page.getModelIndex(), 0);
    struct Widget
    {
        juce::Component& c;
        // The trim and the analog gain knob share the name "input Trim"; their bounds tell them
        // apart.
        const char* name;
        juce::Rectangle<int> bounds;
    } widgets[] = {
        {page.getChannelBox(), "LanecastChannel", {16, 124, 116, 24}},
        {page.getSourceBox(), "InputSource", {16, 224, 116, 24}},
        {page.getTrimKnob(), "input Trim", {190, 110, 48, 60}},
        {page.getAnalogGainKnob(), "input Trim", {50, 306, 48, 60}},
        {page.getDelayKnob(), "delay Time", {194, 306, 40, 40}},
        {page.getLimiterKnob(), "limiter Threshold", {334, 306, 48, 60}},
        {page.getEnableButton(), "Enable", {324, 134, 68, 24}},
        {page.getDelayBox(0), "delay A msec", {180, 348, 60, 20}},
        {page.getDelayBox(1), "delay A meter", {180, 376, 60, 20}},
        {page.getDelayBox(2), "delay A feet", {180, 404, 60, 20}},
        {page.getViaLabel(), "viaQ24", {294, 108, 130, 20}},
        {page.getControlledByLabel(), "q24contr", {580, 208, 180, 16}},
        {page.getPositionButton(3), "Corner", {466, 318, 80, 24}},
        {page.getThrowButton(1), "Long", {580, 228, 80, 24}},
        {page.getVoicingButton(7), "", {610, 438, 80, 24}},
        {page.getChannelMeter(15), "q24 meter", {390, 20, 14, 35}},
        {page.getChannelNumber(15), "16", {385, 55, 24, 20}},
        {page.getActiveChannelFrame(), "active meter", {}},
    };
    for (const auto& w : widgets)
    {
        SCOPED_TRACE(w.name);
        EXPECT_EQ(w.c.getName(), w.name);
        EXPECT_EQ(w.c.getBounds(), w.bounds);
    }

    struct Knob
    {
        juce::Slider& s;
        double low, high, interval;
        // The delay knob has no text box of its own, as its value stands in the three delay boxes.
        bool valueBox;
    } knobs[] = {
        {page.getTrimKnob(), -30, 10, 0.5, true},
        {page.getAnalogGainKnob(), -60, 0, 0.5, true},
        {page.getDelayKnob(), 0, 300, 0.02, false},
        {page.getLimiterKnob(), -30, 0, 0.5, true},
    };
    for (const auto& k : knobs)
    {
        SCOPED_TRACE(k.s.getName());
        EXPECT_EQ(k.s.getMinimum(), k.low);
        EXPECT_EQ(k.s.getMaximum(), k.high);
        EXPECT_EQ(k.s.getInterval(), k.interval);
        EXPECT_EQ(k.s.getTextBoxPosition(),
                  k.valueBox ? juce::Slider::TextBoxBelow : juce::Slider::NoTextBox);
    }
    // The knobs of a node show its value from the start; the analog gain has no node.
    EXPECT_EQ(page.getTrimKnob().getValue(), root.input.gain.getFloat());
    EXPECT_EQ(page.getLimiterKnob().getValue(), root.limiter.thres.getFloat());
    EXPECT_EQ(page.getDelayKnob().getValue(), 0.0);
    EXPECT_EQ(page.getAnalogGainKnob().getValue(), 0.0);
    // The top byte of the colour is alpha: the limiter's thumb colour is fully transparent, the
    // trim's is opaque.
    EXPECT_EQ(page.getLimiterKnob().findColour(juce::Slider::thumbColourId), juce::Colour(0x00000001));
    EXPECT_EQ(page.getTrimKnob().findColour(juce::Slider::thumbColourId), juce::Colour(0xff9f2f2f));

    EXPECT_EQ(page.getChannelBox().getNumItems(), 16);
    EXPECT_EQ(page.getChannelBox().getItemText(15), "Lanecast Ch16");
    // Item ids are the index plus one, because a JUCE combo box keeps id 0 for "nothing selected".
    EXPECT_EQ(page.getChannelBox().getItemId(15), 16);
    EXPECT_EQ(page.getSourceBox().getItemText(2), "Automatic");
    EXPECT_EQ(page.getChannelBox().getText(), "Lanecast Ch01");
    EXPECT_EQ(page.getSourceBox().getText(), "Analog");
    EXPECT_TRUE(page.getPositionButton(0).getToggleState());
    EXPECT_TRUE(page.getVoicingButton(0).getToggleState());
    // The argument true makes getText return the text of an open editor, if there is one. The box
    // stays empty until a delay is set or received.
    EXPECT_EQ(page.getDelayBox(0).getText(true), "");
    EXPECT_FALSE(page.getActiveChannelFrame().isVisible());

    // Each box reports its first item once the loop runs: the channel box, then
    // the source box, each setting its half of /lanecast and sending it.
    EXPECT_TRUE(link.calls.empty());
    dispatchPending();
    // From 2 9 the channel box first makes 2 1, still with the old source; then the source box
    // makes 0 1.
    EXPECT_EQ(link.calls, (std::vector<std::string>{"send /lanecast 2 1", "send /lanecast 0 1"}));
    // The source is stored as the item index from 0, the channel as a number from 1.
    EXPECT_EQ(root.lanecast.input.getValue(), 0);
    EXPECT_EQ(root.lanecast.channel.getValue(), 1);
}

TEST(ConfigPage, LayoutFollowsTheModel)
{
    PageRig rig;
    auto& page = *rig.page;
    struct Case
    {
        int model;
        const char* heading;
        const char* positions;
        bool throwButtons, subwoofer;
        const char* voicings;
    } cases[] = {
        {2, "Position", "Stand Wall Ceiling Corner", false, false,
         "KX12 RefM12 RefC12 RefY12 RefV12 RefK12 RefH12 RefA12"},
        {4, "Position", "Floor Wall Corner", false, true, "KX15B RefM15 RefR15 RefZ15"},
        {0, "Position", "Stand Wall Ceiling Corner", false, false, "KX8 RefM8 RefK8 RefT8 RefW8 RefA8"},
        {7, "Throw", "", true, true, ""},
        {6, "Throw", "", true, false, ""},
        {8, "Position", "Stand Wall Floor Corner", false, false, ""},
        {29, "Position", "Floor Wall Corner", false, true, ""},
        {31, "Position", "Free Wall Ceiling Corner", false, false, ""},
        {40, "Position", "Stand Floor Corner", false, false, ""},
        {44, "Position", "Stand Wall Ceiling Corner", false, false, ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.model);
        // Set to the opposite of what is expected, so the check below passes only if applyModel
        // writes the flag for this model.
        subwooferFlag = !c.subwoofer;
        page.applyModel(c.model);
        EXPECT_EQ(page.getModelIndex(), c.model);
        EXPECT_EQ(subwooferFlag, c.subwoofer);
        EXPECT_EQ(page.getPositionHeading().getText(), c.heading);
        // Only the first four buttons of the group are position buttons; the fifth and sixth are
        // the throw buttons, checked separately below.
        EXPECT_EQ(visibleTexts(page, &CConfigPage::getPositionButton, 4), c.positions);
        EXPECT_EQ(page.getThrowButton(0).isVisible(), c.throwButtons);
        EXPECT_EQ(page.getThrowButton(1).isVisible(), c.throwButtons);
        EXPECT_EQ(visibleTexts(page, &CConfigPage::getVoicingButton, 8), c.voicings);

        // Models 0 to 5 have the voicing and remote widgets, the others have the analog gain in
        // their place. Model 8, for example, shows position buttons and the gain knob but no
        // voicings.
        const bool kx = c.model <= 5;
        EXPECT_EQ(page.getVoicingHeading().isVisible(), kx);
        EXPECT_EQ(page.getRemoteLabel().isVisible(), kx);
        EXPECT_EQ(page.getViaLabel().isVisible(), kx);
        EXPECT_EQ(page.getEnableButton().isVisible(), kx);
        EXPECT_EQ(page.getAnalogGainKnob().isVisible(), !kx);
        EXPECT_EQ(page.getAnalogGainLabel().isVisible(), !kx);
        EXPECT_EQ(page.getDbLabel().isVisible(), !kx);
    }
    // Choosing a layout switches buttons on and off, but that is no user edit and must not reach
    // the speaker.
    EXPECT_TRUE(rig.link.calls.empty());
}

TEST(ConfigPage, EveryUserEditIsReportedOnceAndCanBeTakenBack)
{
    PageRig rig;
    auto& page = *rig.page;
    // Typed into on screen, as a user does.
    testing_support::OnScreen onScreen(page);
    auto& root = rig.root;
    page.applyModel(2);
    // Keeps each edit twice: as text for the comparison, and as node plus former text so that the
    // test can put it back. The node pointers stay valid because the nodes belong to the rig's
    // tree, which outlives the recorder.
    struct Recorder : ParamEdits::Listener
    {
        std::vector<std::string> edits;
        std::vector<std::pair<Cnode*, juce::String>> before;
        void parameterEdited(const ParamEdits::Edit& e) override
        {
            edits.push_back(std::string(e.node.address) + (e.before + " ->" + e.after).toStdString());
            before.emplace_back(&e.node, e.before);
        }
    } recorder;
    root.edits.addListener(&recorder);

    page.getTrimKnob().setValue(-3.0, juce::sendNotificationSync);
    page.getTrimKnob().setValue(-3.0, juce::sendNotificationSync); // no change: nothing
    rig.click(page.getPositionButton(1));
    rig.click(page.getVoicingButton(2));
    typeAndReturn(page.getDelayBox(0), "25");
    rig.receive(root.limiter, " -12.0"); // the speaker's change is no user edit
    // Numbers are padded to a fixed width, which explains the double spaces: -3.0 fills the five
    // places of -30.0, and 0.00 the six of a delay such as 300.00.
    EXPECT_EQ(recorder.edits, (std::vector<std::string>{
                                  "/input 0 -30.0 0 -> 0  -3.0 0",
                                  "/position 0 -> 1",
                                  "/model 0 -> 2",
                                  "/delay   0.00 0 ->  25.00 0",
                              }));
    // One message for each recorded edit: the repeated trim value and the received limiter value
    // add none.
    EXPECT_EQ(rig.takeCalls().size(), 4u);

    // Taken back as an undo would: the node reads its text before the edit
    // and notifies; the widgets follow, and nothing is sent by the page.
    for (auto it = recorder.before.rbegin(); it != recorder.before.rend(); ++it)
        rig.receive(*it->first, it->second.toRawUTF8());
    EXPECT_TRUE(page.getVoicingButton(0).getToggleState());
    EXPECT_TRUE(page.getPositionButton(0).getToggleState());
    // The box was empty when the page was built; once the delay has changed and been put back, it
    // shows the zero as a number.
    EXPECT_EQ(page.getDelayBox(0).getText(true), "0.000");
    EXPECT_EQ(page.getTrimKnob().getValue(), -30.0);
    EXPECT_TRUE(rig.takeCalls().empty());
    // The recorder is destroyed before the rig, so it has to leave the listener list while it
    // still exists.
    root.edits.removeListener(&recorder);
}

TEST(ConfigPage, AThrowModelChosenOfflineShowsItsThrowFromThePosition)
{
    PageRig rig;
    auto& page = *rig.page;
    auto& spkpos = rig.root.position.spkpos;
    struct Case
    {
        int position;
        bool shortOn, longOn;
    } cases[] = {{0, true, false}, {1, false, true}, {4, true, false}, {5, false, true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.position);
        // Leaves the throw layout, so that each pass enters it anew with the position stored
        // below.
        page.applyModel(2);
        // Stored as a preset file stores it: no node change reaches the page.
        spkpos.setValue(c.position);
        for (int model : {6, 7})
        {
            // No notification announced the stored position, so applyModel must read the node
            // itself. Even positions (0 and 4) mean Short, odd ones (1 and 5) mean Long.
            page.applyModel(model);
            EXPECT_EQ(page.getThrowButton(0).getToggleState(), c.shortOn);
            EXPECT_EQ(page.getThrowButton(1).getToggleState(), c.longOn);
        }
        // Back on a position model, the position button of the value is on.
        page.applyModel(2);
        // Positions 4 and 5 belong to the throw buttons and have no position button to check.
        if (c.position < 4)
        {
            EXPECT_TRUE(page.getPositionButton(c.position).getToggleState());
        }
    }
    EXPECT_TRUE(rig.link.calls.empty());
}

TEST(ConfigPage, NodeChangesReachTheControlsWithoutSendingAnything)
{
    PageRig rig;
    auto& page = *rig.page;
    auto& root = rig.root;
    page.applyModel(2);

    rig.receive(root.delay, " 12.5 0");
    // One millisecond is 0.343 metres or about 1.12536 feet, so 12.5 ms gives 4.2875 metres, shown
    // as 4.287, and 14.067 feet.
    EXPECT_DOUBLE_EQ(page.getDelayKnob().getValue(), 12.5);
    EXPECT_EQ(page.getDelayBox(0).getText(true), "12.500");
    EXPECT_EQ(page.getDelayBox(1).getText(true), "4.287");
    EXPECT_EQ(page.getDelayBox(2).getText(true), "14.067");

    rig.receive(root.limiter, " -10.0");
    EXPECT_DOUBLE_EQ(page.getLimiterKnob().getValue(), -10.0);

    // The three values are the source channel, the trim and the enable state. Channels count from
    // 1 and the meters from 0, so source 5 lights up meter 4, whose number reads "5".
    rig.receive(root.input, " 5 -3.5 1");
    EXPECT_DOUBLE_EQ(page.getTrimKnob().getValue(), -3.5);
    EXPECT_TRUE(page.getEnableButton().getToggleState());
    EXPECT_TRUE(page.getActiveChannelFrame().isVisible());
    // The frames of neighbouring channels are 24 pixels apart: channel 1 has x 24, so channel 5
    // has 24 + 4 * 24 = 120.
    EXPECT_EQ(page.getActiveChannelFrame().getBounds(), juce::Rectangle<int>(120, 6, 26, 72));
    EXPECT_TRUE(page.getChannelMeter(4).isVisible());
    EXPECT_EQ(page.getChannelNumber(4).getText(), "5");
    EXPECT_TRUE(page.getControlledByLabel().isVisible());

    rig.receive(root.lanecast, " 2 16");
    EXPECT_EQ(page.getSourceBox().getText(), "Automatic");
    EXPECT_EQ(page.getChannelBox().getText(), "Lanecast Ch16");

    rig.receive(root.position, " 2");
    EXPECT_TRUE(page.getPositionButton(2).getToggleState());
    rig.receive(root.model, " 3");
    EXPECT_TRUE(page.getVoicingButton(3).getToggleState());
    EXPECT_FALSE(page.getVoicingButton(0).getToggleState());
    // Beyond the last voicing: clamped by the node to the last button.
    rig.receive(root.model, " 9");
    EXPECT_TRUE(page.getVoicingButton(7).getToggleState());

    // The throw models: positions 0 and 1 are "Short" and "Long"; 4 and 5 are
    // the fifth and sixth button of the position group, "Short" and "Long" too.
    page.applyModel(6);
    // Neighbours in this order differ in parity, so each step has to move the lit button from one
    // side to the other.
    for (int p : {1, 0, 5, 4})
    {
        SCOPED_TRACE(p);
        rig.receive(root.position, juce::String(" " + juce::String(p)).toRawUTF8());
        EXPECT_TRUE(page.getThrowButton(p % 2 == 0 ? 0 : 1).getToggleState());
        EXPECT_FALSE(page.getThrowButton(p % 2 == 0 ? 1 : 0).getToggleState());
    }

    // Source 0: no meters, no frame, no controlled-by label.
    rig.receive(root.input, " 0 -3.5 1");
    EXPECT_FALSE(page.getActiveChannelFrame().isVisible());
    EXPECT_FALSE(page.getChannelMeter(0).isVisible());
    EXPECT_FALSE(page.getChannelNumber(0).isVisible());
    EXPECT_FALSE(page.getControlledByLabel().isVisible());

    // Had any widget treated a received value as an edit, its message would be recorded here, and
    // the speaker would get its own change back.
    EXPECT_TRUE(rig.link.calls.empty());
}

TEST(ConfigPage, EditsSetTheNodeAndSendIt)
{
    PageRig rig;
    auto& page = *rig.page;
    auto& root = rig.root;
    page.applyModel(2);
    // A message carries the whole node, so the source 3 set here must come back unchanged in both
    // /input messages below.
    root.input.parseText(" 3 -30.0 0");

    // The knob snaps to its interval of 0.5, so -3.2 becomes -3.0.
    page.getTrimKnob().setValue(-3.2, juce::sendNotificationSync);
    page.getLimiterKnob().setValue(-10.5, juce::sendNotificationSync);
    // The analog gain has no node, so it goes out through a call of its own and not as a sent
    // node.
    page.getAnalogGainKnob().setValue(-20.0, juce::sendNotificationSync);
    page.getDelayKnob().setValue(12.5, juce::sendNotificationSync);
    page.getSourceBox().setSelectedItemIndex(2, juce::sendNotificationSync);
    page.getChannelBox().setSelectedItemIndex(15, juce::sendNotificationSync);
    rig.click(page.getEnableButton());
    // The calls stand in the order of the edits. The source box sends the channel 1 left by the
    // first report, and only the channel box, at index 15, makes it 16.
    EXPECT_EQ(rig.takeCalls(), (std::vector<std::string>{
                                   "send /input 3  -3.0 0",
                                   "send /limiter -10.5",
                                   "sendGain -20",
                                   "send /delay  12.50 0",
                                   "send /lanecast 2 1",
                                   "send /lanecast 2 16",
                                   "send /input 3  -3.0 1",
                               }));
    // The knob's edit also has to rewrite the three boxes, with the same figures as a delay
    // received from the speaker.
    EXPECT_EQ(page.getDelayBox(0).getText(true), "12.500");
    EXPECT_EQ(page.getDelayBox(1).getText(true), "4.287");
    EXPECT_EQ(page.getDelayBox(2).getText(true), "14.067");
    EXPECT_TRUE(page.getControlledByLabel().isVisible());

    // One click, one message: the radio button the group switches off says
    // nothing, and the button that is already on sends nothing new.
    rig.click(page.getPositionButton(2));
    EXPECT_EQ(rig.takeCalls(), (std::vector<std::string>{"send /position 2"}));
    rig.click(page.getPositionButton(2));
    EXPECT_EQ(rig.takeCalls(), (std::vector<std::string>{}));
    rig.click(page.getVoicingButton(3));
    EXPECT_EQ(rig.takeCalls(), (std::vector<std::string>{"send /model 3"}));
    EXPECT_EQ(root.model.model.getValue(), 3);

    // Model 6: the throw buttons share the position buttons' group.
    page.applyModel(6);
    // Position 2 is still stored from the clicks above, so Long changes it to 1; the click on
    // Short then makes it 0.
    rig.click(page.getThrowButton(1));
    EXPECT_EQ(rig.takeCalls(), (std::vector<std::string>{"send /position 1"}));
    rig.click(page.getThrowButton(0));
    EXPECT_EQ(rig.takeCalls(), (std::vector<std::string>{"send /position 0"}));
    EXPECT_EQ(root.position.spkpos.getValue(), 0);
}

TEST(ConfigPage, DelayBoxesReadTypedNumbersInTheirUnit)
{
    PageRig rig;
    auto& page = *rig.page;
    // Typed into on screen, as a user does.
    testing_support::OnScreen onScreen(page);
    auto& del = rig.root.delay.del;
    // Reads through an open editor, so the result includes text that was typed but not yet
    // replaced by the stored value.
    auto boxes = [&]
    {
        return page.getDelayBox(0).getText(true) + " " + page.getDelayBox(1).getText(true) + " " +
               page.getDelayBox(2).getText(true);
    };

    // 1500 ms is clamped; the knob's own edit then rewrites the boxes, and
    // sends nothing, since the value is already what the box sent.
    typeAndReturn(page.getDelayBox(0), "1k5");
    // The k stands for both the thousand and the decimal point: 1k5 is 1500, which the delay's
    // upper limit cuts to 300.
    EXPECT_FLOAT_EQ(del.getFloat(), 300.0f);
    // At the limit, 300 * 0.343 gives the 102.900 metres.
    EXPECT_EQ(boxes(), "300.000 102.900 337.609");
    EXPECT_EQ(rig.takeCalls(), (std::vector<std::string>{"send /delay 300.00 0"}));

    typeAndReturn(page.getDelayBox(1), "3.43");
    // Metres are divided by 0.343 to get milliseconds: 3.43 / 0.343 = 10.
    EXPECT_FLOAT_EQ(del.getFloat(), 10.0f);
    EXPECT_EQ(boxes(), "10.000 3.430 11.254");
    EXPECT_EQ(rig.takeCalls(), (std::vector<std::string>{"send /delay  10.00 0"}));

    // The same value again sends nothing, and the typed text stays until the box loses focus.
    typeAndReturn(page.getDelayBox(1), "3.430000");
    EXPECT_EQ(boxes(), "10.000 3.430000 11.254");
    // An assertion that ends the test, because the next line uses the editor, which exists only
    // during editing.
    ASSERT_TRUE(page.getDelayBox(1).isBeingEdited());
    EXPECT_EQ(page.getDelayBox(1).getCurrentTextEditor()->getHighlightedText(), "3.430000");
    EXPECT_EQ(rig.takeCalls(), (std::vector<std::string>{}));
    testing_support::leave(page.getDelayBox(1));
    EXPECT_EQ(boxes(), "10.000 3.430 11.254");
    // Nothing selected, no caret: the typing has ended.
    EXPECT_FALSE(page.getDelayBox(1).isBeingEdited());

    // Feet, a text that is no number (0 ms), and a negative number (clamped to 0).
    typeAndReturn(page.getDelayBox(2), "11.253623");
    // The typed feet do not convert to exactly 10 ms, so a small difference is allowed.
    EXPECT_NEAR(del.getFloat(), 10.0f, 0.001f);
    typeAndReturn(page.getDelayBox(2), "abc");
    EXPECT_FLOAT_EQ(del.getFloat(), 0.0f);
    EXPECT_EQ(boxes(), "0.000 0.000 0.000");
    // Sets the node behind the boxes' back: they still show zeros until leaving the box makes them
    // read it again.
    del.setFloat(20.0f);
    // Left, the boxes show the stored delay; a negative number typed then is clamped to 0.
    testing_support::leave(page.getDelayBox(2));
    EXPECT_EQ(boxes(), "20.000 6.860 22.507");
    typeAndReturn(page.getDelayBox(0), "-5");
    EXPECT_FLOAT_EQ(del.getFloat(), 0.0f);
}

TEST(ConfigPage, ChannelMetersShowLevelsAndRepaintOnlyThemselves)
{
    PageRig rig;
    auto& page = *rig.page;
    // A source other than 0 makes the meters visible; hidden components would cause no repaint to
    // record.
    rig.receive(rig.root.input, " 5 0.0 0");
    auto& recorder = testing_support::RepaintRecorder::attachTo(page);

    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const float bank0[8] = {1.0f, 0.5f, 0.0f, -1.0f, nan, inf, 1e-30f, 0.001f};
    // The finite levels fit 20 * log10 plus 2, rounded and kept within -60 to 1: 0.5 is -6.02 dB
    // and gives -4, 0.001 is -60 dB and gives -58, and 1.0 would give 2 but stops at 1. Zero,
    // negative, NaN and infinite input all show the lowest level.
    const double shown0[8] = {1, -4, -60, -60, -60, -60, -60, -58};
    const float bank1[8] = {0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 1.0f};

    recorder.clear();
    page.updateChannelMeters(0, bank0);
    for (int i = 0; i < 8; ++i)
    {
        EXPECT_EQ(page.getChannelMeter(i).getLevel(), shown0[i]) << i;
        // Bank 0 feeds meters 0 to 7 only; the other eight keep the -100 they hold before their
        // first level.
        EXPECT_EQ(page.getChannelMeter(8 + i).getLevel(), -100.0) << i;
    }
    // Each repainted area must lie within a single meter of the bank. Levels stream in
    // continuously, so repainting the page around them would be costly.
    for (const auto& area : recorder.areas())
    {
        bool inAMeter = false;
        for (int i = 0; i < 8; ++i)
            inAMeter = inAMeter || page.getChannelMeter(i).getBounds().contains(area);
        EXPECT_TRUE(inAMeter) << area.toString();
    }
    // Without any recorded area the loop above would pass without checking anything.
    EXPECT_FALSE(recorder.areas().empty());

    // The same levels again: nothing to repaint. Banks other than 0 and 1 have no meters.
    recorder.clear();
    // The bank contains a NaN, which never equals itself: a comparison of the raw input would
    // repaint that meter every time, one of the levels shown does not.
    page.updateChannelMeters(0, bank0);
    page.updateChannelMeters(2, bank1);
    page.updateChannelMeters(-1, bank1);
    EXPECT_TRUE(recorder.areas().empty());

    page.updateChannelMeters(1, bank1);
    EXPECT_EQ(page.getChannelMeter(8).getLevel(), -4.0);
    EXPECT_EQ(page.getChannelMeter(15).getLevel(), 1.0);
    // Meter 0 still has its level from bank 0, so updating one bank leaves the other alone.
    EXPECT_EQ(page.getChannelMeter(0).getLevel(), 1.0);
}

TEST(ConfigPage, SnapshotShowsPanelSeparatorsAndPictures)
{
    PageRig rig;
    auto& page = *rig.page;
    auto& root = rig.root;

    // The meter panel and its dark slots only while a network channel is the source.
    for (int source : {0, 5})
    {
        SCOPED_TRACE(source);
        rig.receive(root.input, juce::String(" " + juce::String(source) + " 0.0 0").toRawUTF8());
        const auto image = rig.snapshot();
        EXPECT_TRUE(near(image.getPixelAt(22, 40), source > 0 ? grey : background));
        EXPECT_TRUE(near(image.getPixelAt(29, 37), background)); // inside slot 0, beside its meter
        EXPECT_TRUE(near(image.getPixelAt(50, 37), source > 0 ? grey : background)); // between slots
    }

    // Separators; the one beside the voicing buttons only for models 0 to 5.
    for (int model : {2, 11})
    {
        SCOPED_TRACE(model);
        page.applyModel(model);
        const auto image = rig.snapshot();
        // These separators are there for both models, so they are expected grey without a
        // condition.
        for (auto p : {juce::Point<int>(60, 180), juce::Point<int>(60, 181), juce::Point<int>(144, 300),
                       juce::Point<int>(289, 460), juce::Point<int>(432, 100), juce::Point<int>(433, 460)})
            EXPECT_TRUE(near(image.getPixelAt(p.x, p.y), grey)) << p.toString();
        for (int x : {576, 577})
            EXPECT_TRUE(near(image.getPixelAt(x, 400), model <= 5 ? grey : background)) << x;
        // A spot away from every line, which shows that the grey found above is not simply the
        // colour of the whole page.
        EXPECT_TRUE(near(image.getPixelAt(300, 170), background));
    }

    struct Case
    {
        int model, position, voicing;
        const char* shown;
        juce::Point<int> at;
        const char* absent;
        // Where a row names the same picture twice, it tests the place and not the choice: for
        // model 8 the ceiling must be at 456, 104 and not at 436, 8. An x below 0 in the first
        // place marks a row that only has something absent to check.
        juce::Point<int> absentAt;
    } cases[] = {
        {7, 0, 0, "shortThrow_png", {434, 288}, "position_room_png", {436, 8}},
        {7, 1, 0, "longThrow_png", {434, 288}, "position_sub_wall_png", {436, 8}},
        {6, 0, 0, "shortThrow_png", {434, 288}, "longThrow_png", {434, 288}},
        {6, 1, 0, "longThrow_png", {434, 288}, "shortThrow_png", {434, 288}},
        {4, 0, 0, "position_sub_front_png", {436, 8}, "position_stand_png", {436, 8}},
        {4, 1, 0, "position_sub_wall_png", {436, 8}, "position_wall_png", {436, 8}},
        {4, 2, 0, "position_sub_corner_png", {436, 8}, "position_ceiling_png", {436, 8}},
        {8, 2, 0, "position_ceiling_png", {456, 104}, "position_ceiling_png", {436, 8}},
        {39, 1, 0, "position_ceiling_png", {456, 104}, "position_wall_png", {436, 8}},
        {39, 2, 0, "position_corner_png", {436, 80}, "position_corner_png", {436, 8}},
        {23, 0, 0, "position_free_png", {436, 8}, "position_stand_png", {436, 8}},
        {11, 0, 0, "position_stand_png", {436, 8}, "position_free_png", {436, 8}},
        {11, 0, 0, "GD82P_trans_png", {580, 50}, "KX8_trans_png", {580, 50}},
        {0, 0, 3, "KX8_voicing_3_trans_png", {580, 50}, "KX8_trans_png", {580, 50}},
        {0, 0, 0, "KX8_trans_png", {580, 50}, "KX8_voicing_3_trans_png", {580, 50}},
        {0, 0, 0, "position_room_png", {436, 8}, "shortThrow_png", {434, 288}},
        {44, 0, 0, "position_room_png", {-1000, 0}, "position_room_png", {436, 8}},
        {44, 0, 0, "spotlight_png", {-1000, 0}, "spotlight_png", {576, 1}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message()
                     << c.model << " p" << c.position << " v" << c.voicing << " " << c.shown);
        page.applyModel(c.model);
        // The rig keeps position and voicing between rows, so every row sets both.
        rig.receive(root.position, juce::String(" " + juce::String(c.position)).toRawUTF8());
        rig.receive(root.model, juce::String(" " + juce::String(c.voicing)).toRawUTF8());
        const auto image = rig.snapshot();
        // Overlays cover part of the room, and the two throw pictures share the
        // line array itself: the picture drawn must match clearly better.
        const double shown = c.at.x >= 0 ? shownShare(image, page, c.shown, c.at) : 1.0;
        EXPECT_GT(shown, 0.8);
        // The margin is relative to the picture that is shown: at a share of 0.95 the absent one
        // must stay below 0.65. Rows without a shown picture count as 1.0, which puts the limit at
        // 0.7.
        EXPECT_LT(shownShare(image, page, c.absent, c.absentAt), shown - 0.3);
    }
}

TEST(ConfigPage, EditsReachTheSpeakerAndItsChangesComeBackWithoutEcho)
{
    EditorRig rig(true);
    ASSERT_TRUE(rig.answerConnectQuestion("Connect"));
    // The title names the speaker only once the connection is made; edits before that could be
    // lost to the data still coming in.
    ASSERT_TRUE(pumpUntil([&] { return rig.title() == "KORVANE Edit  [connected: KX12]"; }));
    rig.editor->getTabs().setCurrentTabIndex(1);
    auto& page = *theConfigPage;
    auto& sim = *rig.sim;
    // Gives the newest message the speaker received at an address, or an empty string if there is
    // none yet, so it can be polled before the message arrives.
    auto lastWith = [&](const char* address)
    {
        return sim.withSpeaker(
            [&](SimSpeaker& s)
            {
                const auto sent = s.receivedWith(address);
                return sent.empty() ? std::string() : sent.back().toText();
            });
    };
    auto countOf = [&](const char* address)
    { return sim.withSpeaker([&](SimSpeaker& s) { return s.receivedWith(address).size(); }); };

    // The network input: the speaker moves its source, the meters appear and stream.
    page.getSourceBox().setSelectedItemIndex(1, juce::sendNotificationSync);
    EXPECT_TRUE(pumpUntil([&] { return lastWith("/lanecast") == "/lanecast 1 1"; }));
    // The page sent only /lanecast. The frame follows the source in /input, so it appears when the
    // speaker's own change has come back.
    EXPECT_TRUE(pumpUntil([&] { return page.getActiveChannelFrame().isVisible(); }));
    EXPECT_EQ(page.getActiveChannelFrame().getBounds(), juce::Rectangle<int>(24, 6, 26, 72));
    // Visible meters are not enough here: a lit segment needs level data that really arrives from
    // the speaker.
    EXPECT_TRUE(pumpUntil([&] { return page.getChannelMeter(0).getLitSegments() > 0; }, 3000));

    typeAndReturn(page.getDelayBox(1), "3.43");
    // The speaker's text prints numbers without padding, so the delay reads 10 here and not 10.00
    // as in the node's text.
    EXPECT_TRUE(pumpUntil([&] { return lastWith("/delay") == "/delay 10 0"; }));
    page.getPositionButton(3).triggerClick();
    EXPECT_TRUE(pumpUntil([&] { return lastWith("/position") == "/position 3"; }));
    page.getAnalogGainKnob().setValue(-20.0, juce::sendNotificationSync);
    EXPECT_TRUE(pumpUntil([&] { return lastWith("/gain") == "/gain -20"; }));

    // Changes at the speaker show without being sent back.
    pumpFor(300);
    // Counted after a pause, so that messages still under way from the edits above are not taken
    // for an echo later.
    const auto inputsSent = countOf("/input");
    sim.withSpeaker([](SimSpeaker& s) { return s.changeFromPanel(SimMessage("/input", {0, -6.0f, 1})); });
    EXPECT_TRUE(pumpUntil([&] { return page.getEnableButton().getToggleState(); }));
    // Trim and enable state arrive in one message, so once the button is on, the trim needs no
    // wait of its own.
    EXPECT_DOUBLE_EQ(page.getTrimKnob().getValue(), -6.0);
    sim.withSpeaker(
        [](SimSpeaker& s)
        {
            s.setAnalogGain(-12.0f);
            return 0;
        });
    EXPECT_TRUE(pumpUntil([&] { return page.getAnalogGainKnob().getValue() == -12.0; }));
    // A missing message cannot be waited for, so an echo is given time to arrive before the counts
    // are compared.
    pumpFor(300);
    EXPECT_EQ(countOf("/input"), inputsSent);
    // The knob now shows -12, but the last gain the speaker received is still the user's -20; an
    // echo would have replaced it.
    EXPECT_EQ(lastWith("/gain"), "/gain -20");
}
