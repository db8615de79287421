#include "EditorRig.h"

#include "device/OscCom.h"
#include "device/SpeakerConnection.h"
#include "model/SettingNodes.h"
#include "pages/CConfigPage.h"
#include "pages/CPeqPage.h"
#include "pages/CSetupPage.h"
#include "presets/AppSettings.h"
#include "presets/presetDocument.h"
#include "support/ValueBoxTyping.h"

#include <gtest/gtest.h>

#include <deque>
#include <stdexcept>

using testing_support::pumpFor;
using testing_support::pumpUntil;

namespace
{
/** Answers the page's choosers and alerts for the user: a chooser or an
    alert stays open until the test answers or closes it. */
struct FakeSetupDialogs : SetupDialogs
{
    struct Chooser
    {
        Purpose purpose;
        juce::String title;
        juce::File start;
        juce::String wildcard;
        std::function<void(Choice)> done;
    };
    struct Alert
    {
        juce::MessageBoxIconType icon;
        juce::String title, message, button;
        std::function<void()> closed;
    };

    struct Question
    {
        juce::String title, message;
        juce::StringArray buttons;
        std::function<void(int)> answer;
    };

    std::deque<Chooser> choosers; ///< open ones, oldest first
    std::vector<Alert> alerts;    ///< every alert shown
    int openAlerts = 0;
    std::deque<Question> questions; ///< open ones, oldest first

    void chooseFile(Purpose purpose, const juce::String& title, const juce::File& start,
                    const juce::String& wildcard, std::function<void(Choice)> done) override
    {
        choosers.push_back({purpose, title, start, wildcard, std::move(done)});
    }
    void showAlert(juce::MessageBoxIconType icon, const juce::String& title, const juce::String& message,
                   const juce::String& button, std::function<void()> closed) override
    {
        alerts.push_back({icon, title, message, button, std::move(closed)});
        ++openAlerts;
    }

    void ask(const juce::String& title, const juce::String& message, const juce::StringArray& buttons,
             std::function<void(int)> answer) override
    {
        questions.push_back({title, message, buttons, std::move(answer)});
    }

    /** Answers the oldest open question with the button labelled `button`. */
    void reply(const juce::String& button)
    {
        ASSERT_FALSE(questions.empty());
        auto question = std::move(questions.front());
        questions.pop_front();
        ASSERT_TRUE(question.buttons.contains(button)) << question.buttons.joinIntoString("/");
        question.answer(question.buttons.indexOf(button));
    }

    /** Answers the oldest open chooser. */
    void answer(bool chosen, const juce::File& file = {})
    {
        ASSERT_FALSE(choosers.empty());
        auto done = std::move(choosers.front().done);
        choosers.pop_front();
        done({chosen, file});
    }
    void pick(const juce::File& file) { answer(true, file); }
    void cancel() { answer(false); }

    /** Closes every open alert, oldest first. */
    void closeAlerts()
    {
        for (auto& alert : alerts)
            if (auto closed = std::exchange(alert.closed, nullptr))
            {
                --openAlerts;
                closed();
            }
        openAlerts = 0;
    }
};

juce::File fixture(const char* name)
{
    return juce::File(KORVANE_SOURCE_DIR).getChildFile("tests/fixtures").getChildFile(name);
}

/** The editor as the window builds it, with the simulated speaker, a preset
    document and the page's choosers and alerts answered by the test. */
struct SetupRig
{
    explicit SetupRig(bool speakerPresent = false, int model = 2)
        : rig(options(speakerPresent, model, dialogs)), page(*theSetupPage)
    {
        document = std::make_unique<presetDocument>(page, *rig.root, settings);
        rig.editor->setPresetDocument(document.get());
        EXPECT_TRUE(folder.createDirectory());
    }

    ~SetupRig()
    {
        rig.editor->setPresetDocument(nullptr);
        folder.deleteRecursively();
    }

    static EditorRig::Options options(bool present, int model, FakeSetupDialogs*& fake)
    {
        EditorRig::Options o;
        o.speakerPresent = present;
        o.speaker.model = model;
        o.speaker.name = ModelCatalogue::modelName(model).toStdString();
        auto dialogs = std::make_unique<FakeSetupDialogs>();
        fake = dialogs.get();
        o.setupDialogs = std::move(dialogs);
        return o;
    }

    /** Answers "Connect" and waits until the page is online and every
        request of going online has been answered. */
    bool connect()
    {
        return rig.answerConnectQuestion("Connect") &&
               pumpUntil(
                   [&]
                   {
                       const auto waiting = theOscCom->waitingAddresses();
                       return !page.isOffline() && page.getSlotName(0) == "INIT_DATA" &&
                              std::find(waiting.begin(), waiting.end(), "/preset/name") == waiting.end();
                   },
                   5000);
    }

    /** The messages the speaker received with `address`. */
    std::vector<SimMessage> received(const std::string& address)
    {
        return rig.sim->withSpeaker([&](SimSpeaker& s) { return s.receivedWith(address); });
    }

    /** Everything the page queued so far has reached the speaker: the link
        sends in order, so a request queued now (for a slot name, marked so
        that it is told apart) arrives after it. */
    bool flush()
    {
        const std::string marker = "flush " + std::to_string(++flushes);
        theOscCom->sendIndexedText("/preset/name", 20, marker);
        return speakerUntil(
            [&](const SimSpeaker& s)
            {
                for (const auto& m : s.receivedWith("/preset/name"))
                    if (m.args.size() == 3 && m.args[2] == SimArg(marker))
                        return true;
                return false;
            });
    }

    /** Runs the message loop (which takes the speaker's answers) until
        `condition` holds for the speaker. */
    bool speakerUntil(const std::function<bool(const SimSpeaker&)>& condition, int timeoutMs = 3000)
    {
        return pumpUntil([&] { return rig.sim->withSpeaker([&](SimSpeaker& sp) { return condition(sp); }); },
                         timeoutMs);
    }

    void clearReceived()
    {
        rig.sim->withSpeaker([](SimSpeaker& s) { s.clearReceived(); });
    }

    /** Clicks `button` as the user does (the click is delivered at once). */
    static void click(juce::Button& button)
    {
        button.triggerClick();
        testing_support::dispatchPending();
    }

    /** The user clicks `box`, selects what it holds and pastes `text` over
        it (the box's own input rules apply), and stays in the box. */
    static juce::TextEditor& typeStaying(ValueBox& box, const juce::String& text)
    {
        testing_support::startTyping(box);
        auto* typing = box.getCurrentTextEditor();
        if (typing == nullptr)
            throw std::runtime_error("the box takes no typing");
        auto& editor = *typing;
        editor.selectAll();
        editor.insertTextAtCaret(text);
        return editor;
    }

    /** The same, and then the user clicks elsewhere. */
    static void type(ValueBox& box, const juce::String& text)
    {
        typeStaying(box, text);
        testing_support::leave(box);
    }

    FakeSetupDialogs* dialogs = nullptr;
    int flushes = 0;
    EditorRig rig;
    CSetupPage& page;
    AppSettings settings{juce::File()};
    std::unique_ptr<presetDocument> document;
    juce::File folder = juce::File::createTempFile("setup-page");
};

/** The node lines of a preset text, one per line: what a load must leave in the tree. */
std::string nodeLines(const juce::String& text)
{
    auto lines = juce::StringArray::fromLines(text);
    const int begin = lines.indexOf("BEGIN_OSC_DATA");
    const int end = lines.indexOf("END_OSC_DATA");
    juce::StringArray nodes;
    for (int i = begin + 1; i > 0 && i < end; ++i)
        nodes.add(lines[i]);
    return nodes.joinIntoString("\n").toStdString();
}
} // namespace

