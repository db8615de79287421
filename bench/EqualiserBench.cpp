// Cost of the Equaliser page against a minimal JUCE window built the same
// way, measured side by side in one run (median of 3 alternating runs each):
//   idle_cpu_ratio_equaliser  CPU over 10 s, editor online with the Equaliser
//                             page showing and the simulated speaker streaming
//                             its meters, untouched / minimal idle
//   drag_cpu_ratio            CPU over 5 s of a band handle dragged at 100 mouse
//                             events per second (the graph painting at its real
//                             size, the speaker answering after 20 ms) / minimal idle
// The drag must also leave the speaker with far fewer band messages than
// events, the last of them carrying the band's last values.
#include "Figures.h"
#include "ProgramRuns.h"

#include <cstdio>
#include <vector>

int main()
{
    const juce::String idleSeconds = "10";
    const juce::String dragSeconds = "5";
    std::vector<double> minimalRuns, idleRuns, dragRuns;
    bool dragsHeld = true;
    for (int run = 0; run < 3; ++run)
    {
        minimalRuns.push_back(runFor("bench-minimal-window", {"--bench-idle", idleSeconds}, "idle-cpu"));
        idleRuns.push_back(runFor("bench-equaliser-runner", {"--bench-idle", idleSeconds}, "idle-cpu"));

        // "CPU EVENTS BAND_MESSAGES LAST_MATCHES"
        const juce::StringArray drag = juce::StringArray::fromTokens(
            runForLine("bench-equaliser-runner", {"--bench-drag", dragSeconds, "--latency", "20"},
                       "drag-result"),
            false);
        if (drag.size() != 4)
        {
            std::fprintf(stderr, "the drag run failed to report\n");
            return 1;
        }
        const int events = drag[1].getIntValue(), messages = drag[2].getIntValue();
        std::printf("  run %d: minimal %.2f %%, equaliser idle %.2f %%, drag %.2f %% (%d events, %d band "
                    "messages at the speaker, last %s)\n",
                    run + 1, minimalRuns.back(), idleRuns.back(), drag[0].getDoubleValue(), events, messages,
                    drag[3] == "1" ? "the band's last values" : "NOT the band's last values");
        dragRuns.push_back(drag[0].getDoubleValue());
        dragsHeld = dragsHeld && events > 0 && messages > 0 && messages * 2 < events && drag[3] == "1";
    }
    for (size_t i = 0; i < minimalRuns.size(); ++i)
        if (minimalRuns[i] <= 0.0 || idleRuns[i] < 0.0)
        {
            std::fprintf(stderr, "a program failed to report\n");
            return 1;
        }
    const double minimalIdle = median(minimalRuns);
    std::printf("CPU: minimal idle %.2f %%, equaliser idle %.2f %%, dragging %.2f %%\n", minimalIdle,
                median(idleRuns), median(dragRuns));
    recordFigure("idle_cpu_ratio_equaliser", median(idleRuns) / minimalIdle);
    recordFigure("drag_cpu_ratio", median(dragRuns) / minimalIdle);
    if (!dragsHeld)
    {
        std::fprintf(stderr,
                     "a drag sent too many band messages or did not end with the band's last values\n");
        return 1;
    }
    return 0;
}
