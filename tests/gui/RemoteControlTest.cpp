#include "EditorRig.h"

#include "app/DefaultLookAndFeel.h"
#include "device/SpeakerConnection.h"
#include "device/UsbConnection.h"
#include "display/MeterLevel.h"
#include "model/AppVersion.h"
#include "model/Croot.h"
#include "model/EqRules.h"
#include "model/ModelCatalogue.h"
#include "model/XoverRules.h"
#include "pages/CConfigPage.h"
#include "pages/CPeqPage.h"
#include "pages/CPeqTab.h"
#include "pages/CSetupPage.h"
#include "pages/CXoverTab.h"
#include "resources/Pictures.h"
#include "support/MouseDriver.h"
#include "support/PageFakes.h"
#include "support/RepaintRecorder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

using testing_support::pumpFor;
using testing_support::pumpUntil;

namespace
{
const juce::Colour background{0xff161616};
const juce::Colour panelGrey{0xff666767};

bool near(juce::Colour actual, juce::Colour expected, int tolerance = 6)
{
    return std::abs(actual.getRed() - expected.getRed()) <= tolerance &&
           std::abs(actual.getGreen() - expected.getGreen()) <= tolerance &&
           std::abs(actual.getBlue() - expected.getBlue()) <= tolerance;
}
} // namespace

TEST(RemoteControlTitle, NamesTheModelAndTheConnection)
{
    struct Case
    {
        int model;
        bool offline;
        const char* title;
    } cases[] = {
        {44, true, "KORVANE Edit  [not connected!]"},  {43, false, "KORVANE Edit  [not connected!]"},
        {-1, true, "KORVANE Edit  [not connected!]"},  {45, false, "KORVANE Edit  [not connected!]"},
        {2, false, "KORVANE Edit  [connected: KX12]"}, {11, true, "KORVANE Edit  [offline: GD82-P]"},
        {0, true, "KORVANE Edit  [offline: KX8]"},     {42, false, "KORVANE Edit  [connected: YV152M-P]"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.model);
        EXPECT_EQ(RemoteControl::titleFor(c.model, c.offline), juce::String(c.title));
    }
}

TEST(RemoteControl, BuildsThePagesThePanelAndPublishesThem)
{
    EditorRig rig;
    auto& editor = *rig.editor;

    EXPECT_EQ(editor.getBounds().withZeroOrigin(), juce::Rectangle<int>(0, 0, 912, 516));
    EXPECT_EQ(rig.window->getContentComponent(), &editor);
    EXPECT_EQ(theMainComponent, &editor);
    EXPECT_EQ(rig.title(), "KORVANE Edit  [not connected!]");
    EXPECT_EQ(editor.getCurrentModel(), 44);
    EXPECT_NE(theOscCom, nullptr);

    // The look and feel of the whole desktop, with the editor's colours; its
    // text buttons have the colours every page button shares.
    auto& lookAndFeel = juce::LookAndFeel::getDefaultLookAndFeel();
    EXPECT_NE(dynamic_cast<DefaultLookAndFeel*>(&lookAndFeel), nullptr);
    struct ColourCase
    {
        int id;
        juce::uint32 argb;
    } colours[] = {
        {0x1001300, 0xfff3f3f3}, {0x1001700, 0x00ffffff}, {0x1001311, 0xff00b5f6}, {0x1001312, 0xffffffff},
        {0x1000100, 0xff666767}, {0x1000102, 0xffeaefe3}, {0x1000101, 0xff104879}, {0x1000103, 0xffeaefe3},
    };
    for (const auto& c : colours)
        EXPECT_EQ(lookAndFeel.findColour(c.id), juce::Colour(c.argb)) << std::hex << c.id;

    auto& tabs = editor.getTabs();
    EXPECT_EQ(tabs.getBounds(), juce::Rectangle<int>(8, 8, 720, 500));
    EXPECT_EQ(tabs.getTabBarDepth(), 30);
    EXPECT_EQ(tabs.getTabNames(), juce::StringArray({"  Setup  ", "  Configuration  ", "  Equaliser  "}));
    EXPECT_EQ(tabs.getCurrentTabIndex(), 0);
    const juce::Component* pages[] = {theSetupPage, theConfigPage, thePeqPage};
    for (int i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(i);
        ASSERT_NE(pages[i], nullptr);
        EXPECT_EQ(tabs.getTabContentComponent(i), pages[i]);
        EXPECT_EQ(tabs.getTabBackgroundColour(i), panelGrey);
    }
    EXPECT_NE(thePeqTab, nullptr);
    EXPECT_NE(theXoverTab, nullptr);
    EXPECT_NE(theHwlTab, nullptr);

    // The label shows the one version the build sets.
    const juce::String versionText = juce::String("V") + AppVersion::text;
    struct Child
    {
        const char* name;
        juce::Rectangle<int> bounds;
        const char* text;
    } children[] = {
        {"version", {860, 40, 46, 16}, versionText.toRawUTF8()},
        {"clip", {766, 62, 40, 20}, "Clip"},
        {"limit", {838, 62, 40, 20}, "Limit"},
        {"in", {766, 248, 40, 20}, "IN"},
        {"out", {838, 248, 40, 20}, "OUT"},
        {"input clip led A", {776, 86, 20, 4}, nullptr},
        {"output limit led A", {848, 86, 20, 4}, nullptr},
        {"input meter", {776, 100, 20, 147}, nullptr},
        {"output meter A", {848, 100, 20, 147}, nullptr},
    };
    for (const auto& c : children)
    {
        SCOPED_TRACE(c.name);
        juce::Component* child = nullptr;
        for (auto* candidate : editor.getChildren())
            if (candidate->getName() == c.name)
                child = candidate;
        ASSERT_NE(child, nullptr);
        EXPECT_EQ(child->getBounds(), c.bounds);
        if (c.text != nullptr)
        {
            auto* label = dynamic_cast<juce::Label*>(child);
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(label->getText(), c.text);
            EXPECT_EQ(label->findColour(juce::Label::textColourId), juce::Colour(0xffb8b8b8));
            EXPECT_EQ(label->getJustificationType(), juce::Justification::centred);
        }
    }
}

