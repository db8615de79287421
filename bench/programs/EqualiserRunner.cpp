// The editor online with the in-process simulated speaker, showing the
// "  Equaliser  " page, for the equaliser benchmarks:
//   --bench-idle SECONDS   untouched; BenchProbe prints "idle-cpu PERCENT"
//   --bench-drag SECONDS   band 3's handle dragged to and fro at 100 mouse
//                          events per second, handed to the window's peer as
//                          the window system hands them over; then prints
//                          "drag-result CPU_PERCENT EVENTS BAND_MESSAGES LAST_MATCHES"
//   --latency MS           the speaker answers this much later (default 0)
#include "BenchProbe.h"

#include "app/KorvaneEditApplication.h"
#include "app/RemoteControl.h"
#include "display/EQGraph.h"
#include "model/Croot.h"
#include "pages/CPeqPage.h"
#include "sim/SimHidBackend.h"

#include <cmath>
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
constexpr int eventIntervalMs = 10;

/** Drags band 3's handle: 3 pixels sideways and 2 up or down per event, in
    triangles 300 and 40 pixels wide, so that every event moves the frequency
    and most move the gain. */
class Dragger : private juce::Timer
{
public:
    Dragger(SimHidBackend& speaker, int seconds) : sim(speaker), events(seconds * 1000 / eventIntervalMs) {}

    /** Waits for the speaker's values, then drags. */
    void start() { startTimer(200); }

private:
    void timerCallback() override
    {
        if (!dragging)
        {
            // Every node's value is in once the slot names have been asked for, then a moment more.
            const auto names =
                sim.withSpeaker([](SimSpeaker& s) { return s.receivedWith("/preset/name").size(); });
            if (names < 20 || ++waits < 10)
                return;
            begin();
            return;
        }
        if (sent < events)
        {
            ++sent;
            x += dx;
            if (std::abs(x) >= 150)
                dx = -dx;
            y += dy;
            if (std::abs(y) >= 20)
                dy = -dy;
            mouse(juce::ModifierKeys::leftButtonModifier);
            if (sent == events)
                finish();
        }
        else if (++waits > 100) // a second for the last answers
            report();
    }

    void begin()
    {
        auto& handle = *thePeqPage->getGraph().getHandle(band);
        auto* peer = theMainComponent->getPeer();
        origin = peer->getComponent().getLocalPoint(&handle, handle.getLocalBounds().getCentre().toFloat());
        sim.withSpeaker([](SimSpeaker& s) { s.clearReceived(); });
        mouse({});
        mouse(juce::ModifierKeys::leftButtonModifier);
        dragging = true;
        startTimer(eventIntervalMs);
        wallStart = juce::Time::getMillisecondCounterHiRes();
        cpuStart = std::clock();
    }

    void finish()
    {
        const double cpuMs = 1000.0 * (double) (std::clock() - cpuStart) / CLOCKS_PER_SEC;
        cpuPercent = 100.0 * cpuMs / (juce::Time::getMillisecondCounterHiRes() - wallStart);
        mouse({});
        // What the band holds after the last event: the speaker must end with it.
        Cpeq& node = *theRoot->peq.bands[(size_t) band];
        last = SimMessage(node.address, {std::string(Cpeq::typeNames[node.type.getValue()]),
                                         node.freq.getFloat(), node.gain.getFloat(), node.qual.getFloat()});
        waits = 0;
    }

    void report()
    {
        stopTimer();
        const auto got = sim.withSpeaker([](SimSpeaker& s) { return s.receivedWith("/peq/03"); });
        std::printf("drag-result %.3f %d %d %d\n", cpuPercent, sent, (int) got.size(),
                    !got.empty() && got.back() == last ? 1 : 0);
        std::fflush(stdout);
        juce::JUCEApplicationBase::quit();
    }

    void mouse(juce::ModifierKeys buttons)
    {
        time += eventIntervalMs;
        theMainComponent->getPeer()->handleMouseEvent(juce::MouseInputSource::InputSourceType::mouse,
                                                      origin + juce::Point<float>((float) x, (float) y),
                                                      buttons, juce::MouseInputSource::defaultPressure,
                                                      juce::MouseInputSource::defaultOrientation, time);
    }

    SimHidBackend& sim;
    const int events;
    bool dragging = false;
    int waits = 0, sent = 0;
    int x = 0, y = 0, dx = 3, dy = -2;
    juce::Point<float> origin;
    juce::int64 time = juce::Time::currentTimeMillis();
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
        const int drag = args.indexOf("--bench-drag");
        if (drag >= 0)
            dragger = std::make_unique<Dragger>(sim, juce::jmax(1, args[drag + 1].getIntValue()));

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
