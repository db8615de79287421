// Cost of the Equaliser page against a minimal JUCE window built the same
// way, each figure the median of 5 rounds in which both programs run at once
// and sample the same interval (the spread is printed beside it):
//   idle_cpu_ratio_equaliser  CPU over 8 s, editor online with the Equaliser
//                             page showing and the simulated speaker streaming
//                             its meters, untouched / minimal idle
//   drag_cpu_ratio            CPU while band 3's handle is dragged with the real
//                             pointer through the X server (xdotool, about 100
//                             moves a second for 5 s, the speaker answering
//                             after 20 ms) / minimal idle over the same seconds
// The drag must also leave the speaker with fewer band messages than events
// and no more than one per answer's time, the last of them carrying the
// band's last values.
#include "Figures.h"
#include "ProgramRuns.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

namespace
{
constexpr int dragSeconds = 5;
// The simulated speaker's time to answer during a drag.
constexpr int answerMs = 20;
constexpr int movesPerSecond = 100;

/** The pointer's path: 3 pixels sideways and 2 up or down per move, in
    triangles 300 and 40 pixels wide, so that every move changes the
    frequency and most change the gain. */
juce::StringArray dragCommand(int x, int y)
{
    juce::StringArray command{"xdotool", "mousemove", juce::String(x), juce::String(y), "mousedown", "1"};
    int dx = 3, dy = -2, px = 0, py = 0;
    for (int i = 0; i < dragSeconds * movesPerSecond; ++i)
    {
        px += dx;
        if (std::abs(px) >= 150)
            dx = -dx;
        py += dy;
        if (std::abs(py) >= 20)
            dy = -dy;
        command.addArray({"mousemove", juce::String(x + px), juce::String(y + py), "sleep", "0.01"});
    }
    command.addArray({"mouseup", "1"});
    return command;
}

struct DragRound
{
    double dragCpu = -1.0, minimalCpu = -1.0;
    int events = 0, messages = 0;
    double dragMs = 0.0;
    bool lastMatches = false;
};

/** One drag: the runner says where the handle is, and the pointer drags it
    over the seconds the minimal window beside it samples too. */
DragRound dragRound()
{
    DragRound round;
    // The minimal window first: a window manager that shows one window at a
    // time shows the last one, and the pointer must find the editor. Both
    // sample the same seconds, from a moment by which the runner is ready.
    const juce::int64 start = juce::Time::currentTimeMillis() + 12000;
    std::thread minimal(
        [&]
        {
            round.minimalCpu = runFor(
                "bench-minimal-window",
                {"--bench-idle", juce::String(dragSeconds), "--bench-at", juce::String(start)}, "idle-cpu");
        });
    juce::Thread::sleep(1500);

    juce::ChildProcess runner;
    const auto runnerPath = benchProgramsFolder().getChildFile("bench-equaliser-runner").getFullPathName();
    if (!runner.start(juce::StringArray{runnerPath, "--bench-drag", "--latency", juce::String(answerMs)},
                      juce::ChildProcess::wantStdOut))
    {
        minimal.join();
        return round;
    }

    juce::String output;
    const auto readUntil = [&](const juce::String& key, int timeoutMs)
    {
        const double end = juce::Time::getMillisecondCounterHiRes() + timeoutMs;
        // One byte at a time: a larger read waits for the buffer to fill.
        char buffer[1];
        while (juce::Time::getMillisecondCounterHiRes() < end)
        {
            if (output.contains(key) && output.fromFirstOccurrenceOf(key, false, false).contains("\n"))
                return output.fromFirstOccurrenceOf(key, false, false)
                    .upToFirstOccurrenceOf("\n", false, false);
            const int n = runner.readProcessOutput(buffer, (int) sizeof(buffer));
            if (n > 0)
                output += juce::String::fromUTF8(buffer, n);
            else if (!runner.isRunning())
                break;
        }
        return juce::String();
    };

    const auto at = juce::StringArray::fromTokens(readUntil("drag-ready", 60000).trim(), false);
    const juce::int64 wait = start - juce::Time::currentTimeMillis();
    if (at.size() != 2 || wait < 0)
    {
        std::fprintf(stderr, "the runner was not ready in time:\n%s\n", output.toRawUTF8());
        runner.kill();
        minimal.join();
        return round;
    }
    juce::Thread::sleep((int) wait);
    juce::ChildProcess pointer;
    const double dragStart = juce::Time::getMillisecondCounterHiRes();
    if (pointer.start(dragCommand(at[0].getIntValue(), at[1].getIntValue()), 0))
        pointer.waitForProcessToFinish(60000);
    round.dragMs = juce::Time::getMillisecondCounterHiRes() - dragStart;

    // "CPU EVENTS BAND_MESSAGES LAST_MATCHES"
    const auto result = juce::StringArray::fromTokens(readUntil("drag-result", 30000).trim(), false);
    minimal.join();
    runner.waitForProcessToFinish(5000);
    runner.kill();
    if (result.size() != 4)
    {
        std::fprintf(stderr, "the drag run failed to report:\n%s\n", output.toRawUTF8());
        return round;
    }
    round.dragCpu = result[0].getDoubleValue();
    round.events = result[1].getIntValue();
    round.messages = result[2].getIntValue();
    round.lastMatches = result[3] == "1";
    return round;
}
} // namespace

int main()
{
    const juce::String idleSeconds = "8";
    const std::vector<ProgramRun> idle{{"bench-minimal-window", {}}, {"bench-equaliser-runner", {}}};
    std::vector<double> minimalIdle, equaliserIdle, minimalDuringDrag, drag;
    bool dragsHeld = true;
    for (size_t round = 0; round < 5; ++round)
    {
        const auto cpu = sideBySide(idle, idleSeconds, round % idle.size());
        minimalIdle.push_back(cpu[0]);
        equaliserIdle.push_back(cpu[1]);

        const DragRound d = dragRound();
        minimalDuringDrag.push_back(d.minimalCpu);
        drag.push_back(d.dragCpu);
        std::printf(
            "  round %zu: minimal %.2f %%, equaliser idle %.2f %%; drag %.2f %% beside minimal %.2f %% "
            "(%d events, %d band messages at the speaker, last %s)\n",
            round + 1, cpu[0], cpu[1], d.dragCpu, d.minimalCpu, d.events, d.messages,
            d.lastMatches ? "the band's last values" : "NOT the band's last values");
        // One band message in flight: at most one for each answer's time while
        // the pointer moved, and the last values after it let go.
        const int speakerCanTake = (int) (d.dragMs / answerMs) + 2;
        dragsHeld = dragsHeld && d.events > 0 && d.messages > 0 && d.messages <= speakerCanTake &&
                    d.messages < d.events && d.lastMatches;
    }
    const auto idleRatios = ratiosOf(equaliserIdle, minimalIdle);
    const auto dragRatios = ratiosOf(drag, minimalDuringDrag);
    if (idleRatios.empty() || dragRatios.empty())
    {
        std::fprintf(stderr, "a program failed to report\n");
        return 1;
    }
    printSpread("idle_cpu_ratio_equaliser", idleRatios);
    printSpread("drag_cpu_ratio", dragRatios);
    recordFigure("idle_cpu_ratio_equaliser", median(idleRatios));
    recordFigure("drag_cpu_ratio", median(dragRatios));
    if (!dragsHeld)
    {
        std::fprintf(stderr,
                     "a drag sent too many band messages or did not end with the band's last values\n");
        return 1;
    }
    return 0;
}