TEST(RemoteControl, ShowsLevelsAndLightsAsTheSpeakerReportsThem)
{
    EditorRig rig;
    auto& editor = *rig.editor;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();

    struct Case
    {
        float input, outputA, outputB;
        double inputDb, outputDb;
    } cases[] = {
        {1.0f, 0.001f, 0.0f, 1, -58}, {0.0f, 0.0f, 0.001f, -60, -58}, // the louder output is shown
        {0.5f, 0.25f, 0.5f, -4, -4},  {nan, inf, -1.0f, -60, -60},    {0.001f, nan, 0.5f, -58, -4},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.input);
        editor.showLevels(c.input, c.outputA, c.outputB);
        EXPECT_EQ(editor.getInputMeter().getLevel(), c.inputDb);
        EXPECT_EQ(editor.getOutputMeter().getLevel(), c.outputDb);
    }

    struct Lights
    {
        int clip, limitA, limitB;
        bool clipOn, limitOn;
    } lights[] = {
        {0, 0, 1, false, true},  {1, 0, 0, true, false},    {5, 1, 1, true, true},
        {0, 0, 0, false, false}, {-1, -7, 0, false, false},
    };
    for (const auto& l : lights)
    {
        SCOPED_TRACE(l.clip * 100 + l.limitA * 10 + l.limitB);
        editor.showPeakLimit(l.clip, l.limitA, l.limitB);
        EXPECT_EQ(editor.getClipLight().getState(), l.clipOn);
        EXPECT_EQ(editor.getLimitLight().getState(), l.limitOn);
    }
}

TEST(RemoteControl, ALoudSpeakerLightsTheClipAndLimitLampsAtItsHitsAndLetsThemGo)
{
    EditorRig::Options options;
    options.speakerPresent = true;
    options.speaker.inputBoostDb = SimSpeaker::loudInputDb;
    EditorRig rig(std::move(options));
    ASSERT_TRUE(rig.answerConnectQuestion("Connect"));
    auto& editor = *rig.editor;
    // The programme's hit comes every 4 s and lasts 150 ms: both lamps light
    // with it and go dark after it, as the speaker's "/peaklimit" says. Every
    // change is noted as the lamps repaint for it, so a hit that comes and
    // goes while the loop is slow to come round is seen all the same.
    auto& clip = editor.getClipLight();
    auto& limit = editor.getLimitLight();
    // Shared: the lamps' recorders outlive this scope while the rig closes.
    auto changes = std::make_shared<std::vector<std::pair<bool, bool>>>();
    const auto note = [changes, &clip, &limit] { changes->emplace_back(clip.getState(), limit.getState()); };
    testing_support::RepaintRecorder::attachTo(clip).onRepaint = note;
    testing_support::RepaintRecorder::attachTo(limit).onRepaint = note;
    size_t looked = 0;
    const auto next = [&](bool lit)
    {
        // Bounded well past one hit period, however slowly the machine runs.
        return pumpUntil(
            [&]
            {
                while (looked < changes->size())
                {
                    const auto [clipLit, limitLit] = (*changes)[looked++];
                    if (clipLit == lit && limitLit == lit)
                        return true;
                }
                return false;
            },
            20000);
    };
    ASSERT_TRUE(next(true));
    EXPECT_TRUE(next(false));
    EXPECT_TRUE(next(true));
    // Offline, no lamp stays lit.
    theSetupPage->getConnectButton().triggerClick();
    EXPECT_TRUE(pumpUntil([&] { return !clip.getState() && !limit.getState(); }, 5000));
}

