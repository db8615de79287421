#pragma once

#include <cmath>

/** The level a meter shows for a linear amplitude from the speaker: 20 log10(x)
    + 1.2 dB, truncated toward zero, and -60 for anything at or below -60.
    Zero, negative, NaN and infinite amplitudes show -60 (the speaker's bytes
    are not trusted to be finite). */
inline int meterLevelDb(float amplitude)
{
    if (!std::isfinite(amplitude) || amplitude <= 0.0f)
        return -60;
    const double db = 20.0 * std::log10((double) amplitude) + 1.2;
    const int truncated = (int) db; // finite floats stay within ±800 dB
    return truncated > -60 ? truncated : -60;
}
