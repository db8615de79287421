/*
 * Turns filter settings into biquad coefficients and evaluates the resulting curves. Each setter
 * converts frequency to a prewarped K and, where gain applies, dB to a linear V, designs a Section
 * and stores it in a global bank. The response functions read the banks afresh on each call,
 * multiply the squared magnitudes of all sections and take one logarithm. recipeOf exposes the
 * same ingredients, so a caller can cache magnitudes per section and still get identical values.
 */
#include "display/ResponseMath.h"

#include "model/ModelCatalogue.h"

#include <algorithm>
#include <cmath>

// Constant-initialised, so every section is the identity before any code runs.
BiquadBank<4> peqBank = {{1.0f, 1.0f, 1.0f, 1.0f}, {}, {}, {}, {}};
BiquadBank<4> xoverBank = {{1.0f, 1.0f, 1.0f, 1.0f}, {}, {}, {}, {}};
BiquadBank<8> hwlBank = {{1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f}, {}, {}, {}, {}};

float peqBandFreq[4] = {};
float xoverLevelDb = 0.0f;
int selectedBand = 0;

namespace
{
// The constants are single-precision values on purpose (pi, 2 pi and ln 10 / 20
// rounded to float, R one ulp above sqrt 2): the curves depend on them bit for
// bit, so keep them as they are.
constexpr float kPi = 3.1415927f;
constexpr float kTwoPi = 6.2831855f;
constexpr float kDbToNeper = 0.1151293f; // ln 10 / 20
constexpr float kR = 1.4142137f;         // fixed Q of 1/sqrt 2 for shelves and cuts
constexpr double kLn10 = 2.302585093;

std::function<void(int, float)>& markerHook()
{
    // Function-local so that a hook set during static initialisation is safe.
    static std::function<void(int, float)> hook;
    return hook;
}

// The defaults are the identity filter, which the setters rely on: an "off" band or a crossover at
// 20 Hz or less stores an untouched Section.
struct Section
{
    float b0 = 1.0f, b1 = 0.0f, b2 = 0.0f, a1 = 0.0f, a2 = 0.0f;
};

// Writes all five coefficients, zeros included, so nothing of a previous second-order design
// survives when a first-order one replaces it.
template <int N> void store(BiquadBank<N>& bank, int index, const Section& s)
{
    bank.b0[index] = s.b0;
    bank.b1[index] = s.b1;
    bank.b2[index] = s.b2;
    bank.a1[index] = s.a1;
    bank.a2[index] = s.a2;
}

// The bilinear transform's frequency mapping: 24 kHz gives tan(pi/4) = 1, and K grows without
// bound towards 48 kHz, half the sample rate.
float prewarp(float freqHz)
{
    return std::tan(kPi * freqHz / kDisplaySampleRate);
}

// Amplitude gain, not power: 20 dB gives 10, 0 dB gives exactly 1 and -20 dB gives 0.1.
float linearGain(float gainDb)
{
    return std::exp(gainDb * kDbToNeper);
}

// The numerator works out as 1 + V W + K2 over the same D, so the gain is V at the centre and 1 at
// both ends of the spectrum. Dividing by sqrt(V) makes a boost and a cut of equal size exact
// mirror images, apart from rounding. At V = 1 bandPass is 0 and numerator and denominator
// coincide. q must not be 0.
Section designPeaking(float K, float V, float q)
{
    const float W = K / (std::sqrt(V) * q);
    const float K2 = K * K;
    const float D = 1.0f + W + K2;
    const float bandPass = (V - 1.0f) * W / D;
    Section s;
    s.b0 = 1.0f + bandPass;
    s.b1 = 2.0f * (K2 - 1.0f) / D;
    s.b2 = (1.0f - W + K2) / D - bandPass;
    s.a1 = 2.0f * (K2 - 1.0f) / D;
    s.a2 = (1.0f - W + K2) / D;
    return s;
}

// Gain is V at 0 Hz and 1 at half the sample rate. For a cut the pole moves to (K - V) / (K + V),
// which is where the zero of the opposite boost lies, so the two curves mirror each other.
Section designLowShelf1(float K, float V)
{
    const float a = V > 1.0f ? (K - 1.0f) / (K + 1.0f) : (K - V) / (K + V);
    const float h = (V - 1.0f) * (1.0f + a) / 2.0f;
    Section s;
    s.b0 = 1.0f + h;
    s.b1 = a + h;
    s.b2 = 0.0f;
    s.a1 = a;
    s.a2 = 0.0f;
    return s;
}

// The counterpart of designLowShelf1: gain 1 at 0 Hz and V at half the sample rate. Scaling K by V
// for a cut again makes it the inverse of the matching boost.
Section designHighShelf1(float K, float V)
{
    const float Kp = V > 1.0f ? K : K * V;
    const float a = (Kp - 1.0f) / (Kp + 1.0f);
    const float h = (V - 1.0f) * (1.0f - a) / 2.0f;
    Section s;
    s.b0 = 1.0f + h;
    s.b1 = a - h;
    s.b2 = 0.0f;
    s.a1 = a;
    s.a2 = 0.0f;
    return s;
}

// A boost puts V into the numerator. A cut is the boost by U = 1/V with numerator and denominator
// exchanged, so -6 dB undoes +6 dB. V = 1 takes the second branch, where the two sides differ only
// by rounding.
Section designLowShelf2(float K, float V)
{
    const float K2 = K * K;
    Section s;
    if (V > 1.0f)
    {
        const float D = 1.0f + kR * K + K2;
        const float S = std::sqrt(2.0f * V);
        s.b0 = (1.0f + S * K + V * K2) / D;
        s.b1 = 2.0f * (V * K2 - 1.0f) / D;
        s.b2 = (1.0f - S * K + V * K2) / D;
        s.a1 = 2.0f * (K2 - 1.0f) / D;
        s.a2 = (1.0f - kR * K + K2) / D;
    }
    else
    {
        const float U = 1.0f / V;
        const float S = std::sqrt(2.0f * U);
        const float E = 1.0f + S * K + U * K2;
        s.b0 = (1.0f + kR * K + K2) / E;
        s.b1 = 2.0f * (K2 - 1.0f) / E;
        s.b2 = (1.0f - kR * K + K2) / E;
        s.a1 = 2.0f * (U * K2 - 1.0f) / E;
        s.a2 = (1.0f - S * K + U * K2) / E;
    }
    return s;
}

Section designHighShelf2(float K, float V)
{
    const float K2 = K * K;
    Section s;
    if (V > 1.0f)
    {
        const float D = 1.0f + kR * K + K2;
        const float S = std::sqrt(2.0f * V);
        s.b0 = (V + S * K + K2) / D;
        s.b1 = 2.0f * (K2 - V) / D;
        s.b2 = (V - S * K + K2) / D;
        s.a1 = 2.0f * (K2 - 1.0f) / D;
        s.a2 = (1.0f - kR * K + K2) / D;
    }
    else
    {
        const float U = 1.0f / V;
        const float S = std::sqrt(2.0f * U);
        const float E = U + S * K + K2;
        // F is E / U, so a1 and a2 are normalised by the same leading term as the numerator,
        // merely written with U divided out.
        const float T = std::sqrt(2.0f / U);
        const float F = 1.0f + T * K + K2 / U;
        s.b0 = (1.0f + kR * K + K2) / E;
        s.b1 = 2.0f * (K2 - 1.0f) / E;
        s.b2 = (1.0f - kR * K + K2) / E;
        s.a1 = 2.0f * (K2 / U - 1.0f) / F;
        s.a2 = (1.0f - T * K + K2 / U) / F;
    }
    return s;
}

// The numerator 1, -2, 1 sums to zero, which blocks 0 Hz completely, while the gain at half the
// sample rate is 1.
Section designLowCut(float K)
{
    const float K2 = K * K;
    const float D = 1.0f + kR * K + K2;
    Section s;
    s.b0 = 1.0f / D;
    s.b1 = -2.0f / D;
    s.b2 = 1.0f / D;
    s.a1 = 2.0f * (K2 - 1.0f) / D;
    s.a2 = (1.0f - kR * K + K2) / D;
    return s;
}

Section designHighCut(float K)
{
    const float K2 = K * K;
    // Algebraically K2 / D. Rewriting it that way can change the last bits of the curve.
    const float N = 1.0f / (kR / K + 1.0f + 1.0f / K2);
    const float D = 1.0f + kR * K + K2;
    Section s;
    s.b0 = N;
    s.b1 = 2.0f * N;
    s.b2 = N;
    s.a1 = 2.0f * (K2 - 1.0f) / D;
    s.a2 = (1.0f - kR * K + K2) / D;
    return s;
}

// Hands out pointers into the live bank, not copies, so a later design shows through them.
template <int N> BankSections sectionsOf(const BiquadBank<N>& bank)
{
    return {N, bank.b0, bank.b1, bank.b2, bank.a1, bank.a2};
}

// ln P in decibels; the division by ln 10 is done in double.
float decibels(float factor, float p)
{
    return static_cast<float>(factor * std::log(p) / kLn10);
}

// One sine and one cosine per frequency; the double-angle terms derive from them.
UnitCirclePoint pointAt(float freqHz)
{
    const float w = kTwoPi * freqHz / kDisplaySampleRate;
    const float s = std::sin(w);
    const float c = std::cos(w);
    return {c, s, c * c - s * s, 2.0f * s * c};
}

// With z^-1 = c - js the imaginary parts really carry a minus sign; squaring removes it, so plus
// signs serve in both sums.
float magnitudeOf(float b0, float b1, float b2, float a1, float a2, const UnitCirclePoint& z)
{
    const float nr = b0 + b1 * z.c + b2 * z.c2;
    const float ni = b1 * z.s + b2 * z.s2;
    const float dr = 1.0f + a1 * z.c + a2 * z.c2;
    const float di = a1 * z.s + a2 * z.s2;
    return (nr * nr + ni * ni) / (dr * dr + di * di);
}

// Product of the squared magnitudes of all sections at one frequency.
template <int N> float squaredMagnitude(const BiquadBank<N>& bank, float freqHz)
{
    const auto z = pointAt(freqHz);
    float p = 1.0f;
    for (int i = 0; i < N; ++i)
        p *= magnitudeOf(bank.b0[i], bank.b1[i], bank.b2[i], bank.a1[i], bank.a2[i], z);
    return p;
}
} // namespace

