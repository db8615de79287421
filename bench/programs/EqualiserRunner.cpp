// The editor online with the in-process simulated speaker, showing the
// "  Equaliser  " page, for the equaliser benchmarks:
//   --bench-idle SECONDS   untouched; BenchProbe prints "idle-cpu PERCENT"
//   --bench-drag           once the speaker's values are in, prints
//                          "drag-ready X Y" (band 3's handle on the screen) and
//                          waits for a drag of it through the X server (the
//                          benchmark moves the pointer); from the button going
//                          down to it going up it takes the process's CPU, then
//                          prints "drag-result CPU_PERCENT EVENTS BAND_MESSAGES LAST_MATCHES"
//   --latency MS           the speaker answers this much later (default 0)
#include "BenchProbe.h"

#include "app/KorvaneEditApplication.h"
#include "app/RemoteControl.h"
#include "display/EQGraph.h"
#include "model/Croot.h"
#include "pages/CPeqPage.h"
#include "sim/SimHidBackend.h"

#include <ctime>

namespace
{
class ConnectingDialogs : public LinkDialogs
{
public:
    explicit ConnectingDialogs(std::function<void()> connected) : afterConnect(std::move(connected)) {}

    void askConnect(const juce::String&, std::function<void(bool)> answer) override
    {
        juce::MessageManager::callAsync(
            [answer = std::move(answer), after = afterConnect]
            {
                answer(true);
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

constexpr int band = 2;

/** Waits for the speaker's values, says where band 3's handle is, and
    measures the drag the benchmark then makes of it with the real pointer. */
class Dragger : private juce::Timer, private juce::MouseListener
{
public:
    explicit Dragger(SimHidBackend& speaker) : sim(speaker) {}
    ~Dragger() override
    {
        if (graph != nullptr)
            graph->removeMouseListener(this);
    }

    void start() { startTimer(200); }

private:
    void timerCallback() override
    {
        if (graph == nullptr)
        {
            // Every node's value is in once the slot names have been asked for, then a moment more.
            const auto names =
                sim.withSpeaker([](SimSpeaker& s) { return s.receivedWith("/preset/name").size(); });
            if (names < 20 || ++waits < 10)
                return;
            // The graph takes the pointer for its handles.
            graph = &thePeqPage->getGraph();
            graph->addMouseListener(this, false);
            sim.withSpeaker([](SimSpeaker& s) { s.clearReceived(); });
            const auto at = graph->localPointToGlobal(graph->getHandle(band)->getBounds().getCentre());
            std::printf("drag-ready %d %d\n", at.x, at.y);
            std::fflush(stdout);
            waits = 0;
            return;
        }
        // A second after the button went up, for the last answers.
        if (released && ++waits > 5)
            report();
        // Nobody dragged: say so rather than wait for ever.
        if (!pressed && ++waits > 150)
            report();
    }

    void mouseDown(const juce::MouseEvent&) override
    {
        if (pressed)
            return;
        pressed = true;
        wallStart = juce::Time::getMillisecondCounterHiRes();
        cpuStart = std::clock();
    }

    void mouseDrag(const juce::MouseEvent&) override { ++events; }

    void mouseUp(const juce::MouseEvent&) override
    {
        if (!pressed || released)
            return;
        const double cpuMs = 1000.0 * (double) (std::clock() - cpuStart) / CLOCKS_PER_SEC;
        cpuPercent = 100.0 * cpuMs / (juce::Time::getMillisecondCounterHiRes() - wallStart);
        released = true;
        waits = 0;
        // What the band holds after the last event: the speaker must end with it.
        Cpeq& node = *theRoot->peq.bands[(size_t) band];
        last = SimMessage(node.address, {std::string(Cpeq::typeNames[node.type.getValue()]),
                                         node.freq.getFloat(), node.gain.getFloat(), node.qual.getFloat()});
    }

    void report()
    {
        stopTimer();
        const auto got = sim.withSpeaker([](SimSpeaker& s) { return s.receivedWith("/peq/03"); });
        std::printf("drag-result %.3f %d %d %d\n", released ? cpuPercent : -1.0, events, (int) got.size(),
                    !got.empty() && got.back() == last ? 1 : 0);
        std::fflush(stdout);
        juce::JUCEApplicationBase::quit();
    }

    SimHidBackend& sim;
    EQGraph* graph = nullptr;
    bool pressed = false, released = false;
    int waits = 0, events = 0;
    double wallStart = 0.0, cpuPercent = 0.0;
    std::clock_t cpuStart = 0;
    SimMessage last;
};

class EqualiserRunnerApplication : public juce::JUCEApplication
{
public:
    const juce::String getApplicationName() override { return "KORVANE Edit equaliser runner"; }
    const juce::String getApplicationVersion() override { return "1.4"; }
    bool moreThanOneInstanceAllowed() override { return true; }

    void initialise(const juce::String&) override
    {
        const juce::StringArray args = getCommandLineParameterArray();
        probe = std::make_unique<BenchProbe>(args);

        SimSpeaker::Settings speaker;
        const int latency = args.indexOf("--latency");
        if (latency >= 0)
            speaker.latencyMs = args[latency + 1].getIntValue();
        auto backend = std::make_unique<SimHidBackend>(speaker);
        SimHidBackend& sim = *backend;
        if (args.contains("--bench-drag"))
            dragger = std::make_unique<Dragger>(sim);

        if (!KorvaneEditApplication::openDisplay())
        {
            setApplicationReturnValue(1);
            quit();
            return;
        }
        KorvaneEditApplication::buildTree();
        LinkSetup link;
        link.backend = std::move(backend);
        link.dialogs = std::make_unique<ConnectingDialogs>(
            [this]
            {
                theMainComponent->getTabs().setCurrentTabIndex(2);
                if (dragger != nullptr)
                    dragger->start();
            });
        window = std::make_unique<KorvaneEditApplication::MainWindow>("KORVANE Edit ", std::move(link));
        probe->attachTo(*window->getContentComponent());
    }

    void shutdown() override
    {
        dragger.reset();
        window.reset();
        probe.reset();
    }

private:
    std::unique_ptr<BenchProbe> probe;
    std::unique_ptr<Dragger> dragger;
    std::unique_ptr<KorvaneEditApplication::MainWindow> window;
};
} // namespace

START_JUCE_APPLICATION(EqualiserRunnerApplication)
