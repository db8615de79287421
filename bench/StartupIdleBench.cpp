// Start-up and idle cost of the editor against a minimal JUCE window built
// the same way, measured side by side in one run:
//   startup_ratio           process start to first paint, editor / minimal
//                           (median of 7 alternating rounds)
//   idle_cpu_ratio_offline  CPU over 8 s, editor offline (searching USB) / minimal
//   idle_cpu_ratio_online   CPU over 8 s, editor online with the simulated
//                           speaker streaming meters / minimal
// The idle figures are the median of 5 rounds in which the minimal window and
// both editors run at once and sample the same 8 s; each round starts another
// one first. The spread of the rounds is printed beside each figure.
#include "Figures.h"
#include "ProgramRuns.h"

#include <cstdio>
#include <vector>

namespace
{
double startupMs(const juce::String& program, const juce::StringArray& args)
{
    double startedAt = 0.0;
    const double firstPaint = runFor(program, args, "first-paint", &startedAt);
    return firstPaint < 0.0 ? -1.0 : firstPaint - startedAt;
}
} // namespace

int main()
{
    const juce::String minimal = "bench-minimal-window";
    const juce::String editor = "bench-editor-runner";
    const juce::StringArray startup{"--bench-startup"};

    // Alternate the programs so that a busy moment of the machine hits both.
    std::vector<double> minimalStarts, editorStarts;
    for (int round = 0; round < 7; ++round)
    {
        if (round % 2 == 0)
        {
            minimalStarts.push_back(startupMs(minimal, startup));
            editorStarts.push_back(startupMs(editor, startup));
        }
        else
        {
            editorStarts.push_back(startupMs(editor, startup));
            minimalStarts.push_back(startupMs(minimal, startup));
        }
    }
    std::printf("start-up to first paint: minimal %.1f ms, editor %.1f ms (medians)\n", median(minimalStarts),
                median(editorStarts));

    const juce::String seconds = "8";
    const std::vector<ProgramRun> runs{{minimal, {}}, {editor, {}}, {editor, {"--simulate"}}};
    std::vector<double> minimalIdle, offlineIdle, onlineIdle;
    for (size_t round = 0; round < 5; ++round)
    {
        const auto cpu = sideBySide(runs, seconds, round % runs.size());
        std::printf("  round %zu: minimal %.2f %%, editor offline %.2f %%, online %.2f %%\n", round + 1,
                    cpu[0], cpu[1], cpu[2]);
        minimalIdle.push_back(cpu[0]);
        offlineIdle.push_back(cpu[1]);
        onlineIdle.push_back(cpu[2]);
    }

    const auto startupRatios = ratiosOf(editorStarts, minimalStarts);
    const auto offlineRatios = ratiosOf(offlineIdle, minimalIdle);
    const auto onlineRatios = ratiosOf(onlineIdle, minimalIdle);
    if (startupRatios.empty() || offlineRatios.empty() || onlineRatios.empty())
    {
        std::fprintf(stderr, "a program failed to report\n");
        return 1;
    }
    printSpread("startup_ratio", startupRatios);
    printSpread("idle_cpu_ratio_offline", offlineRatios);
    printSpread("idle_cpu_ratio_online", onlineRatios);
    recordFigure("startup_ratio", median(startupRatios));
    recordFigure("idle_cpu_ratio_offline", median(offlineRatios));
    recordFigure("idle_cpu_ratio_online", median(onlineRatios));
    return 0;
}
