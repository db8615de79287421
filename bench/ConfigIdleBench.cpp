// Idle cost of the Configuration tab against a minimal JUCE window built the
// same way, measured side by side in one run:
//   idle_cpu_ratio_config  CPU over 8 s, editor online with the Configuration
//                          tab showing and the simulated speaker streaming its
//                          meters and "/q24meter" every 100 ms / minimal
// The median of 5 rounds in which both run at once and sample the same 8 s,
// each round starting the other one first; the spread is printed beside it.
#include "Figures.h"
#include "ProgramRuns.h"

#include <cstdio>
#include <vector>

int main()
{
    const juce::String seconds = "8";
    const std::vector<ProgramRun> runs{{"bench-minimal-window", {}},
                                       {"bench-editor-runner", {"--simulate", "--bench-config"}}};
    std::vector<double> minimalRuns, configRuns;
    for (size_t round = 0; round < 5; ++round)
    {
        const auto cpu = sideBySide(runs, seconds, round % runs.size());
        std::printf("  round %zu: minimal %.2f %%, configuration %.2f %%\n", round + 1, cpu[0], cpu[1]);
        minimalRuns.push_back(cpu[0]);
        configRuns.push_back(cpu[1]);
    }
    const auto ratios = ratiosOf(configRuns, minimalRuns);
    if (ratios.empty())
    {
        std::fprintf(stderr, "a program failed to report\n");
        return 1;
    }
    printSpread("idle_cpu_ratio_config", ratios);
    recordFigure("idle_cpu_ratio_config", median(ratios));
    return 0;
}