TEST(RemoteControl, ModelChangeSetsTheSubwooferFlagBeforeTheTabsAdapt)
{
    EditorRig rig;
    auto& peqTab = rig.editor->getPeqPage().getPeqTab();
    auto& xoverTab = rig.editor->getPeqPage().getXoverTab();

    // Subwoofer and not by turns: a tab that adapted before the config page
    // set the flag would show the previous model's range and labels.
    for (int model : {4, 2, 7, 44, 4})
    {
        SCOPED_TRACE(model);
        rig.editor->setModel(model);
        const bool sub = ModelCatalogue::isSubwoofer(model);
        EXPECT_EQ(subwooferFlag, sub);

        EXPECT_EQ(xoverTab.getModelIndex(), model);
        const auto range = XoverRules::knobRange(sub);
        EXPECT_EQ(xoverTab.getFrequencyKnob().getMinimum(), range.low);
        EXPECT_EQ(xoverTab.getFrequencyKnob().getMaximum(), range.high);
        const auto labels = XoverRules::buttonLabels(model, sub);
        for (size_t i = 0; i < labels.size(); ++i)
            if (labels[i] != nullptr)
            {
                EXPECT_EQ(xoverTab.getTypeButton((int) i).getButtonText(), labels[i]) << i;
            }

        EXPECT_EQ(peqTab.getModelIndex(), model);
        const auto modes = eqModeButtonTexts(model, sub);
        EXPECT_EQ(peqTab.getPresetModeCount(), modes.size());
        for (int k = 0; k < modes.size(); ++k)
            EXPECT_EQ(peqTab.getModeButton(k).getButtonText(), modes[k]) << k;

        EXPECT_EQ(rig.editor->getCurrentModel(), model);
        EXPECT_EQ(rig.title(), RemoteControl::titleFor(model, true));
    }
}

TEST(RemoteControl, ChannelLevelsReachTheConfigPageOnlyWhileItShows)
{
    EditorRig rig;
    auto& page = rig.editor->getConfigPage();
    const float eight[8] = {0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f};
    const double shown = meterLevelDb(0.5f);
    const double unlit = page.getChannelMeter(0).getLevel();
    ASSERT_NE(unlit, shown);
    auto& tabs = rig.editor->getTabs();

    tabs.setCurrentTabIndex(0);
    rig.editor->showQ24Levels(0, eight);
    tabs.setCurrentTabIndex(2);
    rig.editor->showQ24Levels(1, eight);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(page.getChannelMeter(i).getLevel(), unlit) << i;

    tabs.setCurrentTabIndex(1);
    rig.editor->showQ24Levels(0, eight);
    rig.editor->showQ24Levels(1, eight);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(page.getChannelMeter(i).getLevel(), shown) << i;
}

