#include "app/KorvaneEditApplication.h"

#include "device/HidBackendFactory.h"
#include "display/Palette.h"
#include "model/Croot.h"
#include "model/ModelCatalogue.h"
#include "pages/CSetupPage.h"
#include "sim/SimHidBackend.h"

#include <iostream>

namespace
{
const juce::Colour windowColour{palette::buttonOn};
}

KorvaneEditApplication::MainWindow::MainWindow(const juce::String& title, LinkSetup link)
    : DocumentWindow(title, windowColour, minimiseButton | closeButton, true)
{
    setContentOwned(new RemoteControl(*this, *theRoot, std::move(link)), true);
    setResizable(false, false);
    setTitleBarTextCentred(false);
    centreWithSize(getWidth(), getHeight());
    setVisible(true);

    // Reads the built-in initial preset into the tree: the pages show it from now on.
    document = std::make_unique<presetDocument>(*theSetupPage);
    thePresetDocument = document.get();
}

KorvaneEditApplication::MainWindow::~MainWindow()
{
    thePresetDocument = nullptr;
    document.reset();
}

void KorvaneEditApplication::MainWindow::closeButtonPressed()
{
    juce::JUCEApplication::getInstance()->systemRequestedQuit();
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
        link.backend = std::make_unique<SimHidBackend>(speaker);
        break;
    }
    case LaunchOptions::Link::device:
        link.backend = createHidBackend(options.deviceSpec);
        break;
    case LaunchOptions::Link::hidapi:
        link.backend = createHidBackend("hidapi");
        break;
    }
    if (options.oscLogPath.isNotEmpty())
        link.oscLogFile = juce::File::getCurrentWorkingDirectory().getChildFile(options.oscLogPath);
    return link;
}

bool KorvaneEditApplication::moreThanOneInstanceAllowed()
{
    const CommandLineResult parsed = parseCommandLine(getCommandLineParameterArray());
    return !parsed.ok || parsed.options.showHelp;
}

void KorvaneEditApplication::initialise(const juce::String&)
{
    const CommandLineResult parsed = parseCommandLine(getCommandLineParameterArray());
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

    buildTree();
    mainWindow.reset();
    mainWindow = std::make_unique<MainWindow>("KORVANE Edit ", linkFor(parsed.options));
}

void KorvaneEditApplication::shutdown()
{
    mainWindow.reset();
}

void KorvaneEditApplication::systemRequestedQuit()
{
    quit();
}
