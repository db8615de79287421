// The EQ graph evaluates the curve once per pixel column on every paint. This
// measures one full curve (660 points, four active bands) through our
// single-precision evaluation and, on the same sections, through JUCE's
// double-precision getMagnitudeForFrequency, and checks that both agree.

#include "Figures.h"
#include "display/ResponseMath.h"
#include "tests/support/JuceResponse.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <vector>

namespace
{
constexpr int kPoints = 660;

// Sets sections 0 to 3 of the shared filter state, so it has to run before peqResponse is called
// or peqBank is converted; both benchmarks and the accuracy check start with it and so work on the
// same curve.
void designFourBands()
{
    setPeqSection(0, peqTypeLs12, 120.0f, 4.0f, 1.0f);
    setPeqSection(1, peqTypePeq, 500.0f, -6.0f, 2.0f);
    setPeqSection(2, peqTypePeq, 2500.0f, 5.0f, 1.4f);
    setPeqSection(3, peqTypeHs6, 8000.0f, -3.0f, 1.0f);
}

std::vector<float> samplePoints()
{
    std::vector<float> f;
    for (int i = 0; i < kPoints; ++i)
        f.push_back(testing_support::graphSamplePoint(i, kPoints));
    return f;
}

void BM_CurveOurs(benchmark::State& state)
{
    designFourBands();
    // The sample frequencies are worked out before the timed loop, so that only the evaluation of
    // the curve counts.
    const auto points = samplePoints();
    std::vector<float> curve(kPoints);
    for (auto _ : state)
    {
        for (size_t i = 0; i < curve.size(); ++i)
            curve[i] = peqResponse(points[i]);
        // Nothing reads the curve afterwards; without these two calls the optimiser could drop the
        // work being timed.
        benchmark::DoNotOptimize(curve.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_CurveOurs);

void BM_CurveJuce(benchmark::State& state)
{
    designFourBands();
    const auto points = samplePoints();
    // Converted once, outside the timed loop, so JUCE's time holds no set-up of the sections.
    const auto sections = testing_support::juceSections(peqBank);
    std::vector<float> curve(kPoints);
    for (auto _ : state)
    {
        // Same units as peqResponse: twice the gain in dB.
        for (size_t i = 0; i < curve.size(); ++i)
            curve[i] = static_cast<float>(2.0 * testing_support::juceGainDb(sections, points[i]));
        benchmark::DoNotOptimize(curve.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_CurveJuce);

// Keeps each run's time per iteration by name, besides printing as usual.
class CapturingReporter : public benchmark::ConsoleReporter
{
public:
    std::map<std::string, double> nanoseconds;

    void ReportRuns(const std::vector<Run>& runs) override
    {
        // Aggregate rows such as means are left out. When a benchmark is repeated, each run
        // overwrites the one before, so the last time stays.
        for (const auto& run : runs)
            if (run.run_type == Run::RT_Iteration)
                nanoseconds[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
};

double maxDifferenceDb()
{
    designFourBands();
    const auto sections = testing_support::juceSections(peqBank);
    double worst = 0.0;
    // peqResponse gives twice the gain in dB, hence the halving: a result of 8 stands for 4 dB.
    for (float f : samplePoints())
        worst = std::max(worst, std::abs(peqResponse(f) / 2.0 - testing_support::juceGainDb(sections, f)));
    return worst;
}
} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    CapturingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const double diff = maxDifferenceDb();
    std::printf("largest difference from JUCE over %d points: %.5f dB (limit 0.05)\n", kPoints, diff);

    const auto ours = reporter.nanoseconds.find("BM_CurveOurs");
    const auto juce = reporter.nanoseconds.find("BM_CurveJuce");
    // A benchmark filter on the command line can leave either one out; then no speed-up is
    // recorded and the accuracy limit alone decides the exit code.
    if (ours == reporter.nanoseconds.end() || juce == reporter.nanoseconds.end() || ours->second <= 0.0)
        return diff <= 0.05 ? 0 : 1;

    // Above 1 means ours is faster: 40 us for JUCE against 10 us for ours gives 4.0, which just
    // passes.
    const double speedup = juce->second / ours->second;
    std::printf("curve of %d points: ours %.1f us, JUCE %.1f us, %.2fx faster (needs 4x)\n", kPoints,
                ours->second / 1000.0, juce->second / 1000.0, speedup);
    recordFigure("curve_speedup_vs_juce", speedup);
    return diff <= 0.05 && speedup >= 4.0 ? 0 : 1;
}
