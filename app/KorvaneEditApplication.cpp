#include "app/KorvaneEditApplication.h"

#include "app/DefaultLookAndFeel.h"
#include "app/WindowIcon.h"
#include "app/WindowPlacement.h"
#include "device/HidBackendFactory.h"
#include "device/SpeakerChoice.h"
#include "display/Palette.h"
#include "model/Croot.h"
#include "model/ModelCatalogue.h"
#include "pages/CSetupPage.h"
#include "presets/AppSettings.h"
#include "resources/Pictures.h"
#include "sim/SimHidBackend.h"

#include <iostream>

namespace
{
const juce::Colour windowColour{palette::buttonOn};
}

KorvaneEditApplication::MainWindow::MainWindow(const juce::String& title, LinkSetup link)
    : DocumentWindow(title, windowColour, minimiseButton | closeButton, false)
{
    // The editor's look and feel before the window is on the desktop: set on
    // a window already there, it makes the window again.
    lookAndFeel = std::make_unique<DefaultLookAndFeel>();
    DefaultLookAndFeel::makeDefault(*lookAndFeel);
    setResizable(false, false);
    setTitleBarTextCentred(false);
    // The title bar draws its icon small; the window system picks its size.
    const auto smallIcon = Pictures::embedded("appicon48_png");
    setIcon(smallIcon);

    // The window goes up at its content's size first, so that the window
    // system shows it while the content is built.
    setContentComponentSize(RemoteControl::width, RemoteControl::height);
    centreWithSize(getWidth(), getHeight());
    // Where it was last time, unless no screen shows that place any more.
    const auto& displays = juce::Desktop::getInstance().getDisplays();
    juce::Array<juce::Rectangle<int>> screens;
    for (const auto& display : displays.displays)
        screens.add(display.userArea);
    if (const auto place = WindowPlacement::restore(
            getAppSettings().properties->getValue(WindowPlacement::settingsKey), getBounds(), screens))
        setTopLeftPosition(*place);
    placeRestored = true;
    addToDesktop();
    WindowIcon::set(*this, {smallIcon, Pictures::embedded("appicon128_png")});
    setVisible(true);

    setContentOwned(new RemoteControl(*this, *theRoot, std::move(link)), true);
    onClose = [] { juce::JUCEApplicationBase::quit(); };

    // Reads the built-in initial preset into the tree: the pages show it from now on.
    auto& content = *static_cast<RemoteControl*>(getContentComponent());
    document = std::make_unique<presetDocument>(content.getSetupPage());
    thePresetDocument = document.get();
    content.setPresetDocument(document.get());
}

void KorvaneEditApplication::MainWindow::moved()
{
    DocumentWindow::moved();
    if (placeRestored && isVisible() && !isMinimised())
        getAppSettings().properties->setValue(WindowPlacement::settingsKey,
                                              WindowPlacement::text(getPosition()));
}

void KorvaneEditApplication::MainWindow::openPreset(const juce::File& file)
{
    if (auto* content = dynamic_cast<RemoteControl*>(getContentComponent()))
        content->getSetupPage().loadPresetFile(file);
}

KorvaneEditApplication::MainWindow::~MainWindow()
{
    if (auto* content = dynamic_cast<RemoteControl*>(getContentComponent()))
        content->setPresetDocument(nullptr);
    thePresetDocument = nullptr;
    document.reset();
    // The content goes while the look and feel it is drawn with is there; off
    // the desktop first, since a new look and feel would make the window again.
    clearContentComponent();
    removeFromDesktop();
    if (&juce::LookAndFeel::getDefaultLookAndFeel() == lookAndFeel.get())
        juce::LookAndFeel::setDefaultLookAndFeel(nullptr);
}

void KorvaneEditApplication::MainWindow::closeButtonPressed()
{
    auto* content = dynamic_cast<RemoteControl*>(getContentComponent());
    if (content == nullptr)
    {
        if (onClose)
            onClose();
        return;
    }
    juce::Component::SafePointer<MainWindow> self(this);
    content->getSetupPage().askBeforeClosing(
        [self]
        {
            if (self != nullptr && self->onClose)
                self->onClose();
        });
}

namespace
{
// The tree lives for the whole run and goes when JUCE shuts down, after the
// window that shows it.
struct TreeOwner : juce::DeletedAtShutdown
{
    TreeOwner()
    {
        tree.buildAddresses();
        theRoot = &tree;
    }
    ~TreeOwner() override
    {
        if (theRoot == &tree)
            theRoot = nullptr;
    }
    Croot tree;
};
} // namespace

bool KorvaneEditApplication::openDisplay()
{
    return juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr;
}

void KorvaneEditApplication::buildTree()
{
    if (theRoot != nullptr)
        return;
    new TreeOwner();
}