TEST(SetupPage, StartsOfflineWithEveryWidgetInPlace)
{
    SetupRig s;
    auto& page = s.page;
    EXPECT_EQ(page.getBounds().getWidth(), 720);
    EXPECT_EQ(page.getBounds().getHeight(), 470);
    EXPECT_TRUE(page.isOffline());
    EXPECT_EQ(page.getPageModel(), 44);
    EXPECT_EQ(page.modelCode(), "44");
    EXPECT_EQ(page.getSelectedSlot(), -1);
    EXPECT_FALSE(page.getConnectButton().isEnabled());
    EXPECT_FALSE(page.getConnectButton().getToggleState());
    EXPECT_TRUE(page.getSearchButton().isEnabled());
    EXPECT_EQ(page.getOfflineModelList().getNumItems(), 43);
    EXPECT_EQ(page.getOfflineModelList().getText(), "");
    EXPECT_EQ(page.getOfflineModelList().getTextWhenNothingSelected(), "- select model -");
    EXPECT_EQ(page.getLockCodeBox().getText(), "****");

    struct Widget
    {
        juce::Component& component;
        const char* name;
        const char* text; ///< button or label text; null for other widgets
        juce::Rectangle<int> bounds;
        bool visibleOffline;
    };
    const Widget widgets[] = {
        {page.getConnectButton(), "sync to speaker", "Connect", {24, 30, 124, 24}, true},
        {page.getSearchButton(), "search USB", "Search", {24, 62, 124, 24}, true},
        {page.getConnectionLabel(), nullptr, "- offline -", {170, 30, 116, 24}, true},
        {page.getLoadButton(), nullptr, "Load", {336, 30, 56, 24}, true},
        {page.getSaveButton(), nullptr, "Save", {336, 62, 56, 24}, true},
        {page.getFileNameBox(), nullptr, "", {412, 30, 160, 24}, true},
        {page.getOfflineModelList(), "Offline Model", nullptr, {172, 126, 150, 24}, true},
        {page.getRenameButton(), "rename Speaker", "Rename Speaker ", {24, 126, 124, 24}, false},
        {page.getDeviceNameBox(), "devicename", "", {172, 126, 116, 24}, false},
        {page.getRecallButton(), nullptr, "Recall", {336, 126, 56, 24}, false},
        {page.getStoreButton(), nullptr, "Store", {336, 158, 56, 24}, false},
        {page.getPresetNameBox(), nullptr, "", {412, 126, 96, 24}, true},
        {page.getUnlockButton(), nullptr, "Unlock", {24, 180, 56, 24}, false},
        {page.getLockButton(), nullptr, "Lock", {90, 180, 56, 24}, false},
        {page.getLockCodeBox(), "password", "****", {244, 180, 44, 24}, false},
        {page.getScreenButton(), "screen", "LCD Screen", {24, 240, 124, 24}, false},
        {page.getFrontLogoCaption(), nullptr, "Front Logo", {24, 280, 124, 24}, false},
        {page.getFrontLogoChoice(0), nullptr, "Off", {122, 280, 80, 24}, false},
        {page.getFrontLogoChoice(2), nullptr, "Limiter", {222, 280, 80, 24}, false},
        {page.getSlotButton(0), nullptr, "1", {372, 202, 144, 20}, false},
        {page.getSlotButton(19), nullptr, "20", {532, 418, 144, 20}, false},
        {page.getSlotNameBox(0), "preset name", "", {412, 202, 100, 20}, false},
        {page.getSlotNameBox(13), "preset name", "", {572, 274, 100, 20}, false},
    };
    for (const auto& w : widgets)
    {
        SCOPED_TRACE((w.text != nullptr ? juce::String(w.text) : w.component.getName()).toStdString());
        EXPECT_EQ(w.component.getBounds(), w.bounds);
        EXPECT_EQ(w.component.isVisible(), w.visibleOffline);
        if (w.name != nullptr)
        {
            EXPECT_EQ(w.component.getName(), w.name);
        }
        if (auto* button = dynamic_cast<juce::Button*>(&w.component))
        {
            EXPECT_EQ(button->getButtonText(), w.text);
        }
        else if (auto* label = dynamic_cast<juce::Label*>(&w.component))
        {
            EXPECT_EQ(label->getText(), w.text);
        }
    }

    // Two grey lines across the page part the connection from the speaker.
    const auto snapshot = page.createComponentSnapshot(page.getLocalBounds());
    for (int y : {101, 102, 103, 104})
        EXPECT_EQ(snapshot.getPixelAt(5, y).getARGB(), (y == 102 || y == 103) ? 0xff666767u : 0xff161616u)
            << "row " << y;

    EXPECT_EQ(page.getConnectionLabel().getText(), "- offline -");
    EXPECT_EQ(page.getStatusText(), "");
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

    // Going offline when offline changes nothing.
    rig.editor->getConnection().goOffline();
    EXPECT_EQ(rig.title(), "KORVANE Edit  [offline: GD82-P]");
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
        bool taken;
    } cases[] = {
        {"11", 11, true},  {"0", 0, true},    {"42", 42, true},           {"43", 42, false},
        {"44", 42, false}, {"-1", 42, false}, {"abc", 42, false},         {"7x", 42, false},
        {"", 42, false},   {" 5", 42, false}, {"99999999999", 42, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(theSetupPage->setModelFromCode(c.code), c.taken);
        EXPECT_EQ(theSetupPage->getPageModel(), c.model);
        EXPECT_EQ(theSetupPage->modelCode(), juce::String(c.model));
        EXPECT_EQ(theSetupPage->getOfflineModelList().getSelectedId(), c.model + 1);
        EXPECT_EQ(rig.editor->getCurrentModel(), c.model);
    }
    EXPECT_EQ(rig.title(), "KORVANE Edit  [offline: YV152M-P]");
}

TEST(SetupPage, AnUnknownModelFromTheSpeakerSelectsNothing)
{
    EditorRig rig;
    auto& connection = rig.editor->getConnection();
    theSetupPage->getOfflineModelList().setSelectedId(4, juce::sendNotificationSync);
    for (int model : {43, 44, 99, -1})
    {
        SCOPED_TRACE(model);
        // A speaker the simulation cannot play: its answer arrives as the transport would hand it on.
        const auto info =
            SimMessage("/info", {std::string("ODD"), std::string("V1.11"), int32_t(model)}).encode();
        connection.getLink().receivePayload(info.data(), info.size());
        ASSERT_TRUE(rig.answerConnectQuestion("Connect"));
        ASSERT_TRUE(
            pumpUntil([&] { return connection.getDetectedModel() == model && !connection.isAsking(); }));
        EXPECT_TRUE(theSetupPage->isOffline());
        EXPECT_EQ(theSetupPage->modelCode(), juce::String(model));
        EXPECT_EQ(theSetupPage->getOfflineModelList().getSelectedId(), 4);
        EXPECT_FALSE(theSetupPage->getSlotButton(0).isVisible());
    }
    EXPECT_EQ(rig.title(), "KORVANE Edit  [offline: KX15]");
}