TEST(RemoteControl, SnapshotShowsThePanelAndTheMeterSegments)
{
    EditorRig rig;
    auto& editor = *rig.editor;
    auto snapshot = [&] { return editor.createComponentSnapshot(editor.getLocalBounds()); };
    const juce::Colour unlit = background.overlaidWith(juce::Colour(0x80666767));

    // Segment i of a main meter: 7 pixels apart from y 100, 4 pixels high.
    auto segment = [](int meterX, int i) { return juce::Point<int>(meterX + 10, 101 + 7 * i); };
    const int inputX = 776, outputX = 848;

    auto image = snapshot();
    struct Pixel
    {
        juce::Point<int> at;
        juce::Colour colour;
        const char* what;
    } idle[] = {
        {{2, 2}, background, "window background"},
        {{800, 20}, panelGrey, "right-hand panel"},
        {{745, 300}, background, "panel inset"},
        {{765, 150}, panelGrey, "meter panel"},
        {{773, 150}, background, "input meter slot"},
        {{871, 150}, background, "output meter slot"},
        {{786, 105}, background, "gap between segments"},
        {segment(inputX, 0), unlit, "unlit top segment"},
        {segment(inputX, 20), unlit, "unlit bottom segment"},
        {segment(outputX, 10), unlit, "unlit output segment"},
        {{786, 87}, background.overlaidWith(juce::Colour(0x40fd0107)), "dark clip light"},
    };
    for (const auto& p : idle)
    {
        SCOPED_TRACE(p.what);
        EXPECT_TRUE(near(image.getPixelAt(p.at.x, p.at.y), p.colour))
            << image.getPixelAt(p.at.x, p.at.y).toString() << " vs " << p.colour.toString();
    }

    // The emblem is drawn; no series picture while there is no model, then the model's.
    auto differing = [](const juce::Image& im, juce::Rectangle<int> area)
    {
        int n = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                n += near(im.getPixelAt(x, y), background) ? 0 : 1;
        return n;
    };
    const juce::Rectangle<int> emblemArea(771, 330, 98, 99), seriesArea(746, 450, 152, 47);
    EXPECT_GT(differing(image, emblemArea), 500);
    EXPECT_EQ(differing(image, seriesArea), 0);
    editor.setModel(2);
    EXPECT_GT(differing(snapshot(), seriesArea), 200);
    editor.setModel(44);
    EXPECT_EQ(differing(snapshot(), seriesArea), 0);

    // Full scale on the input, -28 on the output (segments from -30 dB down lit), clip on.
    editor.showLevels(1.0f, 0.0316f, 0.0f);
    editor.showPeakLimit(1, 0, 0);
    image = snapshot();
    const Pixel live[] = {
        {segment(inputX, 0), juce::Colour(0xffeaefe3), "lit top group"},
        {segment(inputX, 2), juce::Colour(0xffeaefe3), "lit top group, third"},
        {segment(inputX, 3), juce::Colour(0xff6ebedd), "lit lower segment"},
        {segment(inputX, 20), juce::Colour(0xff6ebedd), "lit bottom segment"},
        {segment(outputX, 20), juce::Colour(0xff6ebedd), "output bottom lit"},
        {segment(outputX, 10), juce::Colour(0xff6ebedd), "output -30 dB lit"},
        {segment(outputX, 9), unlit, "output -27 dB unlit"},
        {{786, 87}, juce::Colour(0xffff0000), "clip light"},
        {{858, 87}, background.overlaidWith(juce::Colour(0x40fd0107)), "limit light dark"},
    };
    for (const auto& p : live)
    {
        SCOPED_TRACE(p.what);
        EXPECT_TRUE(near(image.getPixelAt(p.at.x, p.at.y), p.colour))
            << image.getPixelAt(p.at.x, p.at.y).toString() << " vs " << p.colour.toString();
    }
}

using testing_support::RepaintRecorder;

TEST(RemoteControl, NothingRepaintsWhileNothingChanges)
{
    EditorRig rig;
    auto* recorder = new RepaintRecorder(*rig.editor);
    rig.editor->setCachedComponentImage(recorder);
    pumpFor(300); // first paints settle
    rig.editor->showLevels(0.0f, 0.0f, 0.0f);
    pumpFor(50);

    EXPECT_TRUE(recorder->during(*rig.window, [] { pumpFor(1000); }).empty());

    // A level that lights the same segments, or a light set as it is: no repaint.
    EXPECT_TRUE(recorder
                    ->during(*rig.window,
                             [&]
                             {
                                 for (int i = 0; i < 20; ++i)
                                 {
                                     rig.editor->showLevels(0.0f, 0.0001f, 0.0f);
                                     rig.editor->showPeakLimit(0, 0, 0);
                                     pumpFor(10);
                                 }
                             })
                    .empty());

    // A meter that changes repaints its own bounds, nothing else.
    const auto changing = recorder->during(
        *rig.window,
        [&]
        {
            for (int i = 0; i < 10; ++i)
            {
                rig.editor->showLevels(i % 2 == 0 ? 1.0f : 0.01f, 0.0f, 0.0f);
                rig.editor->showPeakLimit(i % 2, 0, 0);
                pumpFor(20);
            }
        },
        [&]
        {
            // A repeated run starts from the same levels and light.
            rig.editor->showLevels(0.0f, 0.0f, 0.0f);
            rig.editor->showPeakLimit(0, 0, 0);
        });
    EXPECT_EQ(changing.size(), 10u + 9u); // the light starts as it is first set
    const juce::Rectangle<int> meter(776, 100, 20, 147), light(776, 86, 20, 4);
    for (const auto& area : changing)
        EXPECT_TRUE(meter.contains(area) || light.contains(area)) << area.toString();
}