void setPeqSection(int index, int type, float freqHz, float gainDb, float q)
{
    // The check comes first so that a rejected call leaves bank, stored frequency and marker
    // alone.
    if (index < 0 || index >= peqBank.numSections || type < 0 || type >= peqTypeCount)
        return;

    const float K = prewarp(freqHz);
    const float V = linearGain(gainDb);
    Section s;
    switch (type)
    {
    case peqTypeOff:
        break;
    case peqTypePeq:
        s = designPeaking(K, V, q);
        break;
    case peqTypeLs6:
        s = designLowShelf1(K, V);
        break;
    case peqTypeLs12:
        s = designLowShelf2(K, V);
        break;
    case peqTypeHs6:
        s = designHighShelf1(K, V);
        break;
    case peqTypeHs12:
        s = designHighShelf2(K, V);
        break;
    case peqTypeLc12:
        s = designLowCut(K);
        break;
    case peqTypeHc12:
        s = designHighCut(K);
        break;
    default:
        break;
    }
    // Stored before the hook runs, so a hook that reads the bank or peqBandFreq sees the new
    // design. An "off" band gets here too, and its marker still moves.
    store(peqBank, index, s);

    peqBandFreq[index] = freqHz;
    if (auto& hook = markerHook())
        hook(index, freqHz);
}