LinkSetup KorvaneEditApplication::linkFor(const LaunchOptions& options)
{
    LinkSetup link;
    switch (options.link)
    {
    case LaunchOptions::Link::simulate:
    {
        SimSpeaker::Settings speaker;
        speaker.model = options.simulatedModel;
        speaker.name = ModelCatalogue::modelName(options.simulatedModel).toStdString();
        if (options.loudSimulation)
            speaker.inputBoostDb = SimSpeaker::loudInputDb;
        link.backend = std::make_unique<SimHidBackend>(speaker);
        break;
    }
    case LaunchOptions::Link::device:
        link.backend = createHidBackend(options.deviceSpecs);
        break;
    case LaunchOptions::Link::hidapi:
        link.backend = createHidBackend("hidapi");
        break;
    }
    // The simulated speaker is the only one; real ones and sockets may be several.
    if (options.link != LaunchOptions::Link::simulate && link.backend != nullptr)
        link.backend = std::make_unique<SpeakerChoice>(std::move(link.backend), options.serial.toStdString());
    if (options.oscLogPath.isNotEmpty())
        link.oscLogFile = juce::File::getCurrentWorkingDirectory().getChildFile(options.oscLogPath);
    return link;
}

void KorvaneEditApplication::initialise(const juce::String&)
{
    const CommandLineResult parsed = parseCommandLine(getCommandLineParameterArray());
    if (parsed.ok && parsed.options.showVersion)
    {
        std::cout << "korvane-edit " << AppVersion::text << std::endl;
        quit();
        return;
    }
    if (!parsed.ok || parsed.options.showHelp)
    {
        auto& out = parsed.ok ? std::cout : std::cerr;
        if (!parsed.ok)
            out << "korvane-edit: " << parsed.error << "\n\n";
        out << usageText() << std::flush;
        setApplicationReturnValue(parsed.ok ? 0 : 2);
        quit();
        return;
    }

    if constexpr (InstanceHandOver::ownHandOver)
    {
        const auto folder = InstanceHandOver::defaultFolder();
        auto claim = InstanceHandOver::claim(folder, [this](const juce::String& text)
                                             { anotherInstanceStarted(text); });
        if (claim.state == InstanceHandOver::Claim::State::anotherRuns)
        {
            // The running editor keeps its own link: handing it only the file of
            // a start meant for another speaker would load it into the wrong one.
            const auto refused = optionsARunningEditorCannotTake(parsed.options);
            if (!refused.isEmpty())
            {
                std::cerr
                    << "korvane-edit: an editor is already running and keeps its own speaker link and log; "
                    << refused.joinIntoString(", ") << (refused.size() == 1 ? " needs" : " need")
                    << " a new editor: close the running one first. Nothing was handed over.\n";
                setApplicationReturnValue(1);
                quit();
                return;
            }
            // One editor at a time: the running one takes the file.
            if (!InstanceHandOver::handTo(folder, handOverText(parsed.options)))
            {
                std::cerr << "korvane-edit: another editor is running but does not answer\n";
                setApplicationReturnValue(1);
            }
            quit();
            return;
        }
        if (claim.state == InstanceHandOver::Claim::State::unavailable)
            std::cerr << "korvane-edit: " << claim.problem << "; a second start will open a second editor\n";
        handOver = std::move(claim.instance);
    }

    // Without a display there is nowhere to put the window (a hand-over
    // above needs none).
    if (!openDisplay())
    {
        std::cerr << "korvane-edit: no display could be opened; the editor needs a graphical session\n";
        handOver.reset();
        setApplicationReturnValue(1);
        quit();
        return;
    }

    buildTree();
    mainWindow.reset();
    mainWindow = std::make_unique<MainWindow>("KORVANE Edit ", linkFor(parsed.options));
    // Offline still: the file's model becomes the editor's.
    const auto preset = parsed.options.presetFile();
    if (preset != juce::File())
        mainWindow->openPreset(preset);
}

void KorvaneEditApplication::anotherInstanceStarted(const juce::String& text)
{
    if (mainWindow == nullptr)
        return;
    mainWindow->toFront(true);
    const auto preset =
        InstanceHandOver::ownHandOver ? presetFileFromHandOver(text) : presetFileFromStartCommand(text);
    if (preset != juce::File())
        mainWindow->openPreset(preset);
}

void KorvaneEditApplication::shutdown()
{
    // No hand-over may arrive for a window that is going.
    handOver.reset();
    mainWindow.reset();
}

void KorvaneEditApplication::systemRequestedQuit()
{
    // As the close button: unsaved edits are asked about first.
    if (mainWindow != nullptr)
        mainWindow->closeButtonPressed();
    else
        quit();
}
