/*
 * Drives a ResponseSampler while the process-wide filter banks change under it, and requires its
 * values to match the response function called directly at the same frequencies. A test supplies a
 * list of steps; the helper applies one, samples once, then evaluates the function afresh for
 * comparison. One sampler and one output vector live through a whole list, so the banks' history
 * matters and the order of steps is part of the test. The last test instead resets one sampler
 * with different functions and frequency lists.
 */
#include "display/ResponseSampler.h"
#include "model/ModelCatalogue.h"
#include "support/FlatBanks.h"
#include "support/JuceResponse.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace
{
// The banks are process-wide: every test starts and ends with flat curves.
class ResponseSamplerTest : public ::testing::Test
{
protected:
    void SetUp() override { flatten(); }
    void TearDown() override { flatten(); }

    // Runs on both sides of a test, so a test that stops at a failed assertion still leaves flat
    // banks to the next one.
    static void flatten() { testing_support::flattenBanks(); }
};

// The graph's own frequencies at a width of 659: 20 Hz, then one per column from x = 2.
std::vector<float> graphFrequencies()
{
    // The first entry stands outside the column loop. Columns 2 to 658 add 657 more, so the list
    // holds 658 frequencies.
    std::vector<float> f{20.0f};
    for (int x = 2; x < 659; ++x)
        f.push_back(testing_support::graphSamplePoint(x, 659));
    return f;
}

struct Step
{
    // Names the step in failure messages, since the frequencies are the same for all steps.
    std::string what;
    // Alters the global banks directly; the sampler is not told about it.
    std::function<void()> change;
};

// Samples after every step and checks the values against the function
// evaluated afresh at every frequency.
void expectFreshValuesAfterEachStep(ResponseFunction function, const std::vector<Step>& steps)
{
    const auto frequencies = graphFrequencies();
    ResponseSampler sampler;
    // The one reset comes before the first step. From then on the sampler has to pick up bank
    // changes in sample() itself, which is what the steps put to the test.
    sampler.reset(function, frequencies);
    std::vector<float> values;
    for (const auto& step : steps)
    {
        step.change();
        sampler.sample(values);
        // Stops here on a wrong size, because the loop below indexes values by the position of the
        // frequency.
        ASSERT_EQ(values.size(), frequencies.size()) << step.what;
        int wrong = 0;
        for (size_t k = 0; k < frequencies.size(); ++k)
        {
            const float fresh = function(frequencies[k]);
            // NaN is unequal to itself, so two NaNs are matched explicitly. Plain equality covers
            // equal infinities, whose difference would be NaN. Otherwise the tolerance is
            // relative: a fresh value of 12 allows about 0.000012, and a fresh value of 0 allows
            // no difference at all.
            const bool same = (std::isnan(fresh) && std::isnan(values[k])) || fresh == values[k] ||
                              std::abs(fresh - values[k]) <= 1e-6f * std::abs(fresh);
            // The counter rises just for mismatches, and the first three are reported, so a wholly
            // wrong curve doesn't print 658 failures per step.
            if (!same && ++wrong <= 3)
                ADD_FAILURE() << step.what << ": at " << frequencies[k] << " Hz " << values[k]
                              << " instead of " << fresh;
        }
    }
}

TEST_F(ResponseSamplerTest, EqBandChangesGiveTheFunctionsOwnValues)
{
    // The steps build on each other; nothing is flattened between them. Band 2 goes off and comes
    // back with the same settings, and later returns to its first bell while the other bands have
    // moved on, so an old total can't be reused for it.
    expectFreshValuesAfterEachStep(
        peqResponse,
        {
            {"flat bank", [] {}},
            {"band 2 a bell", [] { setPeqSection(2, peqTypePeq, 500.0f, 6.0f, 1.0f); }},
            {"band 2 dragged", [] { setPeqSection(2, peqTypePeq, 520.0f, 5.5f, 1.0f); }},
            {"band 2 dragged on", [] { setPeqSection(2, peqTypePeq, 700.0f, -9.0f, 1.0f); }},
            {"band 2 narrower", [] { setPeqSection(2, peqTypePeq, 700.0f, -9.0f, 8.0f); }},
            {"band 0 a low shelf", [] { setPeqSection(0, peqTypeLs12, 120.0f, 9.0f, 1.0f); }},
            {"band 0 first order", [] { setPeqSection(0, peqTypeLs6, 120.0f, -9.0f, 1.0f); }},
            {"band 3 a high shelf", [] { setPeqSection(3, peqTypeHs12, 8000.0f, -12.0f, 1.0f); }},
            {"band 3 first order", [] { setPeqSection(3, peqTypeHs6, 8000.0f, 12.0f, 1.0f); }},
            {"band 1 a low cut", [] { setPeqSection(1, peqTypeLc12, 60.0f, 0.0f, 1.0f); }},
            {"band 1 a high cut", [] { setPeqSection(1, peqTypeHc12, 12000.0f, 0.0f, 1.0f); }},
            {"band 2 off (flat)", [] { setPeqSection(2, peqTypeOff, 700.0f, -9.0f, 8.0f); }},
            {"band 2 on again", [] { setPeqSection(2, peqTypePeq, 700.0f, -9.0f, 8.0f); }},
            {"band 2 back to an earlier bell", [] { setPeqSection(2, peqTypePeq, 500.0f, 6.0f, 1.0f); }},
            {"every band at once (a preset or a model)",
             []
             {
                 // All four bands change between two samples, unlike the steps before, which touch
                 // one band at a time.
                 setPeqSection(0, peqTypePeq, 80.0f, 3.0f, 0.7f);
                 setPeqSection(1, peqTypeHs12, 3000.0f, -4.0f, 1.0f);
                 setPeqSection(2, peqTypeLs6, 200.0f, 2.0f, 1.0f);
                 setPeqSection(3, peqTypeHc12, 16000.0f, 0.0f, 1.0f);
             }},
            {"a band set to what it holds", [] { setPeqSection(1, peqTypeHs12, 3000.0f, -4.0f, 1.0f); }},
            {"all flat again", [] { flatten(); }},
        });
}

TEST_F(ResponseSamplerTest, CrossoverAndFeedbackChangesGiveTheFunctionsOwnValues)
{
    expectFreshValuesAfterEachStep(xoverResponse,
                                   {
                                       {"flat", [] {}},
                                       {"a high pass", [] { setXoverSections(80.0f, 0.0f); }},
                                       {"its level alone", [] { setXoverSections(80.0f, -6.0f); }},
                                       {"moved", [] { setXoverSections(120.0f, -6.0f); }},
                                       {"a subwoofer's low pass",
                                        []
                                        {
                                            // Frequency and level repeat the step before, so the
                                            // flag alone makes the difference here. It stays set
                                            // for the next step.
                                            subwooferFlag = true;
                                            setXoverSections(120.0f, -6.0f);
                                        }},
                                       {"off (flat) with a level", [] { setXoverSections(20.0f, 3.0f); }},
                                   });
    // The helper builds a new sampler for this second function. The steps change the outer notches
    // 0 and 7, then the frequency alone, then the gain alone.
    expectFreshValuesAfterEachStep(hwlResponse,
                                   {
                                       {"flat", [] {}},
                                       {"one notch", [] { setHwlSection(0, 250.0f, -12.0f, 10.0f); }},
                                       {"the last one", [] { setHwlSection(7, 3150.0f, -6.0f, 20.0f); }},
                                       {"the first moved", [] { setHwlSection(0, 260.0f, -12.0f, 10.0f); }},
                                       {"the first flat", [] { setHwlSection(0, 260.0f, 0.0f, 10.0f); }},
                                   });
}

// Reads no bank, so its values depend on the frequency alone.
float plainCurve(float freqHz)
{
    return std::log10(freqHz);
}

TEST_F(ResponseSamplerTest, ANewFunctionOrOtherFrequenciesStartAfresh)
{
    // Kept magnitudes of one bank must not stand in for another's, nor for
    // other frequencies.
    setPeqSection(1, peqTypePeq, 1000.0f, 6.0f, 2.0f);
    // Same index and same centre frequency as the band above but opposite gain, so a value carried
    // over from the other bank would show at 1000 Hz.
    setHwlSection(1, 1000.0f, -6.0f, 2.0f);
    ResponseSampler sampler;
    std::vector<float> values;
    sampler.reset(peqResponse, {1000.0f});
    sampler.sample(values);
    // A literal pins the scale: a gain argument of 6 gives about 12 at the bell's own centre.
    EXPECT_NEAR(values.at(0), 12.0f, 1e-3f);

    // The function changes and the list grows from one frequency to two, with 1000 Hz still in
    // first place.
    sampler.reset(hwlResponse, {1000.0f, 2000.0f});
    sampler.sample(values);
    ASSERT_EQ(values.size(), 2u);
    EXPECT_EQ(values[0], hwlResponse(1000.0f));
    EXPECT_EQ(values[1], hwlResponse(2000.0f));

    // Back to the first function with a list of the original length but another frequency, so
    // neither the function nor the count tells the two uses apart.
    sampler.reset(peqResponse, {20.0f});
    sampler.sample(values);
    EXPECT_EQ(values.at(0), peqResponse(20.0f));

    // Any other function is simply evaluated.
    sampler.reset(plainCurve, {10.0f, 100.0f});
    sampler.sample(values);
    // The base-ten logarithms of 10 and 100. Comparing whole vectors also checks that the size
    // follows the new list.
    EXPECT_EQ(values, (std::vector<float>{1.0f, 2.0f}));
}
} // namespace
