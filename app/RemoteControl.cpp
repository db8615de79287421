/*
 * Assembles the editor's window content and ties it to the speaker link. The constructor builds
 * from the bottom up: log, connection, undo history and recording link, then the pages, which send
 * through the recording link; the destructor takes them down so that users go before what they
 * use. Levels from the link go to the meters and are time-stamped, and a timer darkens meters
 * whose stamp has grown too old. Menu commands and dropped files are passed on to the setup page,
 * the history or the tabs.
 */
#include "app/RemoteControl.h"

#include "app/AlertDialogs.h"
#include "app/DefaultLookAndFeel.h"
#include "device/HidDevice.h"
#include "device/OscCom.h"
#include "device/OscLog.h"
#include "device/SpeakerConnection.h"
#include "display/MeterMath.h"
#include "display/PageStyle.h"
#include "model/ModelCatalogue.h"
#include "model/OutgoingPacket.h"
#include "pages/CConfigPage.h"
#include "pages/CPeqPage.h"
#include "pages/CPeqTab.h"
#include "pages/CSetupPage.h"
#include "pages/CXoverTab.h"
#include "pages/SetupDialogs.h"
#include "presets/presetDocument.h"
#include "resources/Pictures.h"

#include <algorithm>
#include <cstdio>

// The constructor fills these one by one as the objects come into being and the destructor nulls
// them again, so a reader must expect null outside that span.
RemoteControl* theMainComponent = nullptr;
CSetupPage* theSetupPage = nullptr;
CConfigPage* theConfigPage = nullptr;
CPeqPage* thePeqPage = nullptr;
OscCom* theOscCom = nullptr;

namespace
{
const juce::Colour background{palette::background};
const juce::Colour panelGrey{palette::panel};
const juce::Colour labelText{palette::labelText};
const juce::Colour accentBlue{palette::accentBlue};

// Follows the order of the addTab calls in the constructor: Setup is 0, Configuration 1, Equaliser
// 2. Reordering the tabs means changing this, or showQ24Levels would drop levels on the wrong
// page.
constexpr int configTabIndex = 1;

void styleLabel(juce::Label& label, juce::Font font)
{
    label.setFont(font);
    label.setJustificationType(juce::Justification::centred);
    label.setBorderSize(juce::BorderSize<int>(0));
    label.setColour(juce::Label::textColourId, labelText);
}
} // namespace

