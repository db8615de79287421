// The editor as the start-up and idle benchmarks run it: the application's
// own start-up (tree, window, preset document) and link options, with a
// probe over the window and, for --simulate runs, the connect question
// answered "Connect" at once so that the meters stream. With --bench-config
// the Configuration tab then shows with the network input chosen, so that the
// speaker also streams its channel levels.
#include "BenchProbe.h"

#include "app/KorvaneEditApplication.h"
#include "app/RemoteControl.h"
#include "pages/CConfigPage.h"

namespace
{
class ConnectingDialogs : public LinkDialogs
{
public:
    /** `connected` runs once the connection is accepted. */
    explicit ConnectingDialogs(std::function<void()> connected = {}) : afterConnect(std::move(connected)) {}

    void askConnect(const juce::String&, std::function<void(bool)> answer) override
    {
        juce::MessageManager::callAsync(
            [answer = std::move(answer), after = afterConnect]
            {
                answer(true);
                if (after)
                    after();
            });
    }
    void showIncompatibleFirmware() override {}
    void showConnectionError() override {}
    void showSpeakerAlert(const juce::String&, std::function<void()> closed) override
    {
        juce::MessageManager::callAsync([closed = std::move(closed)] { closed(); });
    }

private:
    std::function<void()> afterConnect;
};

// As a user would: the tab, then "Lanecast" in the source box.
void showChannelLevels()
{
    theMainComponent->getTabs().setCurrentTabIndex(1);
    theConfigPage->getSourceBox().setSelectedItemIndex(1, juce::sendNotificationSync);
}

class EditorRunnerApplication : public juce::JUCEApplication
{
public:
    const juce::String getApplicationName() override { return "KORVANE Edit runner"; }
    const juce::String getApplicationVersion() override { return "1.4"; }
    bool moreThanOneInstanceAllowed() override { return true; }

    void initialise(const juce::String&) override
    {
        juce::StringArray args = getCommandLineParameterArray();
        probe = std::make_unique<BenchProbe>(args);

        // The editor's own options, without the benchmark's.
        for (const char* withValue : {"--bench-idle", "--bench-at"})
        {
            const int at = args.indexOf(withValue);
            if (at >= 0)
                args.removeRange(at, 2);
        }
        args.removeString("--bench-startup");
        const bool channelLevels = args.contains("--bench-config");
        args.removeString("--bench-config");
        const CommandLineResult parsed = parseCommandLine(args);
        if (!parsed.ok)
        {
            std::fprintf(stderr, "%s\n", parsed.error.toRawUTF8());
            setApplicationReturnValue(2);
            quit();
            return;
        }

        if (!KorvaneEditApplication::openDisplay())
        {
            setApplicationReturnValue(1);
            quit();
            return;
        }
        KorvaneEditApplication::buildTree();
        LinkSetup link = KorvaneEditApplication::linkFor(parsed.options);
        if (parsed.options.link == LaunchOptions::Link::simulate)
            link.dialogs = std::make_unique<ConnectingDialogs>(channelLevels ? showChannelLevels
                                                                             : std::function<void()>());
        window = std::make_unique<KorvaneEditApplication::MainWindow>("KORVANE Edit ", std::move(link));
        probe->attachTo(*window->getContentComponent());
    }

    void shutdown() override
    {
        window.reset();
        probe.reset();
    }

private:
    std::unique_ptr<BenchProbe> probe;
    std::unique_ptr<KorvaneEditApplication::MainWindow> window;
};
} // namespace

START_JUCE_APPLICATION(EditorRunnerApplication)