void setXoverSections(float freqHz, float levelDb)
{
    // Fourth-order Butterworth: the damping of its two sections, 2 cos(pi/8)
    // and 2 cos(3 pi/8).
    static constexpr double damping[2] = {1.8477590650225735, 0.7653668647301796};

    const float Kf = prewarp(freqHz);
    for (int i = 0; i < 2; ++i)
    {
        Section s;
        if (freqHz > 20.0f)
        {
            // The design runs in double from the single-precision K and is rounded only when
            // stored.
            const double K = Kf;
            const double m = damping[i];
            const double D = 1.0 + m * K + K * K;
            s.a1 = static_cast<float>(2.0 * (K * K - 1.0) / D);
            s.a2 = static_cast<float>((1.0 - m * K + K * K) / D);
            // The low pass uses K^2 / D in reciprocal form, the high pass 1 / D; the sign of b1
            // below then puts the double zero at half the sample rate or at 0 Hz.
            const double b0 = subwooferFlag ? 1.0 / (m / K + 1.0 + 1.0 / (K * K)) : 1.0 / D;
            s.b0 = static_cast<float>(b0);
            s.b1 = static_cast<float>(subwooferFlag ? 2.0 * b0 : -2.0 * b0);
            s.b2 = static_cast<float>(b0);
        }
        store(xoverBank, i, s);
    }
    // The level is kept apart from the coefficients and added when the curve is evaluated, so it
    // also shifts a flat crossover.
    xoverLevelDb = levelDb;
}