// The initialiser list moves the backend and the dialogs out of `link`, so the body must use the
// members for those two; the log file, the clock and the setup dialogs are still read from `link`.
RemoteControl::RemoteControl(juce::DocumentWindow& window, Croot& root, LinkSetup link)
    : mainWindow(window), backend(std::move(link.backend)), dialogs(std::move(link.dialogs))
{
    theMainComponent = this;

    // The look and feel carries the colours every widget shares; the editor's
    // window sets it before it goes up.
    if (dynamic_cast<DefaultLookAndFeel*>(&juce::LookAndFeel::getDefaultLookAndFeel()) == nullptr)
        DefaultLookAndFeel::makeDefault(*lookAndFeels.add(new DefaultLookAndFeel()));

    styleLabel(clipLabel, PageStyle::font(14.0f, true));
    styleLabel(limitLabel, PageStyle::font(14.0f, true));
    styleLabel(inLabel, PageStyle::text(true));
    styleLabel(outLabel, PageStyle::text(true));
    for (auto* label : {&clipLabel, &limitLabel, &inLabel, &outLabel})
        addAndMakeVisible(*label);

    addAndMakeVisible(tabs);
    tabs.setTabBarDepth(30);
    // No outline: the pages fill the tabbed component's content area exactly.
    tabs.setOutline(0);

    if (dialogs == nullptr)
        dialogs = std::make_unique<AlertDialogs>(*this);
    // The link logs through the process-wide log, which must exist before it.
    if (link.oscLogFile != juce::File())
    {
        oscLog = std::make_unique<OscLog>(link.oscLogFile);
        if (!oscLog->isOpen())
            std::fprintf(stderr, "korvane-edit: cannot write the OSC log %s; running without it\n",
                         link.oscLogFile.getFullPathName().toRawUTF8());
        setOscLog(oscLog.get());
    }
    // What the speaker says is handled on this thread, after this constructor:
    // the views set below are there before the first report.
    SpeakerConnection::Options options;
    options.clock = link.clock;
    connection = std::make_unique<SpeakerConnection>(*backend, root, *dialogs, std::move(options));
    connection->addListener(this);
    auto& oscCom = connection->getLink();
    theOscCom = &oscCom;
    oscCom.setMainView(this);
    // The history sends its undo steps through the plain link, while the pages get recordedLink,
    // which records into the history. Handing the pages oscCom instead would leave their edits out
    // of undo.
    history = std::make_unique<EditHistory>(root, oscCom);
    recordedLink = std::make_unique<RecordingLink>(oscCom, *history);
    memories = std::make_unique<SettingsMemories>(root, *history);

    // The setup page's boxes and choosers belong to the window through this
    // component: the page itself is in no window while another page shows
    // (closing with unsaved edits, or a file handed over, asks then).
    auto setupDialogs = link.setupDialogs != nullptr ? std::move(link.setupDialogs)
                                                     : std::make_unique<FrameworkSetupDialogs>(*this);
    // A plain pointer, because the `true` given to addTab makes the tabs the owner: they delete
    // the page in clearTabs(), and nothing here may delete it.
    setupPage =
        new CSetupPage(root, *recordedLink, *connection, *this, std::move(setupDialogs), history.get());
    theSetupPage = setupPage;
    tabs.addTab("  Setup  ", panelGrey, setupPage, true);
    configPage = new CConfigPage(root, *recordedLink);
    theConfigPage = configPage;
    tabs.addTab("  Configuration  ", panelGrey, configPage, true);
    peqPage = new CPeqPage(root, *recordedLink);
    thePeqPage = peqPage;
    tabs.addTab("  Equaliser  ", panelGrey, peqPage, true);
    tabs.setCurrentTabIndex(0);
    oscCom.setSetupView(setupPage);
    oscCom.setConfigView(configPage);
    // Every node's edits go out through the link.
    setPacketQueue(&oscCom);

    styleLabel(versionLabel, PageStyle::text());
    addAndMakeVisible(versionLabel);

    // Made before setSize below, which runs resized() at once: that places the buttons only if
    // they exist, and the size does not change afterwards to give them a second chance.
    compareButtons = std::make_unique<CompareButtons>(*memories);
    addAndMakeVisible(*compareButtons);
    menuButton.setButtonText("Menu");
    menuButton.setColour(juce::TextButton::buttonColourId, juce::Colour(palette::buttonOn));
    menuButton.setColour(juce::TextButton::textColourOffId, juce::Colour(palette::buttonText));
    menuButton.setTooltip("Load, Save, recent files, undo and redo, shortcuts (F1) and About");
    menuButton.onClick = [this] { commands.showMenu(menuButton); };
    addAndMakeVisible(menuButton);

    setSize(width, height);
    // paint() fills the whole area: the window need not paint its background under it.
    setOpaque(true);

    addAndMakeVisible(scale);
    addAndMakeVisible(inputMeter);
    addAndMakeVisible(outputMeter);
    addAndMakeVisible(clipLight);
    addAndMakeVisible(limitLight);
    clipLight.setBounds(776, 86, 20, 4);
    limitLight.setBounds(848, 86, 20, 4);
    inputMeter.setBounds(776, 100, 20, 147);
    outputMeter.setBounds(848, 100, 20, 147);
    scale.setBounds(801, 96, 42, 150);
    inputMeter.setRange(21, -60.0f, 0.0f);
    outputMeter.setRange(21, -60.0f, 0.0f);

    emblem = Pictures::embedded("emblem_png");

    // Needs all three pages and must stay below their creation. It gives the window its first
    // title, the one for no model.
    setModel(ModelCatalogue::noModel);

    mainWindow.addKeyListener(commands.keyListener());
}

// Runs while the member `commands` is being initialised, before the constructor body has made the
// history or the pages and before `document` is initialised. The actions therefore capture only
// `this` and look the members up when they are called. Reading a member directly in this function
// would freeze its early value.
EditorCommands::Actions RemoteControl::commandActions()
{
    EditorCommands::Actions a;
    a.open = [this] { setupPage->load(); };
    a.save = [this] { setupPage->save(); };
    a.saveAs = [this] { setupPage->saveAs(); };
    a.undo = [this] { history->undo(); };
    a.redo = [this] { history->redo(); };
    a.canUndo = [this] { return history != nullptr && history->canUndo(); };
    a.canRedo = [this] { return history != nullptr && history->canRedo(); };
    a.showTab = [this](int tab) { tabs.setCurrentTabIndex(tab); };
    a.shortcuts = [this] { showMessage("Keyboard Shortcuts", commands.shortcutText()); };
    a.about = [this]
    {
        showMessage(
            "About KORVANE Edit",
            juce::String("KORVANE Edit ") + version +
                "\nThe editor of KORVANE powered loudspeakers.\n\n"
                "Free software under the GNU General Public License, version 3.\n"
                "Text in Korvane Sans, cut from Liberation Sans, under the SIL Open Font License 1.1.");
    };
    a.recentFiles = [this]
    {
        // Stays empty while no document is set.
        juce::StringArray files;
        if (document != nullptr)
            files = document->recentFiles().getAllFilenames();
        return files;
    };
    a.openRecent = [this](const juce::File& file) { setupPage->loadPresetFile(file); };
    return a;
}