TEST(SetupPage, FrontLogoControlsFollowTheModel)
{
    for (const auto& [model, shown] : {std::pair{9, true}, std::pair{11, false}})
    {
        SCOPED_TRACE(model);
        SetupRig s(true, model);
        ASSERT_TRUE(s.connect());
        EXPECT_EQ(s.page.getFrontLogoCaption().isVisible(), shown);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(s.page.getFrontLogoChoice(i).isVisible(), shown);
        EXPECT_TRUE(s.page.getScreenButton().isVisible());
        EXPECT_TRUE(s.page.getSlotButton(19).isVisible());
        EXPECT_FALSE(s.page.getOfflineModelList().isVisible());
        EXPECT_EQ(s.page.getOfflineModelList().getSelectedId(), model + 1);
    }
}

TEST(SetupPage, ScreenAndLogoGoToTheSpeakerAndFollowItsReports)
{
    SetupRig s(true, 9);
    ASSERT_TRUE(s.connect());
    s.clearReceived();

    SetupRig::click(s.page.getFrontLogoChoice(2));
    SetupRig::click(s.page.getScreenButton());
    ASSERT_TRUE(s.flush());
    const auto sent = s.received("/setup");
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back(), (SimMessage{"/setup", {int32_t(1), int32_t(2)}}));

    // The speaker's panel changes them back; the page follows without sending.
    s.clearReceived();
    s.rig.sim->withSpeaker(
        [](SimSpeaker& sp) {
            return sp.changeFromPanel({"/setup", {int32_t(0), int32_t(1)}});
        });
    ASSERT_TRUE(pumpUntil([&] { return s.page.getFrontLogoChoice(1).getToggleState(); }));
    EXPECT_FALSE(s.page.getScreenButton().getToggleState());
    EXPECT_FALSE(s.page.getFrontLogoChoice(2).getToggleState());
    ASSERT_TRUE(s.flush());
    EXPECT_TRUE(s.received("/setup").empty());

    // A logo value beyond the three choices is clamped by the node before the page sees it.
    s.rig.sim->sendUnsolicited({"/setup", {int32_t(1), int32_t(7)}});
    ASSERT_TRUE(pumpUntil([&] { return s.page.getScreenButton().getToggleState(); }));
    EXPECT_EQ(s.rig.root->setup.logo.getValue(), 2);
    EXPECT_TRUE(s.page.getFrontLogoChoice(2).getToggleState());
    EXPECT_FALSE(s.page.getFrontLogoChoice(1).getToggleState());
}

TEST(SetupPage, DevicePresetSlots)
{
    SetupRig s(true);
    ASSERT_TRUE(s.connect());
    auto& page = s.page;
    auto& dialogs = *s.dialogs;
    s.clearReceived();

    // Slot 1 holds the speaker's initial data; without a slot there is nothing to store to.
    SetupRig::click(page.getStoreButton());
    SetupRig::click(page.getSlotButton(0));
    EXPECT_EQ(page.getSelectedSlot(), 0);
    SetupRig::click(page.getStoreButton());
    ASSERT_EQ(dialogs.alerts.size(), 2u);
    for (const auto& alert : dialogs.alerts)
    {
        EXPECT_EQ(alert.icon, juce::MessageBoxIconType::NoIcon);
        EXPECT_EQ(alert.title, "Save Preset to Speaker...");
        EXPECT_EQ(alert.message, "INIT_DATA is read-only!");
        EXPECT_EQ(alert.button, "Ok");
    }
    dialogs.closeAlerts();
    ASSERT_TRUE(s.flush());
    EXPECT_TRUE(s.received("/preset/save").empty());

    SetupRig::click(page.getSlotButton(1));
    EXPECT_FALSE(page.getSlotButton(0).getToggleState());
    SetupRig::type(page.getPresetNameBox(), "Gig 2");
    SetupRig::click(page.getStoreButton());
    ASSERT_TRUE(pumpUntil([&] { return page.getSlotName(1) == "Gig 2"; }, 3000));
    EXPECT_EQ(s.received("/preset/save"),
              (std::vector<SimMessage>{{"/preset/save", {2, 0, std::string("Gig 2")}}}));
    EXPECT_EQ(page.getPresetNameBox().getText(), "Gig 2");
    EXPECT_EQ(dialogs.alerts.size(), 2u);

    // Recall asks the speaker for the slot and then for every setting again.
    SetupRig::type(page.getFileNameBox(), "old.vpr");
    s.clearReceived();
    SetupRig::click(page.getRecallButton());
    ASSERT_TRUE(s.speakerUntil([](const SimSpeaker& sp) { return sp.receivedWith("/devname").size() == 1; }));
    EXPECT_EQ(s.received("/preset/load"),
              (std::vector<SimMessage>{{"/preset/load", {2, 0, std::string("Gig 2")}}}));
    ASSERT_TRUE(pumpUntil([&] { return page.getFileNameBox().getText().isEmpty(); }));
    EXPECT_EQ(page.getPresetNameBox().getText(), "Gig 2");
    // (A request answered late is handed over again: at least one each.)
    for (const auto& address : s.rig.sim->withSpeaker([](SimSpeaker& sp) { return sp.nodeAddresses(); }))
    {
        const auto requests = s.received(address);
        EXPECT_FALSE(requests.empty()) << address;
        for (const auto& request : requests)
            EXPECT_EQ(request, SimMessage{address}) << address;
    }

    // Slot numbers the page has no slot for change nothing.
    for (int slot : {0, 21, -5})
        s.rig.sim->sendUnsolicited({"/preset/name", {slot, 0, std::string("Bogus")}});
    s.rig.sim->sendUnsolicited({"/preset/name", {20, 0, std::string("Last")}});
    ASSERT_TRUE(pumpUntil([&] { return page.getSlotName(19) == "Last"; }));
    for (int slot = 0; slot < 19; ++slot)
        EXPECT_NE(page.getSlotName(slot), "Bogus") << slot;

    // Offline the slots are gone.
    SetupRig::click(page.getConnectButton());
    EXPECT_TRUE(page.isOffline());
    EXPECT_FALSE(page.getSlotButton(1).isVisible());
    EXPECT_EQ(page.getSlotName(1), "");
}

TEST(SetupPage, LockSendsExactlyFourPrintableCharacters)
{
    SetupRig s(true);
    ASSERT_TRUE(s.connect());
    auto& page = s.page;
    auto& box = page.getLockCodeBox();
    s.clearReceived();

    // Untouched, the box holds "****" from the start.
    SetupRig::click(page.getLockButton());
    ASSERT_TRUE(pumpUntil([&] { return page.getLockButton().getToggleState(); }, 3000));
    EXPECT_EQ(s.received("/lock"), (std::vector<SimMessage>{{"/lock", {int32_t(0x2a2a2a2a)}}}));
    EXPECT_EQ(box.getText(), "****");

    // Anything but four characters is not sent; the box takes printable ASCII only.
    s.clearReceived();
    SetupRig::type(box, "abc");
    SetupRig::click(page.getUnlockButton());
    SetupRig::type(box, juce::String::fromUTF8("\xc3\xa9"
                                               "ab\tc\xe2\x82\xac"
                                               "d"));
    EXPECT_EQ(box.getText(), "abcd");
    SetupRig::type(box, "12345");
    EXPECT_EQ(box.getText(), "1234");
    ASSERT_TRUE(s.flush());
    EXPECT_TRUE(s.received("/unlock").empty());

    SetupRig::type(box, "****");
    SetupRig::click(page.getUnlockButton());
    ASSERT_TRUE(pumpUntil([&] { return page.getUnlockButton().getToggleState(); }, 3000));
    EXPECT_EQ(s.received("/unlock"), (std::vector<SimMessage>{{"/unlock", {int32_t(0x2a2a2a2a)}}}));
    EXPECT_EQ(box.getText(), "");
    EXPECT_FALSE(page.getLockButton().getToggleState());

    // A code set elsewhere shows as its bytes.
    s.rig.sim->sendUnsolicited({"/lock", {int32_t(0x00636261)}});
    ASSERT_TRUE(pumpUntil([&] { return page.getLockButton().getToggleState(); }));
    EXPECT_EQ(box.getText(), "abc");
}

