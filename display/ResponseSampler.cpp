/*
 * Samples a curve in two stages: refresh the stored magnitudes of sections whose coefficients
 * differ from those last sampled, then multiply across sections for each frequency. Emptied caches
 * are rebuilt by the next sample().
 */
#include "display/ResponseSampler.h"

void ResponseSampler::reset(ResponseFunction newFunction, std::vector<float> newFrequencies)
{
    function = newFunction;
    frequencies = std::move(newFrequencies);
    // Needed even if the list's length or the section count stays the same, since sample() detects
    // stale caches by size alone.
    points.clear();
    magnitudes.clear();
    sampledSection.clear();
    sectionKnown.clear();
}

void ResponseSampler::sample(std::vector<float>& values)
{
    values.clear();
    if (function == nullptr)
        return;
    values.reserve(frequencies.size());
    ResponseRecipe recipe{};
    if (!recipeOf(function, recipe))
    {
        for (float f : frequencies)
            values.push_back(function(f));
        return;
    }

    const size_t n = frequencies.size();
    const auto count = (size_t) recipe.bank.count;
    if (points.size() != n)
    {
        points.clear();
        points.reserve(n);
        for (float f : frequencies)
            points.push_back(unitCirclePoint(f));
    }
    if (sectionKnown.size() != count)
    {
        magnitudes.assign(count * n, 1.0f);
        sampledSection.assign(count, {});
        sectionKnown.assign(count, false);
    }
    for (size_t i = 0; i < count; ++i)
    {
        const auto& bank = recipe.bank;
        const Coefficients now{bank.b0[i], bank.b1[i], bank.b2[i], bank.a1[i], bank.a2[i]};
        // A NaN coefficient never compares equal, so such a section is evaluated every time.
        if (sectionKnown[i] && now == sampledSection[i])
            continue;
        // Section i occupies n consecutive entries: with 100 frequencies, section 2 starts at 200.
        float* column = magnitudes.data() + i * n;
        for (size_t k = 0; k < n; ++k)
            column[k] = sectionSquaredMagnitude(bank, (int) i, points[k]);
        sampledSection[i] = now;
        sectionKnown[i] = true;
    }
    for (size_t k = 0; k < n; ++k)
    {
        // The same product, in the same order, as the function takes.
        float p = 1.0f;
        for (size_t i = 0; i < count; ++i)
            p *= magnitudes[i * n + k];
        values.push_back(recipeValue(recipe, p));
    }
}
