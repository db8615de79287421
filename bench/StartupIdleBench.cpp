// Start-up and idle cost of the editor against a minimal JUCE window built
// the same way, measured side by side in one run:
//   startup_ratio           process start to first paint, editor / minimal (median of 5)
//   idle_cpu_ratio_offline  CPU over 10 s, editor offline (searching USB) / minimal
//   idle_cpu_ratio_online   CPU over 10 s, editor online with the simulated
//                           speaker streaming meters / minimal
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
    juce::StringArray simulatedStartup{"--bench-startup", "--simulate"};

    // Alternate the programs so that a busy moment of the machine hits both.
    std::vector<double> minimalStarts, editorStarts, simulatedStarts;
    for (int run = 0; run < 5; ++run)
    {
        minimalStarts.push_back(startupMs(minimal, startup));
        editorStarts.push_back(startupMs(editor, startup));
        simulatedStarts.push_back(startupMs(editor, simulatedStartup));
    }
    const double minimalStart = median(minimalStarts);
    const double editorStart = median(editorStarts);
    std::printf("start-up to first paint: minimal %.1f ms, editor %.1f ms, editor --simulate %.1f ms\n",
                minimalStart, editorStart, median(simulatedStarts));

    const juce::String seconds = "10";
    const double minimalIdle = runFor(minimal, {"--bench-idle", seconds}, "idle-cpu");
    const double offlineIdle = runFor(editor, {"--bench-idle", seconds}, "idle-cpu");
    const double onlineIdle = runFor(editor, {"--bench-idle", seconds, "--simulate"}, "idle-cpu");
    std::printf("idle CPU over %s s: minimal %.2f %%, editor offline %.2f %%, online %.2f %%\n",
                seconds.toRawUTF8(), minimalIdle, offlineIdle, onlineIdle);

    if (minimalStart <= 0.0 || editorStart <= 0.0 || minimalIdle <= 0.0 || offlineIdle < 0.0 ||
        onlineIdle < 0.0)
    {
        std::fprintf(stderr, "a program failed to report\n");
        return 1;
    }
    recordFigure("startup_ratio", editorStart / minimalStart);
    recordFigure("idle_cpu_ratio_offline", offlineIdle / minimalIdle);
    recordFigure("idle_cpu_ratio_online", onlineIdle / minimalIdle);
    return 0;
}