TEST(SetupPage, RenameWaitsWithATimerAndShowsTheSpeakersName)
{
    SetupRig s(true);
    ASSERT_TRUE(s.connect());
    auto& page = s.page;
    ASSERT_TRUE(pumpUntil([&] { return page.getDeviceNameBox().getText() == "KX12"; }));
    page.getConnectionLabel().setText("stale", juce::dontSendNotification);

    // What the page leaves once it has handled the click or the Return, seen
    // in the same message (the framework calls these after the page): the
    // test's own look may come only after a loaded machine spent the wait.
    struct Handled
    {
        int times = 0;
        bool pending = false;
        juce::String label;
    } handled;
    const auto look = [&] {
        handled = {handled.times + 1, page.isRenamePending(), page.getConnectionLabel().getText()};
    };
    auto& box = page.getDeviceNameBox();
    page.getRenameButton().onClick = look;
    box.onReturn = [&, renames = box.onReturn](const juce::String& typed)
    {
        renames(typed);
        look();
    };

    SetupRig::type(box, "Stage/Left #1");
    EXPECT_EQ(box.getText(), "StageLeft "); // "/" is not allowed, ten characters at most
    SetupRig::type(box, "Stage L");
    SetupRig::click(page.getRenameButton());
    ASSERT_EQ(handled.times, 1);
    // A message thread that waited would have refreshed the label by then.
    EXPECT_EQ(handled.label, "stale") << "the message thread waited";
    EXPECT_TRUE(handled.pending);
    EXPECT_EQ(page.getLastSentName(), "Stage L");

    // The speaker answers at once; its name is shown after the refresh, not overwritten by it.
    ASSERT_TRUE(pumpUntil([&] { return !page.isRenamePending(); }, 1000));
    EXPECT_EQ(page.getConnectionLabel().getText(), "KX12");
    EXPECT_EQ(s.received("/devname").back(), (SimMessage{"/devname", {std::string("Stage L")}}));
    pumpFor(50);
    EXPECT_EQ(box.getText(), "Stage L");
    EXPECT_EQ(s.rig.sim->withSpeaker([](SimSpeaker& sp) { return sp.deviceName(); }), "Stage L");

    // Return in the box renames too; the page may go while the wait runs.
    SetupRig::typeStaying(box, "FOH");
    testing_support::pressKey(box, juce::KeyPress::returnKey);
    ASSERT_TRUE(pumpUntil([&] { return handled.times == 2; }));
    EXPECT_TRUE(handled.pending);
    EXPECT_EQ(page.getLastSentName(), "FOH");
}

// Text from the speaker that a one-line box cannot hold (line breaks, other
// control characters, bytes that are no UTF-8) is shown with blanks for the
// control characters, in every box the speaker's texts reach.
TEST(SetupPage, TextFromTheSpeakerIsShownInAFormItsBoxCanHold)
{
    SetupRig s(true);
    ASSERT_TRUE(s.connect());
    auto& page = s.page;
    struct Case
    {
        const char* what;
        std::string sent;
        const char* shown; // UTF-8
    };
    const Case cases[] = {
        {"a line feed", "Up\nstage", "Up stage"},
        {"a carriage return", "Up\rstage", "Up stage"},
        {"an overlong NUL", "A\xC0\x80", "A\xC3\x80 "},
        {"a tab and an escape", "\tA\x1b", " A "},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const auto shown = juce::String::fromUTF8(c.shown);
        const std::string name = c.sent;
        s.rig.sim->sendUnsolicited(SimMessage("/preset/name", {int32_t(3), int32_t(0), name}));
        ASSERT_TRUE(pumpUntil([&] { return page.getSlotNameBox(2).getText() == shown; }))
            << page.getSlotNameBox(2).getText();
        s.rig.sim->sendUnsolicited(SimMessage("/preset/save", {int32_t(4), int32_t(0), name}));
        ASSERT_TRUE(pumpUntil([&] { return page.getSlotNameBox(3).getText() == shown; }));
        EXPECT_EQ(page.getPresetNameBox().getText(), shown);
        SetupRig::type(page.getPresetNameBox(), "");
        s.rig.sim->sendUnsolicited(SimMessage("/preset/load", {int32_t(4), int32_t(0), name}));
        ASSERT_TRUE(pumpUntil([&] { return page.getPresetNameBox().getText() == shown; }));
        ASSERT_TRUE(s.flush()); // the refresh the recall asks for
        s.rig.sim->sendUnsolicited(SimMessage("/devname", {name}));
        ASSERT_TRUE(pumpUntil([&] { return page.getDeviceNameBox().getText() == shown; }))
            << page.getDeviceNameBox().getText();
    }
}

// A click on a slot's name chooses the slot, as a click on its number does,
// also where the name is open for copying.
TEST(SetupPage, AClickOnASlotsNameChoosesTheSlot)
{
    SetupRig s(true);
    ASSERT_TRUE(s.connect());
    auto& box = s.page.getSlotNameBox(2);
    testing_support::startTyping(box);
    EXPECT_EQ(s.page.getSelectedSlot(), 2);
    auto* editor = box.getCurrentTextEditor();
    ASSERT_NE(editor, nullptr);
    SetupRig::click(s.page.getSlotButton(0));
    ASSERT_EQ(s.page.getSelectedSlot(), 0);
    testing_support::MouseDriver mouse(*s.rig.window);
    mouse.press(s.rig.window->getLocalPoint(editor, editor->getLocalBounds().getCentre()));
    mouse.release();
    testing_support::dispatchPending();
    EXPECT_EQ(s.page.getSelectedSlot(), 2);
    testing_support::leave(box);
}