TEST(RemoteControl, ASimulatedSpeakerConnectsThroughTheWindow)
{
    EditorRig rig(true);
    ASSERT_TRUE(pumpUntil([] { return EditorRig::findAlert() != nullptr; }, 3000));
    auto* question = EditorRig::findAlert();
    EXPECT_EQ(question->getName(), "KX12 Speaker connected!");
    // Over the main window's middle, wherever a window manager put that.
    const auto centre = rig.editor->getScreenBounds().getCentre();
    EXPECT_NEAR(question->getScreenBounds().getCentreX(), centre.x, 2);
    EXPECT_NEAR(question->getScreenBounds().getCentreY(), centre.y, 2);
    EXPECT_NE(EditorRig::findButton(*question, "Cancel"), nullptr);
    EXPECT_EQ(rig.title(), "KORVANE Edit  [not connected!]");

    ASSERT_TRUE(rig.answerConnectQuestion("Connect"));
    ASSERT_TRUE(pumpUntil([&] { return rig.title() == "KORVANE Edit  [connected: KX12]"; }));
    EXPECT_FALSE(theSetupPage->isOffline());
    EXPECT_EQ(theSetupPage->getConnectionLabel().getText(), "KX12");
    EXPECT_TRUE(theSetupPage->getConnectButton().getToggleState());
    EXPECT_FALSE(theSetupPage->getSearchButton().isEnabled());
    EXPECT_TRUE(pumpUntil([&] { return rig.editor->getInputMeter().getLitSegments() > 0; }, 3000));

    // An edit of the tree reaches the speaker through the window's link.
    theRoot->delay.del.setFloat(12.5f);
    theRoot->delay.sendMessage(theRoot->delay.address);
    EXPECT_TRUE(rig.sim->waitUntil(
        [](const SimSpeaker& s)
        {
            const auto sent = s.receivedWith("/delay");
            return !sent.empty() && sent.back().toText().find("12.5") != std::string::npos;
        },
        2000));

    // The network channels' levels show on the config page.
    rig.editor->getTabs().setCurrentTabIndex(1);
    rig.sim->sendUnsolicited(SimMessage("/q24meter", {int32_t(1), 1.f, 1.f, 1.f, 1.f, 1.f, 1.f, 1.f, 1.f}));
    ASSERT_TRUE(pumpUntil([] { return theConfigPage->getChannelMeter(8).getLitSegments() > 0; }));

    // Connect again takes the editor offline, and offline is one state: the
    // title, the model list and the pages all keep the speaker's model (the
    // one a preset saved now is for), and no meter shows a frozen level.
    theSetupPage->getConnectButton().triggerClick();
    ASSERT_TRUE(pumpUntil([&] { return rig.title() == "KORVANE Edit  [offline: KX12]"; }));
    EXPECT_TRUE(theSetupPage->isOffline());
    EXPECT_EQ(theSetupPage->getPageModel(), 2);
    EXPECT_EQ(theSetupPage->modelCode(), "2");
    EXPECT_EQ(theSetupPage->getOfflineModelList().getText(), "KX12");
    EXPECT_TRUE(theSetupPage->getOfflineModelList().isVisible());
    EXPECT_EQ(rig.editor->getCurrentModel(), 2);
    EXPECT_EQ(thePeqTab->getModelIndex(), 2);
    EXPECT_EQ(theXoverTab->getModelIndex(), 2);
    EXPECT_FALSE(theSetupPage->getConnectButton().getToggleState());
    EXPECT_TRUE(theSetupPage->getSearchButton().isEnabled());
    EXPECT_EQ(rig.editor->getInputMeter().getLitSegments(), 0);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(theConfigPage->getChannelMeter(i).getLitSegments(), 0) << "channel " << i + 1;
}

TEST(RemoteControl, SpeakerUnpluggedWhileOfflineDisablesConnectUntilItIsBack)
{
    EditorRig rig(true);
    ASSERT_TRUE(rig.answerConnectQuestion("Connect"));
    ASSERT_TRUE(pumpUntil([&] { return rig.title() == "KORVANE Edit  [connected: KX12]"; }));
    theSetupPage->getConnectButton().triggerClick();
    ASSERT_TRUE(pumpUntil([&] { return theSetupPage->isOffline(); }));
    EXPECT_TRUE(theSetupPage->getConnectButton().isEnabled());

    rig.sim->setPresent(false);
    ASSERT_TRUE(pumpUntil([&] { return !theSetupPage->getConnectButton().isEnabled(); }, 2000));
    EXPECT_EQ(theSetupPage->getConnectionLabel().getText(), "- offline -");
    EXPECT_EQ(EditorRig::findAlert(), nullptr) << "going offline earlier lost nothing to warn about";

    rig.sim->setPresent(true);
    ASSERT_TRUE(rig.answerConnectQuestion("Connect"));
    ASSERT_TRUE(pumpUntil([&] { return rig.title() == "KORVANE Edit  [connected: KX12]"; }));
    EXPECT_TRUE(theSetupPage->getConnectButton().isEnabled());
    EXPECT_TRUE(theSetupPage->getConnectButton().getToggleState());
}

