#pragma once

#include "display/ResponseMath.h"

#include <juce_dsp/juce_dsp.h>

#include <cmath>
#include <vector>

namespace testing_support
{
/** The sections of a bank as JUCE coefficient objects (a0 = 1, so JUCE's
    normalisation leaves them as they are). */
template <int N> std::vector<juce::dsp::IIR::Coefficients<float>::Ptr> juceSections(const BiquadBank<N>& bank)
{
    std::vector<juce::dsp::IIR::Coefficients<float>::Ptr> sections;
    for (int i = 0; i < N; ++i)
        sections.push_back(new juce::dsp::IIR::Coefficients<float>(bank.b0[i], bank.b1[i], bank.b2[i], 1.0f,
                                                                   bank.a1[i], bank.a2[i]));
    return sections;
}

/** The gain in dB of the cascade at `freqHz`, computed by JUCE. */
inline double juceGainDb(const std::vector<juce::dsp::IIR::Coefficients<float>::Ptr>& sections, float freqHz)
{
    double magnitude = 1.0;
    for (auto& s : sections)
        magnitude *= s->getMagnitudeForFrequency(freqHz, kDisplaySampleRate);
    return 20.0 * std::log10(magnitude);
}

/** The EQ graph's sample point `i` of `count`: 20 * 1000^(i / count) Hz. */
inline float graphSamplePoint(int i, int count)
{
    return positionToFreq(static_cast<float>(i) / static_cast<float>(count));
}
} // namespace testing_support