// What is typed stays in a box (Return selects it, Escape keeps it, a click
// elsewhere leaves it shown); a click into the box selects all of the lock
// code and puts the caret where it points in the others.
TEST(SetupPage, TextBoxesSelectAllOnReturnAndKeepWhatIsTyped)
{
    SetupRig s(true);
    ASSERT_TRUE(s.connect());
    for (auto* box : {&s.page.getFileNameBox(), &s.page.getPresetNameBox(), &s.page.getLockCodeBox(),
                      &s.page.getDeviceNameBox()})
    {
        SCOPED_TRACE(box->getName().toStdString());
        auto& editor = SetupRig::typeStaying(*box, "abcd");
        editor.setCaretPosition(2);
        testing_support::pressKey(*box, juce::KeyPress::returnKey);
        ASSERT_EQ(box->getCurrentTextEditor(), &editor);
        EXPECT_EQ(editor.getHighlightedRegion(), juce::Range<int>(0, 4));
        editor.setCaretPosition(1);
        testing_support::pressKey(*box, juce::KeyPress::escapeKey);
        ASSERT_EQ(box->getCurrentTextEditor(), &editor);
        EXPECT_EQ(editor.getText(), "abcd");

        testing_support::leave(*box);
        EXPECT_FALSE(box->isBeingEdited());
        EXPECT_EQ(box->getText(), "abcd");
        // The rename's answer is in before the next click (it would replace the typing).
        ASSERT_TRUE(pumpUntil([&] { return !s.page.isRenamePending(); }));
        ASSERT_TRUE(s.flush());

        // Typing anew, from a click past the end of the text.
        const bool selectsAll = box == &s.page.getLockCodeBox() || box == &s.page.getDeviceNameBox();
        testing_support::startTyping(*box);
        auto& again = *box->getCurrentTextEditor();
        EXPECT_EQ(again.getText(), "abcd");
        EXPECT_EQ(again.getHighlightedRegion(), selectsAll ? juce::Range<int>(0, 4) : juce::Range<int>(4, 4));
        testing_support::leave(*box);
    }
    // The lock code shows as stars, typed or not.
    auto& lockBox = s.page.getLockCodeBox();
    testing_support::startTyping(lockBox);
    EXPECT_EQ(lockBox.getCurrentTextEditor()->getPasswordCharacter(), (juce::juce_wchar) '*');
    testing_support::leave(lockBox);
    const auto drawn = [&] { return lockBox.createComponentSnapshot(lockBox.getLocalBounds()); };
    const auto abcd = drawn();
    // Assistive technology hears the box's title and its stars, not the code.
    const auto access = lockBox.createAccessibilityHandler();
    ASSERT_NE(access->getValueInterface(), nullptr);
    EXPECT_EQ(access->getValueInterface()->getCurrentValueAsString(), "****");
    EXPECT_EQ(access->getTitle(), lockBox.getTitle());
    SetupRig::type(lockBox, "****");
    const auto stars = drawn();
    for (int y = 0; y < abcd.getHeight(); ++y)
        for (int x = 0; x < abcd.getWidth(); ++x)
            ASSERT_EQ(abcd.getPixelAt(x, y), stars.getPixelAt(x, y)) << x << "," << y;

    // The speaker names its slots: a click on a slot's name types nothing,
    // but the name can be selected and copied, and a new one shows at once.
    auto& slotBox = s.page.getSlotNameBox(2);
    s.rig.sim->sendUnsolicited(SimMessage("/preset/name", {int32_t(3), int32_t(0), std::string("Gig")}));
    ASSERT_TRUE(pumpUntil([&] { return slotBox.getText() == "Gig"; }));
    testing_support::startTyping(slotBox);
    auto* slotEditor = slotBox.getCurrentTextEditor();
    ASSERT_NE(slotEditor, nullptr);
    testing_support::typeKeys(slotBox, "xy");
    EXPECT_EQ(slotEditor->getText(), "Gig");
    slotEditor->selectAll();
    EXPECT_EQ(slotEditor->getHighlightedText(), "Gig");
    s.rig.sim->sendUnsolicited(SimMessage("/preset/name", {int32_t(3), int32_t(0), std::string("Gig 2")}));
    EXPECT_TRUE(pumpUntil([&] { return slotEditor->getText() == "Gig 2"; }));
    testing_support::leave(slotBox);
    EXPECT_EQ(slotBox.getText(), "Gig 2");
}

// Every box shows its text with no text editor standing behind it (each one
// would listen to every mouse event of the editor); one exists while the user types.
TEST(SetupPage, NoTextEditorStandsWhileNobodyTypes)
{
    SetupRig s(true);
    ASSERT_TRUE(s.connect());
    auto& tabs = s.rig.editor->getTabs();
    const auto editors = [&]
    {
        juce::StringArray found;
        std::function<void(juce::Component&, const juce::String&)> walk =
            [&](juce::Component& c, const juce::String& path)
        {
            const auto here = path + "/" + c.getName();
            if (dynamic_cast<juce::TextEditor*>(&c) != nullptr)
                found.add(here);
            for (auto* child : c.getChildren())
                walk(*child, here);
        };
        walk(*s.rig.window, "window");
        // The pages and filter tabs not showing are no children of their tabs.
        for (int tab = 0; tab < tabs.getNumTabs(); ++tab)
            if (tab != tabs.getCurrentTabIndex())
                walk(*tabs.getTabContentComponent(tab), "tab" + juce::String(tab));
        auto& filterTabs = s.rig.editor->getPeqPage().getTabs();
        for (int tab = 0; tab < filterTabs.getNumTabs(); ++tab)
            if (tab != filterTabs.getCurrentTabIndex())
                walk(*filterTabs.getTabContentComponent(tab), "filter tab" + juce::String(tab));
        return found;
    };
    for (int tab = 0; tab < tabs.getNumTabs(); ++tab)
    {
        tabs.setCurrentTabIndex(tab);
        testing_support::dispatchPending();
        EXPECT_TRUE(editors().isEmpty()) << "tab " << tab << ": " << editors().joinIntoString("\n");
    }
    tabs.setCurrentTabIndex(0);
    testing_support::startTyping(s.page.getPresetNameBox());
    EXPECT_EQ(editors().size(), 1);
    testing_support::leave(s.page.getPresetNameBox());
    EXPECT_TRUE(editors().isEmpty()) << editors().joinIntoString("\n");
}

TEST(SetupPage, LoadAndSaveOffline)
{
    SetupRig s;
    auto& page = s.page;
    auto& dialogs = *s.dialogs;
    const auto home = juce::File::getSpecialLocation(juce::File::userHomeDirectory);
    const auto preset = s.folder.getChildFile("stage-left.vpr");
    ASSERT_TRUE(fixture("stage-left.vpr").copyFileTo(preset));

    // Cancelling does nothing; a chosen file without a path is no file.
    SetupRig::click(page.getLoadButton());
    ASSERT_EQ(dialogs.choosers.size(), 1u);
    EXPECT_EQ(dialogs.choosers[0].purpose, SetupDialogs::Purpose::open);
    EXPECT_EQ(dialogs.choosers[0].title, "Please select the preset you want to load...");
    EXPECT_EQ(dialogs.choosers[0].wildcard, "*.vpr");
    EXPECT_EQ(dialogs.choosers[0].start, home);
    dialogs.cancel();
    SetupRig::click(page.getLoadButton());
    dialogs.pick(juce::File());
    ASSERT_EQ(dialogs.alerts.size(), 1u);
    EXPECT_EQ(dialogs.alerts[0].icon, juce::MessageBoxIconType::NoIcon);
    EXPECT_EQ(dialogs.alerts[0].title, "Failed to open file...");
    EXPECT_EQ(dialogs.alerts[0].message, "This wasn't a valid file...");
    dialogs.closeAlerts();
    EXPECT_TRUE(page.getFileNameBox().getText().isEmpty());
    EXPECT_EQ(page.getPageModel(), 44);

    // Offline the file's model becomes the page's.
    SetupRig::click(page.getLoadButton());
    dialogs.pick(preset);
    EXPECT_EQ(dialogs.alerts.size(), 1u);
    EXPECT_EQ(page.getPageModel(), 2);
    EXPECT_EQ(s.rig.title(), "KORVANE Edit  [offline: KX12]");
    EXPECT_EQ(page.getFileNameBox().getText(), "stage-left.vpr");
    EXPECT_EQ(page.getPresetNameBox().getText(), "Stage L");
    EXPECT_NEAR(s.rig.root->delay.del.getFloat(), 4.36f, 0.01f);

    // Save starts beside the last file loaded, with the file name box's name.
    SetupRig::type(page.getPresetNameBox(), "Stage R");
    SetupRig::type(page.getFileNameBox(), "");
    SetupRig::click(page.getSaveButton());
    ASSERT_EQ(dialogs.choosers.size(), 1u);
    EXPECT_EQ(dialogs.choosers[0].purpose, SetupDialogs::Purpose::save);
    EXPECT_EQ(dialogs.choosers[0].title, "Save as preset file...");
    EXPECT_EQ(dialogs.choosers[0].wildcard, "*.vpr");
    EXPECT_EQ(dialogs.choosers[0].start, s.folder.getChildFile("Stage R"));
    dialogs.pick(s.folder.getChildFile("right.txt"));
    const auto written = s.folder.getChildFile("right.vpr");
    ASSERT_TRUE(written.existsAsFile());
    EXPECT_FALSE(s.folder.getChildFile("right.txt").exists());
    EXPECT_EQ(page.getFileNameBox().getText(), "right.vpr");
    auto lines = juce::StringArray::fromLines(written.loadFileAsString());
    EXPECT_EQ(lines[0], "Stage R");
    EXPECT_EQ(lines[1], "KVMODELCODE 2");
    EXPECT_EQ(nodeLines(written.loadFileAsString()), nodeLines(preset.loadFileAsString()));

    // A file that cannot be written: the framework's alert, the old file kept.
    SetupRig::click(page.getSaveButton());
    EXPECT_EQ(dialogs.choosers[0].start, s.folder.getChildFile("right.vpr"));
    dialogs.pick(s.folder.getChildFile("missing folder/x.vpr"));
    ASSERT_EQ(dialogs.alerts.size(), 2u);
    EXPECT_EQ(dialogs.alerts[1].title, "Error writing to file...");
    EXPECT_TRUE(dialogs.alerts[1].message.startsWith(
        "An error occurred while trying to save \"Stage R\" to the file: \n"));
    EXPECT_TRUE(dialogs.alerts[1].message.endsWith("\n\nCouldn't write to the file."));
    dialogs.closeAlerts();

    // A missing file: the framework's alert, and the boxes as they were.
    page.loadPresetFile(s.folder.getChildFile("gone.vpr"));
    ASSERT_EQ(dialogs.alerts.size(), 3u);
    EXPECT_EQ(dialogs.alerts[2].icon, juce::MessageBoxIconType::WarningIcon);
    EXPECT_EQ(dialogs.alerts[2].title, "Failed to open file...");
    EXPECT_EQ(dialogs.alerts[2].message, "There was an error while trying to load the file: \n" +
                                             s.folder.getChildFile("gone.vpr").getFullPathName() +
                                             "\n\nThe file doesn't exist");
    dialogs.closeAlerts();
    EXPECT_EQ(page.getFileNameBox().getText(), "x.vpr");
}