// The cable wiggled while online: the speaker is gone and back at once. One
// error box, nothing on top of it (Return closes that box and answers no
// hidden question), and the editor stays offline until Search.
TEST(RemoteControl, ASpeakerLostAndBackAtOnceShowsOneErrorAndWaitsForSearch)
{
    EditorRig rig(true);
    ASSERT_TRUE(rig.answerConnectQuestion("Connect"));
    ASSERT_TRUE(pumpUntil([&] { return rig.title() == "KORVANE Edit  [connected: KX12]"; }));

    const int opensBefore = rig.sim->opens();
    rig.sim->setPresent(false);
    rig.sim->setPresent(true);
    ASSERT_TRUE(pumpUntil([] { return EditorRig::findAlert() != nullptr; }, 3000));
    // The transport has looked at the speaker since, and let go of it.
    ASSERT_TRUE(pumpUntil([&] { return rig.sim->opens() >= opensBefore + 2; }, 3000));
    testing_support::dispatchPending();
    EXPECT_EQ(EditorRig::alertTitles(), juce::StringArray("USB connection error!"));
    EXPECT_EQ(rig.title(), "KORVANE Edit  [offline: KX12]");
    EXPECT_EQ(theSetupPage->getConnectionLabel().getText(), "- offline -");

    auto* box = EditorRig::findAlert();
    ASSERT_NE(box, nullptr) << "the error box went by itself";
    ASSERT_TRUE(static_cast<juce::Component*>(box)->keyPressed(juce::KeyPress(juce::KeyPress::returnKey)));
    ASSERT_TRUE(pumpUntil([] { return EditorRig::findAlert() == nullptr; }));
    EXPECT_TRUE(theSetupPage->isOffline());
    EXPECT_EQ(rig.editor->getConnection().getState(), ConnectionControl::State::parked);
    EXPECT_TRUE(theSetupPage->getSearchButton().isEnabled());

    theSetupPage->getSearchButton().triggerClick();
    ASSERT_TRUE(rig.answerConnectQuestion("Connect"));
    ASSERT_TRUE(pumpUntil([&] { return rig.title() == "KORVANE Edit  [connected: KX12]"; }));
}

// A speaker the user may not open (the udev rule is missing) is named once on
// the setup page, with how to allow it.
TEST(RemoteControl, ASpeakerThatCannotBeOpenedIsReportedOnTheSetupPage)
{
    struct Unopenable final : HidBackend
    {
        std::vector<HidInterfaceInfo> enumerate() override
        {
            ++enumerations;
            return {{"/dev/hidraw7", UsbConnection::kVendorId, UsbConnection::kProductId}};
        }
        std::unique_ptr<HidDevice> open(const HidInterfaceInfo&) override { return nullptr; }
        std::string openFailureHint(const HidInterfaceInfo&) const override
        {
            return "To allow it, install the udev rule packaging/70-korvane-speaker.rules as the README says "
                   "(sudo make install, or copy it to /etc/udev/rules.d/ and reload the rules), then plug "
                   "the "
                   "speaker in again.";
        }
        std::atomic<int> enumerations{0};
    };
    auto backend = std::make_unique<Unopenable>();
    auto& unopenable = *backend;
    EditorRig::Options options;
    options.backend = std::move(backend);
    EditorRig rig(std::move(options));
    struct Notices final : ConnectionControl::Listener
    {
        void speakerAccepted(int) override {}
        void connectionChanged() override {}
        void connectionNotice(const juce::String&) override { ++count; }
        int count = 0;
    } notices;
    rig.editor->getConnection().addListener(&notices);

    // As long as the hint of the real backend: it must fit the page.
    const juce::String text =
        "A speaker was found (/dev/hidraw7) but could not be opened. To allow it, install the udev rule "
        "packaging/70-korvane-speaker.rules as the README says (sudo make install, or copy it to "
        "/etc/udev/rules.d/ and reload the rules), then plug the speaker in again.";
    ASSERT_TRUE(pumpUntil([&] { return theSetupPage->getStatusText() == text; }, 3000));
    const juce::Rectangle<int> status(24, 376, 672, 72);
    bool shown = false;
    for (auto* child : theSetupPage->getChildren())
        if (auto* label = dynamic_cast<juce::Label*>(child))
            shown |= label->getText() == text && label->isVisible() && label->getBounds() == status;
    EXPECT_TRUE(shown);
    EXPECT_EQ(EditorRig::findAlert(), nullptr);
    EXPECT_FALSE(theSetupPage->getConnectButton().isEnabled());
    // Found again at every search, said once.
    const int seen = unopenable.enumerations;
    ASSERT_TRUE(pumpUntil([&] { return unopenable.enumerations >= seen + 2; }, 3000));
    testing_support::dispatchPending();
    EXPECT_EQ(notices.count, 1);
    rig.editor->getConnection().removeListener(&notices);
}