// Returns at once, with the box still open; the null callback means nothing is told when it
// closes.
void RemoteControl::showMessage(const juce::String& title, const juce::String& message)
{
    juce::AlertWindow::showAsync(juce::MessageBoxOptions()
                                     .withIconType(juce::MessageBoxIconType::InfoIcon)
                                     .withTitle(title)
                                     .withMessage(message)
                                     .withButton("Ok")
                                     .withAssociatedComponent(this),
                                 nullptr);
}

void RemoteControl::setPresetDocument(presetDocument* presets)
{
    document = presets;
    setupPage->setPresetDocument(presets);
    // Looks at `document` at the time of each edit, so a later call with null stops the marking
    // without replacing this function. Only the first edit after a save calls changed(); the
    // following ones find the flag already up.
    history->onUserEdit = [this]
    {
        if (document != nullptr && !document->hasChangedSinceSaved())
            document->changed();
    };
}

RemoteControl::~RemoteControl()
{
    // The timer goes first because its callback reaches into the meters and the config page, which
    // are about to go.
    stopTimer();
    mainWindow.removeKeyListener(commands.keyListener());
    // From here on an edit recorded during the teardown can no longer reach the document.
    history->onUserEdit = nullptr;
    // Nothing the device threads post is handled while this runs, so the
    // pages can go first (they let go of the connection) and the link last.
    setPacketQueue(nullptr);
    auto& oscCom = connection->getLink();
    oscCom.setSetupView(nullptr);
    oscCom.setConfigView(nullptr);
    oscCom.setMainView(nullptr);
    connection->removeListener(this);

    // Deletes the three pages, so the raw pointers to them dangle until the next lines null them.
    tabs.clearTabs();
    theSetupPage = setupPage = nullptr;
    theConfigPage = configPage = nullptr;
    thePeqPage = peqPage = nullptr;
    // The reverse of the order of creation: the buttons hold on to the memories, those to the
    // history, and the recording link to both the history and the link inside the connection.
    compareButtons.reset();
    memories.reset();
    recordedLink.reset();
    history.reset();

    // The reference oscCom above refers into this object and must not be used after it.
    connection.reset();
    theOscCom = nullptr;
    // Withdrawn only once the connection, which logs through it, is gone. The log object itself
    // lives on until the members are destroyed.
    if (oscLog != nullptr)
        setOscLog(nullptr);

    // True only if the constructor had to install its own look and feel. Otherwise the array is
    // empty, getFirst() is null and the window's look and feel stays. Without the reset the
    // default would point at an object deleted with this component.
    if (&juce::LookAndFeel::getDefaultLookAndFeel() == lookAndFeels.getFirst())
        juce::LookAndFeel::setDefaultLookAndFeel(nullptr);
    theMainComponent = nullptr;
}

// The offline flag counts only for a real model: index 44 gives "[not connected!]" either way,
// while a model's name follows "offline: " or "connected: ".
juce::String RemoteControl::titleFor(int modelIndex, bool offline)
{
    const juce::String base = "KORVANE Edit ";
    // Only 0 to 42 are models; a negative index is no model either.
    if (!ModelCatalogue::isModel(modelIndex))
        return base + " [not connected!]";
    return base + (offline ? " [offline: " : " [connected: ") + ModelCatalogue::modelName(modelIndex) + "]";
}

// Calls into all three pages, so it may run only while they exist. The offline state is read at
// this moment: if it changes, this component's title follows only at the next call.
void RemoteControl::setModel(int modelIndex)
{
    currentModel = modelIndex;
    seriesPicture = Pictures::seriesPicture(modelIndex);
    // The config page sets subwooferFlag, which the two tabs then read.
    configPage->applyModel(modelIndex);
    peqPage->getPeqTab().applyModel(modelIndex);
    peqPage->getXoverTab().applyModel(modelIndex);
    mainWindow.setName(titleFor(modelIndex, setupPage->isOffline()));
    repaint();
}