// A first line of 700,000 characters is a name no box can draw: the
// document keeps a bounded one, and the page paints it.
TEST(SetupPage, APresetWithAHugeNameLoadsAndPaints)
{
    SetupRig s(true, 2);
    ASSERT_TRUE(s.connect());
    const auto file = s.folder.getChildFile("long.vpr");
    ASSERT_TRUE(file.replaceWithText(juce::String::repeatedString("W", 700000) +
                                     "\nKVMODELCODE 2\nBEGIN_OSC_DATA\n/delay,fi 2.00 0\nEND_OSC_DATA"));
    s.page.loadPresetFile(file);
    EXPECT_TRUE(s.dialogs->alerts.empty());
    EXPECT_EQ(s.page.getPresetNameBox().getText(),
              juce::String::repeatedString("W", presetDocument::maxNameLength));
    EXPECT_EQ(s.rig.root->delay.del.getFloat(), 2.0f);
    const auto snapshot = s.page.createComponentSnapshot(s.page.getLocalBounds());
    EXPECT_FALSE(snapshot.isNull());
}

TEST(SetupPage, GoingOfflineKeepsTheModelThatPresetFilesStore)
{
    SetupRig s(true, 9);
    ASSERT_TRUE(s.connect());
    SetupRig::click(s.page.getConnectButton());
    ASSERT_TRUE(s.page.isOffline());
    EXPECT_EQ(s.rig.title(), "KORVANE Edit  [offline: " + ModelCatalogue::modelName(9) + "]");
    EXPECT_EQ(s.page.getOfflineModelList().getSelectedId(), 10);

    SetupRig::click(s.page.getSaveButton());
    s.dialogs->pick(s.folder.getChildFile("offline.vpr"));
    EXPECT_EQ(juce::StringArray::fromLines(s.folder.getChildFile("offline.vpr").loadFileAsString())[1],
              "KVMODELCODE 9");
}

TEST(SetupPage, APresetLoadedOnlineReachesTheSpeakerWhole)
{
    SetupRig s(true);
    ASSERT_TRUE(s.connect());
    // The meters stream all along.
    ASSERT_TRUE(pumpUntil([&] { return s.rig.editor->getInputMeter().getLitSegments() > 0; }, 3000));
    s.page.getSlotButton(4).triggerClick();
    testing_support::dispatchPending();
    // Answers a little late, so that the meter stream runs between them.
    s.rig.sim->setLatencyMs(5);
    s.clearReceived();

    const auto preset = fixture("stage-left.vpr");
    SetupRig::click(s.page.getLoadButton());
    s.dialogs->pick(preset);
    EXPECT_TRUE(s.dialogs->alerts.empty());
    EXPECT_EQ(s.page.getSelectedSlot(), -1);
    EXPECT_FALSE(s.page.getSlotButton(4).getToggleState());

    const auto addresses = s.rig.sim->withSpeaker([](SimSpeaker& sp) { return sp.nodeAddresses(); });
    ASSERT_EQ(addresses.size(), 23u);
    ASSERT_TRUE(s.speakerUntil(
        [&](const SimSpeaker& sp)
        {
            for (const auto& address : addresses)
                if (sp.receivedWith(address).empty())
                    return false;
            return true;
        },
        5000));
    ASSERT_TRUE(s.flush());
    ASSERT_TRUE(s.rig.waitUntilLinkIdle());

    // Every node once, in tree order (a message answered late is handed over
    // again at once), and the speaker's answers leave the tree as the file set it.
    std::vector<std::string> order;
    for (const auto& r : s.rig.sim->withSpeaker([](SimSpeaker& sp) { return sp.received(); }))
        if (std::find(addresses.begin(), addresses.end(), r.message.address) != addresses.end() &&
            (order.empty() || order.back() != r.message.address))
            order.push_back(r.message.address);
    EXPECT_EQ(order, addresses);
    // The input's source is the speaker's to report (it follows the network
    // input); every value the editor sends is as the file set it.
    auto expected = preset.loadFileAsString().replace("/input,ifi 1  +4.5 1", "/input,ifi 12  +4.5 1");
    EXPECT_EQ(nodeLines(s.document->presetText()), nodeLines(expected));
    EXPECT_EQ(s.rig.sim->withSpeaker([](SimSpeaker& sp) { return sp.deviceName(); }), "Stage Left");
    EXPECT_EQ(s.rig.sim->withSpeaker([](SimSpeaker& sp) { return *sp.value("/delay"); }),
              (SimMessage{"/delay", {4.36f, int32_t(180)}}));
}