void setHwlSection(int index, float freqHz, float gainDb, float q)
{
    if (index < 0 || index >= hwlBank.numSections)
        return;
    store(hwlBank, index, designPeaking(prewarp(freqHz), linearGain(gainDb), q));
}

UnitCirclePoint unitCirclePoint(float freqHz)
{
    return pointAt(freqHz);
}

float sectionSquaredMagnitude(const BankSections& bank, int i, const UnitCirclePoint& z)
{
    return magnitudeOf(bank.b0[i], bank.b1[i], bank.b2[i], bank.a1[i], bank.a2[i], z);
}

// Matches by function address. The offset is a snapshot of the level while the bank pointers stay
// live, so fetch a new recipe for each sampling pass. On false, `recipe` is left untouched.
bool recipeOf(ResponseFunction function, ResponseRecipe& recipe)
{
    if (function == peqResponse)
        recipe = {sectionsOf(peqBank), 20.0f, 0.0f};
    else if (function == xoverResponse)
        recipe = {sectionsOf(xoverBank), 20.0f, 2.0f * xoverLevelDb};
    else if (function == hwlResponse)
        recipe = {sectionsOf(hwlBank), 10.0f, 0.0f};
    else
        return false;
    return true;
}

float recipeValue(const ResponseRecipe& recipe, float product)
{
    const float value = decibels(recipe.factor, product);
    return recipe.offset == 0.0f ? value : value + recipe.offset;
}

float peqResponse(float freqHz)
{
    // 20 applied to a squared magnitude doubles the decibels: an amplitude of 2 has the square 4
    // and yields about 12.04, not 6.02. The crossover doubles its level for the same reason.
    return decibels(20.0f, squaredMagnitude(peqBank, freqHz));
}

float xoverResponse(float freqHz)
{
    return decibels(20.0f, squaredMagnitude(xoverBank, freqHz)) + 2.0f * xoverLevelDb;
}

float hwlResponse(float freqHz)
{
    // Here 10 matches the squared magnitude, so an amplitude of 2 yields about 6.02.
    return decibels(10.0f, squaredMagnitude(hwlBank, freqHz));
}

float freqToPosition(float freqHz)
{
    // The lower bound keeps the logarithm finite. 200 Hz gives 1/3, and frequencies below 20 Hz
    // give negative positions.
    return std::log(std::max(0.00001f, freqHz) / 20.0f) / std::log(1000.0f);
}

float positionToFreq(float position)
{
    // Not clamped: 0.5 gives about 632 Hz, and positions outside 0..1 continue the same scale.
    return 20.0f * std::pow(1000.0f, position);
}

void setPeqMarkerHook(std::function<void(int index, float freqHz)> hook)
{
    // Replaces any earlier hook and does not report bands that were designed before.
    markerHook() = std::move(hook);
}