void RemoteControl::showLevels(float input, float outputA, float outputB)
{
    // "/meter" arrives continually: the meters repaint only when their picture changes.
    inputMeter.setLevel((float) meterLevelDb(input));
    outputMeter.setLevel((float) outputMeterLevelDb(outputA, outputB));
    // The stamp is renewed with every message, but a running timer is left alone: restarting it
    // each time would keep pushing it back. The interval is 1501 ms because levels count as stale
    // only when older than 1500.
    levelsAt = juce::Time::getMillisecondCounter();
    if (!isTimerRunning())
        startTimer(staleLevelsMs + 1);
}

void RemoteControl::showPeakLimit(int inputClip, int limitA, int limitB)
{
    showPeakLimit(inputClip > 0, limitA > 0 || limitB > 0);
}

void RemoteControl::showPeakLimit(bool clip, bool limit)
{
    // The lights repaint only when they change: "/peaklimit" arrives continually.
    clipLight.setState(clip);
    limitLight.setState(limit);
}

// Levels dropped here do not renew the stamp. After a switch to another tab the channel meters
// therefore go dark once the last stamp is over 1500 ms old, even if the speaker keeps sending.
void RemoteControl::showQ24Levels(int bank, const float* eight)
{
    if (tabs.getCurrentTabIndex() != configTabIndex)
        return;
    configPage->updateChannelMeters(bank, eight);
    channelLevelsAt = juce::Time::getMillisecondCounter();
    if (!isTimerRunning())
        startTimer(staleLevelsMs + 1);
}

// An example: at 5000, with levelsAt 4000 and channelLevelsAt 3400, the channel levels are 1600 ms
// old and are cleared. The input and output levels are 1000 ms old, so the timer is set to 1501 -
// 1000 = 501 ms and finds them stale at 5501 unless newer ones came.
void RemoteControl::timerCallback()
{
    const auto now = juce::Time::getMillisecondCounter();
    // The unsigned difference stays right when the millisecond counter wraps round. A stamp of 0
    // means nothing is shown, so it never counts as stale.
    const auto stale = [now](juce::uint32 at) { return at != 0 && now - at > (juce::uint32) staleLevelsMs; };
    if (stale(levelsAt))
    {
        levelsAt = 0;
        // Amplitude 0 takes the same conversion as live levels, so a dark meter and a silent one
        // look alike.
        inputMeter.setLevel((float) meterLevelDb(0.0f));
        outputMeter.setLevel((float) meterLevelDb(0.0f));
    }
    if (stale(channelLevelsAt))
    {
        channelLevelsAt = 0;
        clearChannelLevels();
    }
    // Due again when the older of the levels still shown goes stale, not
    // polled: levels come many times a second, and this wakes once per
    // staleLevelsMs while they do.
    int untilStale = 0;
    for (const auto at : {levelsAt, channelLevelsAt})
        if (at != 0)
        {
            // At least 1, since a stamp still standing is at most 1500 ms old; that leaves 0 free
            // to mean "none found yet" in untilStale.
            const int left = staleLevelsMs + 1 - (int) (now - at);
            untilStale = untilStale == 0 ? left : std::min(untilStale, left);
        }
    // With nothing shown the timer stops altogether; the next levels find it not running and start
    // it again.
    if (levelsAt == 0 && channelLevelsAt == 0)
        stopTimer();
    else
        startTimer(std::max(untilStale, 10));
}

// Leaves channelLevelsAt as it is. After a call from elsewhere the timer still clears the meters
// once more when the stamp runs out.
void RemoteControl::clearChannelLevels()
{
    theConfigPage->clearChannelMeters();
}

void RemoteControl::connectionNotice(const juce::String& text)
{
    // Also where someone who started the editor from a terminal looks.
    std::fprintf(stderr, "korvane-edit: %s\n", text.toRawUTF8());
}

namespace
{
bool isPresetFile(const juce::String& path)
{
    // The absolute path is checked first because juce::File expects one, and a dragged string may
    // be something else. The extension is compared without regard to case, so "A.VPR" passes too.
    // Whether the file exists is not asked here.
    return juce::File::isAbsolutePath(path) && juce::File(path).hasFileExtension(".vpr");
}
} // namespace