// A speaker that stops sending levels (still online, its answers not yet
// missed): no meter keeps a frozen level.
TEST(RemoteControl, MetersGoDarkWhenNoLevelsCome)
{
    EditorRig rig(true);
    ASSERT_TRUE(rig.answerConnectQuestion("Connect"));
    ASSERT_TRUE(pumpUntil([&] { return rig.title() == "KORVANE Edit  [connected: KX12]"; }));
    rig.editor->getTabs().setCurrentTabIndex(1);
    ASSERT_TRUE(pumpUntil([&] { return rig.editor->getInputMeter().getLitSegments() > 0; }, 3000));
    rig.sim->sendUnsolicited(SimMessage("/q24meter", {int32_t(0), 1.f, 1.f, 1.f, 1.f, 1.f, 1.f, 1.f, 1.f}));
    ASSERT_TRUE(pumpUntil([] { return theConfigPage->getChannelMeter(0).getLitSegments() > 0; }));

    rig.sim->setSilent(true);
    const auto dark = [&]
    {
        for (int i = 0; i < 16; ++i)
            if (theConfigPage->getChannelMeter(i).getLitSegments() > 0)
                return false;
        return rig.editor->getInputMeter().getLitSegments() == 0 &&
               rig.editor->getOutputMeter().getLitSegments() == 0;
    };
    ASSERT_TRUE(pumpUntil(dark, 2 * RemoteControl::staleLevelsMs + 500));
    EXPECT_FALSE(theSetupPage->isOffline()) << "dark only because the editor went offline";
}

TEST(RemoteControl, CancelKeepsTheEditorOffline)
{
    EditorRig rig(true);
    ASSERT_TRUE(rig.answerConnectQuestion("Cancel"));
    // The parked transport looks at the speaker again and says nothing to it.
    const int opens = rig.sim->opens();
    ASSERT_TRUE(pumpUntil([&] { return rig.sim->opens() >= opens + 2; }, 3000));
    testing_support::dispatchPending();
    EXPECT_EQ(rig.title(), "KORVANE Edit  [not connected!]");
    EXPECT_TRUE(theSetupPage->isOffline());
    EXPECT_EQ(theSetupPage->getConnectionLabel().getText(), "- offline -");
    EXPECT_FALSE(theSetupPage->getConnectButton().isEnabled());
}

// Screen readers name a control by its title (a button by its text when it
// has no title); a knob or a box has no text of its own.
TEST(RemoteControl, EveryControlHasATitleForScreenReadersAndEveryKnobATooltip)
{
    EditorRig rig;
    // Online widgets too: the setup page's speaker controls.
    for (auto* child : theSetupPage->getChildren())
        child->setVisible(true);
    juce::StringArray untitled, withoutTip;
    std::function<void(juce::Component&, const juce::String&)> walk =
        [&](juce::Component& c, const juce::String& path)
    {
        const auto here = path + "/" + c.getName() + "(" + typeid(c).name() + ")";
        const bool control =
            dynamic_cast<juce::Slider*>(&c) != nullptr || dynamic_cast<juce::TextEditor*>(&c) != nullptr ||
            dynamic_cast<ValueBox*>(&c) != nullptr || dynamic_cast<juce::ComboBox*>(&c) != nullptr ||
            dynamic_cast<juce::Button*>(&c) != nullptr;
        auto* button = dynamic_cast<juce::Button*>(&c);
        const auto title =
            c.getTitle().isNotEmpty() || button == nullptr ? c.getTitle() : button->getButtonText();
        // A button the model does not use has no text and is not shown.
        if (control && c.isVisible() && title.trim().isEmpty())
            untitled.add(here);
        // What a knob or a typed box does is not written on it.
        auto* tip = dynamic_cast<juce::SettableTooltipClient*>(&c);
        const bool needsTip = dynamic_cast<juce::Slider*>(&c) != nullptr ||
                              dynamic_cast<juce::TextEditor*>(&c) != nullptr ||
                              (dynamic_cast<ValueBox*>(&c) != nullptr && c.getName() != "preset name");
        if (needsTip && tip != nullptr && tip->getTooltip().isEmpty())
            withoutTip.add(here);
        // A combo box's own button and a slider's text box are parts of it.
        if (dynamic_cast<juce::ComboBox*>(&c) == nullptr && dynamic_cast<juce::Slider*>(&c) == nullptr)
            for (auto* child : c.getChildren())
                walk(*child, here);
    };
    for (int tab = 0; tab < 3; ++tab)
        walk(*rig.editor->getTabs().getTabContentComponent(tab), "tab" + juce::String(tab));
    // The filter tabs behind the one showing are no children of the page.
    auto& filterTabs = rig.editor->getPeqPage().getTabs();
    for (int tab = 0; tab < filterTabs.getNumTabs(); ++tab)
        walk(*filterTabs.getTabContentComponent(tab), "filter tab" + juce::String(tab));
    walk(rig.editor->getCompareButtons(), "compare");
    walk(rig.editor->getMenuButton(), "menu");
    EXPECT_TRUE(untitled.isEmpty()) << untitled.joinIntoString("\n");
    EXPECT_TRUE(withoutTip.isEmpty()) << withoutTip.joinIntoString("\n");

    // The named ones, and the window that shows them.
    auto& setup = rig.editor->getSetupPage();
    for (juce::SettableTooltipClient* c : {(juce::SettableTooltipClient*) &setup.getLockCodeBox(),
                                           (juce::SettableTooltipClient*) &setup.getLockButton(),
                                           (juce::SettableTooltipClient*) &theConfigPage->getDelayBox(1),
                                           (juce::SettableTooltipClient*) &rig.editor->getMenuButton()})
        EXPECT_TRUE(c->getTooltip().isNotEmpty());
}

