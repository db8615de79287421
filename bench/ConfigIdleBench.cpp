// Idle cost of the Configuration tab against a minimal JUCE window built the
// same way, measured side by side in one run:
//   idle_cpu_ratio_config  CPU over 10 s, editor online with the Configuration
//                          tab showing and the simulated speaker streaming its
//                          meters and "/q24meter" every 100 ms / minimal
//                          (median of 3 alternating runs each)
#include "Figures.h"
#include "ProgramRuns.h"

#include <cstdio>
#include <vector>

int main()
{
    const juce::String seconds = "10";
    std::vector<double> minimalRuns, configRuns;
    // Alternate the programs so that a busy moment of the machine hits both.
    for (int run = 0; run < 3; ++run)
    {
        minimalRuns.push_back(runFor("bench-minimal-window", {"--bench-idle", seconds}, "idle-cpu"));
        configRuns.push_back(runFor("bench-editor-runner",
                                    {"--bench-idle", seconds, "--simulate", "--bench-config"}, "idle-cpu"));
    }
    const double minimalIdle = median(minimalRuns);
    const double configIdle = median(configRuns);
    std::printf("idle CPU over %s s: minimal %.2f %%, editor on the Configuration tab %.2f %%\n",
                seconds.toRawUTF8(), minimalIdle, configIdle);
    for (size_t i = 0; i < minimalRuns.size(); ++i)
        std::printf("  run %zu: minimal %.2f %%, configuration %.2f %%\n", i + 1, minimalRuns[i],
                    configRuns[i]);

    for (size_t i = 0; i < minimalRuns.size(); ++i)
        if (minimalRuns[i] <= 0.0 || configRuns[i] < 0.0)
        {
            std::fprintf(stderr, "a program failed to report\n");
            return 1;
        }
    recordFigure("idle_cpu_ratio_config", configIdle / minimalIdle);
    return 0;
}