bool RemoteControl::isInterestedInFileDrag(const juce::StringArray& files)
{
    // One preset among other files is enough to take the drop; filesDropped then skips the rest.
    // Of "a.txt", "b.vpr" and "c.vpr" it loads "b.vpr".
    for (const auto& path : files)
        if (isPresetFile(path))
            return true;
    return false;
}

void RemoteControl::filesDropped(const juce::StringArray& files, int, int)
{
    // One preset at a time: a second would only replace the first.
    for (const auto& path : files)
        if (isPresetFile(path))
        {
            setupPage->loadPresetFile(juce::File(path));
            return;
        }
}

void RemoteControl::paint(juce::Graphics& g)
{
    // The component is opaque, so this fill has to cover all of it. What follows is layered on
    // top, and the order matters: grey panel, dark inner field, grey meter box, then the dark
    // wells.
    g.fillAll(background);

    g.setColour(panelGrey);
    g.fillRoundedRectangle(735.0f, 4.0f, 174.0f, 508.0f, 10.0f);

    g.setColour(background);
    g.fillRect(740, 37, 164, 470);
    g.setColour(panelGrey.withAlpha((juce::uint8) 0x80));
    g.drawRect(740, 37, 164, 470, 1);

    // Meters repaint many times a second: skip what lies outside their area.
    if (!g.isClipEmpty() && g.clipRegionIntersects(panelOutline.getBounds().getSmallestIntegerContainer()))
    {
        g.setColour(panelGrey);
        g.fillPath(panelOutline);
    }

    g.setColour(panelGrey);
    g.fillRoundedRectangle(760.0f, 60.0f, 124.0f, 210.0f, 5.0f);

    g.setColour(background);
    // The wells behind the lights and meters reach 4 pixels past them at the left, right and top:
    // the clip light at 776, 86 lies in the well at 772, 82. Moving a meter in the constructor
    // means moving its well here.
    g.fillRoundedRectangle(772.0f, 82.0f, 28.0f, 12.0f, 3.0f);
    g.fillRoundedRectangle(844.0f, 82.0f, 28.0f, 12.0f, 3.0f);
    g.fillRoundedRectangle(772.0f, 96.0f, 28.0f, 152.0f, 3.0f);
    g.fillRoundedRectangle(844.0f, 96.0f, 28.0f, 152.0f, 3.0f);

    if (emblem.isValid() && g.clipRegionIntersects(emblem.getBounds().withPosition(771, 330)))
        Pictures::drawAt(g, emblem, 771, 330);

    if (seriesPicture.isValid() && g.clipRegionIntersects(seriesPicture.getBounds().withPosition(746, 450)))
        Pictures::drawAt(g, seriesPicture, 746, 450);
}

// Positions are absolute because the size is fixed; the meters, the lights and the scale are
// placed in the constructor instead.
void RemoteControl::resized()
{
    tabs.setBounds(8, 8, 720, 500);
    versionLabel.setBounds(860, 40, 46, 16);
    clipLabel.setBounds(766, 62, 40, 20);
    limitLabel.setBounds(838, 62, 40, 20);
    inLabel.setBounds(766, 248, 40, 20);
    outLabel.setBounds(838, 248, 40, 20);
    if (compareButtons != nullptr)
        compareButtons->setBounds(760, 284, 124, 24);
    menuButton.setBounds(842, 9, 60, 22);

    // Emptied first, or each further call would add another outline to the path. The shape runs 4
    // pixels outside the tabs: they cover 8 to 728 across and 8 to 508 down, the outline 4 to 732
    // and 4 to 512.
    panelOutline.clear();
    panelOutline.startNewSubPath(12.0f, 4.0f);
    panelOutline.lineTo(724.0f, 4.0f);
    panelOutline.cubicTo(728.0f, 4.0f, 732.0f, 9.0f, 732.0f, 15.0f);
    panelOutline.lineTo(732.0f, 501.0f);
    panelOutline.cubicTo(732.0f, 507.0f, 728.0f, 512.0f, 724.0f, 512.0f);
    panelOutline.lineTo(12.0f, 512.0f);
    panelOutline.cubicTo(8.0f, 512.0f, 4.0f, 507.0f, 4.0f, 501.0f);
    panelOutline.lineTo(4.0f, 15.0f);
    panelOutline.cubicTo(4.0f, 9.0f, 8.0f, 4.0f, 12.0f, 4.0f);
    panelOutline.closeSubPath();
}
