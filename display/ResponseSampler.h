#pragma once

#include "display/ResponseMath.h"

#include <array>
#include <vector>

/** A response function's values at a fixed list of frequencies, sampled again
    after every change of the banks. For the banks' own functions (recipeOf)
    it keeps each section's squared magnitude at every frequency and evaluates
    again only the sections whose coefficients changed, as a drag of one band
    changes one; the values are still exactly the function's own. Any other
    function is evaluated at every frequency each time. Message thread only,
    like the banks. */
class ResponseSampler
{
public:
    /** Samples `function` at `frequencies` from now on, forgetting what was kept. */
    void reset(ResponseFunction function, std::vector<float> frequencies);

    /** The function's present values at the frequencies, in their order. */
    void sample(std::vector<float>& values);

    ResponseFunction getFunction() const noexcept { return function; }
    size_t size() const noexcept { return frequencies.size(); }

private:
    using Coefficients = std::array<float, 5>;

    ResponseFunction function = nullptr;
    std::vector<float> frequencies;
    std::vector<UnitCirclePoint> points;      ///< one per frequency
    std::vector<float> magnitudes;            ///< section by section, one per frequency
    std::vector<Coefficients> sampledSection; ///< the coefficients each section's magnitudes belong to
    std::vector<bool> sectionKnown;
};