// The window that shows the tips polls the pointer while it exists: it exists
// while the pointer moves over the editor with no button held, and goes once
// it rests where no tip shows.
TEST(RemoteControl, ATipShowsWhereThePointerRestsAndNothingPollsOnceItRestsElsewhere)
{
    EditorRig rig;
    testing_support::MouseDriver mouse(*rig.editor);
    auto& tooltips = rig.editor->getTooltips();

    auto& button = rig.editor->getMenuButton();
    const auto onButton = rig.editor->getLocalPoint(&button, button.getLocalBounds().getCentre());
    // The pointer is put back on each turn: another test's window may take it away.
    const bool tipShown = testing_support::pumpUntil(
        [&]
        {
            mouse.moveTo(onButton);
            auto* window = tooltips.getWindow();
            return window != nullptr && window->isVisible() &&
                   window->getTipFor(button) == button.getTooltip() &&
                   window->getParentComponent() == rig.editor;
        },
        5000);
    EXPECT_TRUE(tipShown);

    // On the panel beside the tabs: no window while a button is held there,
    // no tip, and after a rest no window either.
    const juce::Point<int> onPanel{rig.editor->getWidth() - 5, rig.editor->getHeight() - 5};
    mouse.moveTo(onPanel);
    EXPECT_NE(tooltips.getWindow(), nullptr);
    mouse.press(onPanel);
    EXPECT_EQ(tooltips.getWindow(), nullptr);
    mouse.dragTo(onPanel - juce::Point<int>(3, 2));
    EXPECT_EQ(tooltips.getWindow(), nullptr);
    mouse.release();
    EXPECT_NE(tooltips.getWindow(), nullptr);
    EXPECT_TRUE(testing_support::pumpUntil([&] { return tooltips.getWindow() == nullptr; },
                                           HoverTooltips::restMs + 3000));
    for (auto* child : rig.editor->getChildren())
        EXPECT_EQ(dynamic_cast<juce::TooltipWindow*>(child), nullptr);
}

// On a screen scaled twice the emblem is drawn from its large picture, pixel
// for pixel, not blown up from the small one.
TEST(RemoteControl, PicturesStaySharpOnAScreenScaledTwice)
{
    EditorRig rig;
    const juce::Rectangle<int> area(771, 330, 98, 99);
    const auto shot = rig.editor->createComponentSnapshot(area, true, 2.0f);
    const auto large = Pictures::large(Pictures::embedded("emblem_png"));
    ASSERT_EQ(shot.getBounds(), large.getBounds());
    int far = 0;
    for (int y = 0; y < shot.getHeight(); ++y)
        for (int x = 0; x < shot.getWidth(); ++x)
            if (!near(shot.getPixelAt(x, y), background.overlaidWith(large.getPixelAt(x, y)), 8))
                ++far;
    EXPECT_LT(far, shot.getWidth() * shot.getHeight() / 100);

    // Blown up from the small picture, a good share of its edge pixels would differ.
    const auto small =
        Pictures::embedded("emblem_png").rescaled(196, 198, juce::Graphics::mediumResamplingQuality);
    int blurred = 0;
    for (int y = 0; y < shot.getHeight(); ++y)
        for (int x = 0; x < shot.getWidth(); ++x)
            if (!near(background.overlaidWith(small.getPixelAt(x, y)),
                      background.overlaidWith(large.getPixelAt(x, y)), 8))
                ++blurred;
    EXPECT_GT(blurred, 4 * far);
}