// A load that fails changes nothing: not the tree (the editor still mirrors
// the speaker), not the boxes, and nothing reaches the speaker, also once
// the alert is closed.
TEST(SetupPage, AFailedLoadOnlineChangesNothingAndSendsNothing)
{
    SetupRig s(true, 9);
    ASSERT_TRUE(s.connect());
    // A preset of this model loaded first, so that the boxes show something to keep.
    SetupRig::click(s.page.getSaveButton());
    s.dialogs->pick(s.folder.getChildFile("current.vpr"));
    ASSERT_TRUE(s.page.getFileNameBox().getText() == "current.vpr" && s.dialogs->alerts.empty());
    s.page.loadPresetFile(s.folder.getChildFile("current.vpr"));
    ASSERT_TRUE(s.flush());
    const auto presetName = s.page.getPresetNameBox().getText();

    const auto badLine = s.folder.getChildFile("bad line.vpr");
    ASSERT_TRUE(badLine.replaceWithText(
        "Bad\nKVMODELCODE 9\nBEGIN_OSC_DATA\n/delay,fi 3.00 0\n/nowhere,i 1\nEND_OSC_DATA"));
    const auto noPreset = s.folder.getChildFile("notes.vpr");
    ASSERT_TRUE(noPreset.replaceWithText("a note\n"));
    struct Case
    {
        const char* what;
        juce::File file;
        const char* message;
    };
    const Case cases[] = {
        {"a missing file", s.folder.getChildFile("missing.vpr"), "The file doesn't exist"},
        {"another model", fixture("stage-left.vpr"), "Preset doesn't match to current speaker model!"},
        {"an unreadable line after a good one", badLine,
         "Line 5 could not be read (unknown address \"/nowhere\"); nothing was loaded."},
        {"not a preset", noPreset, "Not a valid Preset (.vpr) file"},
    };
    const auto addresses = s.rig.sim->withSpeaker([](SimSpeaker& sp) { return sp.nodeAddresses(); });
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const auto tree = s.document->presetText();
        const auto alertsBefore = s.dialogs->alerts.size();
        s.clearReceived();
        SetupRig::click(s.page.getLoadButton());
        s.dialogs->pick(c.file);
        ASSERT_EQ(s.dialogs->alerts.size(), alertsBefore + 1);
        EXPECT_EQ(s.dialogs->alerts.back().title, "Failed to open file...");
        EXPECT_TRUE(s.dialogs->alerts.back().message.endsWith(juce::String("\n\n") + c.message))
            << s.dialogs->alerts.back().message;
        s.dialogs->closeAlerts();

        ASSERT_TRUE(s.flush());
        for (const auto& address : addresses)
            EXPECT_TRUE(s.received(address).empty()) << address;
        EXPECT_EQ(s.document->presetText(), tree);
        EXPECT_EQ(s.page.getFileNameBox().getText(), "current.vpr");
        EXPECT_EQ(s.page.getPresetNameBox().getText(), presetName);
        EXPECT_EQ(s.page.getPageModel(), 9);
        EXPECT_EQ(s.rig.title(), "KORVANE Edit  [connected: MR152-P]");
    }
}

TEST(SetupPage, APresetFileDroppedOnTheWindowLoads)
{
    SetupRig s;
    const auto preset = s.folder.getChildFile("dropped.vpr");
    ASSERT_TRUE(fixture("stage-left.vpr").copyFileTo(preset));
    const auto text = s.folder.getChildFile("notes.txt");
    ASSERT_TRUE(text.replaceWithText("hello"));

    auto& window = *s.rig.editor;
    EXPECT_TRUE(window.isInterestedInFileDrag({preset.getFullPathName()}));
    EXPECT_TRUE(window.isInterestedInFileDrag({text.getFullPathName(), preset.getFullPathName()}));
    EXPECT_FALSE(window.isInterestedInFileDrag({text.getFullPathName()}));
    EXPECT_FALSE(window.isInterestedInFileDrag({"relative.vpr"}));

    window.filesDropped({text.getFullPathName(), preset.getFullPathName()}, 100, 100);
    EXPECT_EQ(s.page.getFileNameBox().getText(), "dropped.vpr");
    EXPECT_EQ(s.rig.title(), "KORVANE Edit  [offline: KX12]");
    EXPECT_TRUE(s.dialogs->alerts.empty());
}

TEST(SetupPage, AsksBeforeStoringOverANamedSlotAndBeforeReplacingEdits)
{
    SetupRig s(true);
    ASSERT_TRUE(s.connect());
    auto& page = s.page;
    auto& dialogs = *s.dialogs;
    auto storeAs = [&](const char* name)
    {
        SetupRig::type(page.getPresetNameBox(), name);
        SetupRig::click(page.getStoreButton());
    };

    // An empty slot loses nothing.
    SetupRig::click(page.getSlotButton(1));
    storeAs("Gig 2");
    EXPECT_TRUE(dialogs.questions.empty());
    ASSERT_TRUE(pumpUntil([&] { return page.getSlotName(1) == "Gig 2"; }, 3000));

    // A named one asks; Cancel sends nothing.
    s.clearReceived();
    storeAs("Gig 3");
    ASSERT_EQ(dialogs.questions.size(), 1u);
    EXPECT_EQ(dialogs.questions[0].title, "Save Preset to Speaker...");
    EXPECT_EQ(dialogs.questions[0].message, "Overwrite \"Gig 2\"?");
    EXPECT_EQ(dialogs.questions[0].buttons, juce::StringArray({"Yes", "Cancel"}));
    dialogs.reply("Cancel");
    ASSERT_TRUE(s.flush());
    EXPECT_TRUE(s.received("/preset/save").empty());
    storeAs("Gig 3");
    dialogs.reply("Yes");
    ASSERT_TRUE(pumpUntil([&] { return page.getSlotName(1) == "Gig 3"; }, 3000));

    // Without edits since going online, Recall does not ask.
    s.clearReceived();
    SetupRig::click(page.getRecallButton());
    EXPECT_TRUE(dialogs.questions.empty());
    ASSERT_TRUE(
        s.speakerUntil([](const SimSpeaker& sp) { return sp.receivedWith("/preset/load").size() == 1; }));
    ASSERT_TRUE(s.flush());

    // After an edit, Recall and an online Load ask once; Cancel leaves
    // everything as it is.
    theConfigPage->getDelayKnob().setValue(7.0, juce::sendNotificationSync);
    ASSERT_TRUE(s.flush());
    s.clearReceived();
    SetupRig::click(page.getRecallButton());
    ASSERT_EQ(dialogs.questions.size(), 1u);
    EXPECT_EQ(dialogs.questions[0].title, "Replace the current settings?");
    EXPECT_TRUE(dialogs.questions[0].message.contains("Recall \"Gig 3\" and lose these edits?"));
    EXPECT_EQ(dialogs.questions[0].buttons, juce::StringArray({"Recall", "Cancel"}));
    dialogs.reply("Cancel");

    SetupRig::click(page.getLoadButton());
    s.dialogs->pick(fixture("stage-left.vpr"));
    ASSERT_EQ(dialogs.questions.size(), 1u);
    EXPECT_TRUE(dialogs.questions[0].message.contains("Load \"stage-left.vpr\" and lose these edits?"));
    EXPECT_EQ(dialogs.questions[0].buttons, juce::StringArray({"Load", "Cancel"}));
    dialogs.reply("Cancel");
    ASSERT_TRUE(s.flush());
    EXPECT_TRUE(s.received("/preset/load").empty());
    EXPECT_TRUE(s.received("/delay").empty());
    EXPECT_FLOAT_EQ(s.rig.root->delay.del.getFloat(), 7.0f);

    // "Load" loads; after it there is nothing to lose.
    SetupRig::click(page.getLoadButton());
    s.dialogs->pick(fixture("stage-left.vpr"));
    dialogs.reply("Load");
    EXPECT_FLOAT_EQ(s.rig.root->delay.del.getFloat(), 4.36f);
    SetupRig::click(page.getSlotButton(1));
    SetupRig::click(page.getRecallButton());
    EXPECT_TRUE(dialogs.questions.empty());
}

TEST(SetupPage, ClosingWithUnsavedEditsAsksToSaveThem)
{
    SetupRig s;
    auto& dialogs = *s.dialogs;
    int closes = 0;
    auto close = [&] { ++closes; };

    // Nothing edited: it closes at once.
    s.page.askBeforeClosing(close);
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(dialogs.questions.empty());

    s.page.getOfflineModelList().setSelectedId(2 + 1, juce::sendNotificationSync);
    theConfigPage->getDelayKnob().setValue(7.0, juce::sendNotificationSync);
    // Settings without a name are asked about without an empty quote.
    s.page.askBeforeClosing(close);
    ASSERT_EQ(dialogs.questions.size(), 1u);
    EXPECT_EQ(dialogs.questions[0].message, "Save the edits before closing?");
    dialogs.reply("Cancel");
    EXPECT_EQ(closes, 1);
    SetupRig::type(s.page.getPresetNameBox(), "Gig");
    const auto target = s.folder.getChildFile("gig.vpr");
    struct Case
    {
        const char* answer;
        bool chooserAnswered; ///< Save without a file asks for one: chosen, or cancelled
        int closesAfter;
    } cases[] = {
        {"Cancel", false, 1},
        {"Save", false, 1}, // the chooser cancelled: still open, not saved
        {"Save", true, 2},  // saved to the file chosen, then closed
        {"Discard", false, 3},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(juce::String(c.answer) + (c.chooserAnswered ? " chosen" : ""));
        // Each round starts with unsaved edits.
        s.document->changed();
        s.page.askBeforeClosing(close);
        ASSERT_EQ(dialogs.questions.size(), 1u);
        EXPECT_EQ(dialogs.questions[0].title, "Unsaved edits");
        EXPECT_EQ(dialogs.questions[0].message, "Save the edits of \"Gig\" before closing?");
        EXPECT_EQ(dialogs.questions[0].buttons, juce::StringArray({"Save", "Discard", "Cancel"}));
        dialogs.reply(c.answer);
        if (juce::String(c.answer) == "Save")
        {
            ASSERT_EQ(dialogs.choosers.size(), 1u);
            if (c.chooserAnswered)
                dialogs.pick(target);
            else
                dialogs.cancel();
        }
        EXPECT_EQ(closes, c.closesAfter);
    }
    EXPECT_TRUE(target.existsAsFile());

    // With a file, Save writes it without a chooser.
    theConfigPage->getDelayKnob().setValue(9.0, juce::sendNotificationSync);
    EXPECT_TRUE(s.document->hasChangedSinceSaved());
    s.page.askBeforeClosing(close);
    dialogs.reply("Save");
    EXPECT_TRUE(dialogs.choosers.empty());
    EXPECT_EQ(closes, 4);
    EXPECT_TRUE(target.loadFileAsString()
                    .fromFirstOccurrenceOf("/delay,fi", false, false)
                    .trim()
                    .startsWith("9.00 0"));
}

TEST(SetupPage, ShortcutsAndTheMenuReachLoadSaveTheTabsAndTheRecentFiles)
{
    SetupRig s;
    auto& dialogs = *s.dialogs;
    auto& window = *s.rig.window;
    auto& tabs = s.rig.editor->getTabs();
    auto press = [&](int key, int modifiers)
    {
        ASSERT_NE(window.getPeer(), nullptr);
        window.getPeer()->handleKeyPress(juce::KeyPress(key, juce::ModifierKeys(modifiers), 0));
        // The command manager runs a key's command on the next message.
        testing_support::dispatchPending();
    };
    const int ctrl = juce::ModifierKeys::commandModifier, shift = juce::ModifierKeys::shiftModifier;

    struct TabCase
    {
        int key, tab;
    } tabCases[] = {{'2', 1}, {'3', 2}, {'1', 0}};
    for (const auto& c : tabCases)
    {
        press(c.key, ctrl);
        EXPECT_EQ(tabs.getCurrentTabIndex(), c.tab) << (char) c.key;
    }

    press('o', ctrl);
    ASSERT_EQ(dialogs.choosers.size(), 1u);
    EXPECT_EQ(dialogs.choosers[0].purpose, SetupDialogs::Purpose::open);
    dialogs.pick(fixture("stage-left.vpr"));
    EXPECT_EQ(s.page.getPresetNameBox().getText(), "Stage L");

    // Save without a file of its own asks for one; then Ctrl+S writes it.
    const auto copy = s.folder.getChildFile("copy.vpr");
    press('s', ctrl | shift);
    ASSERT_EQ(dialogs.choosers.size(), 1u);
    EXPECT_EQ(dialogs.choosers[0].purpose, SetupDialogs::Purpose::save);
    dialogs.pick(copy);
    ASSERT_TRUE(copy.existsAsFile());
    ASSERT_TRUE(copy.deleteFile());
    press('s', ctrl);
    EXPECT_TRUE(dialogs.choosers.empty());
    EXPECT_TRUE(copy.existsAsFile());

    // F1 lists the keys.
    press(juce::KeyPress::F1Key, 0);
    ASSERT_TRUE(pumpUntil([] { return EditorRig::findAlert() != nullptr; }));
    EXPECT_EQ(EditorRig::findAlert()->getName(), "Keyboard Shortcuts");
    const auto help = s.rig.editor->getCommands().shortcutText();
    for (const char* item : {"Load", "Save As", "Undo", "Redo", "Setup", "Equaliser"})
        EXPECT_TRUE(help.contains(item)) << item;
    EditorRig::closeAlerts();

    // The menu offers the commands and the files loaded, most recent first;
    // choosing one loads it.
    auto& commands = s.rig.editor->getCommands();
    juce::StringArray items, recent;
    int firstRecent = 0;
    const auto menu = commands.buildMenu();
    for (juce::PopupMenu::MenuItemIterator it(menu); it.next();)
    {
        items.add(it.getItem().text);
        if (auto* sub = it.getItem().subMenu.get())
            for (juce::PopupMenu::MenuItemIterator r(*sub); r.next();)
            {
                recent.add(r.getItem().text);
                if (firstRecent == 0)
                    firstRecent = r.getItem().itemID;
            }
    }
    for (const char* item :
         {"Load...", "Save", "Save As...", "Recent Files", "Undo", "Redo", "About KORVANE Edit"})
        EXPECT_TRUE(items.contains(item)) << item;
    EXPECT_EQ(recent, juce::StringArray({"stage-left.vpr"}));
    SetupRig::type(s.page.getPresetNameBox(), "");
    commands.menuItemChosen(firstRecent);
    EXPECT_EQ(s.page.getPresetNameBox().getText(), "Stage L");
}

TEST(SetupPage, ALoadIsOneStepOfTheHistory)
{
    SetupRig s;
    auto& window = *s.rig.window;
    auto press = [&](int key)
    {
        window.getPeer()->handleKeyPress(juce::KeyPress(key, juce::ModifierKeys::commandModifier, 0));
        testing_support::dispatchPending();
    };
    auto& delay = theConfigPage->getDelayKnob();
    SetupRig::click(s.page.getLoadButton());
    s.dialogs->pick(fixture("stage-left.vpr"));
    ASSERT_FLOAT_EQ(s.rig.root->delay.del.getFloat(), 4.36f);
    EXPECT_FALSE(s.document->hasChangedSinceSaved());

    press('z');
    ASSERT_TRUE(pumpUntil([&] { return delay.getValue() == 0.0; }));
    // An undone Load leaves settings that no file holds.
    EXPECT_TRUE(s.document->hasChangedSinceSaved());
    press('y');
    ASSERT_TRUE(pumpUntil([&] { return std::abs(delay.getValue() - 4.36) < 0.01; }));
}
