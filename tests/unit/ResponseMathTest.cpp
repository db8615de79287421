/*
 * Checks the response curves of the EQ, crossover and feedback filter banks against reference
 * formulas worked out here in double precision. The set...Section functions design filters into
 * banks shared by the whole process, and the ...Response functions then evaluate a bank at one
 * frequency, so a test designs first and reads afterwards. peqResponse and xoverResponse return
 * twice the gain in dB but hwlResponse plain dB, which is why references are doubled for the first
 * two only. Other tests cover refused input, the marker hook, the mapping of frequency to graph
 * position and agreement with JUCE's own evaluation.
 */
#include "display/ResponseMath.h"
#include "model/ModelCatalogue.h"
#include "support/FlatBanks.h"
#include "support/JuceResponse.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstring>
#include <vector>

namespace
{
using cplx = std::complex<double>;
constexpr double pi = 3.14159265358979323846;
// Must be the rate the sections are designed for; with another one the references would drift away
// from the curves, most of all towards the top of the band.
constexpr double fs = 96000.0;

// Curves on a start-up bank, captured during static initialisation, before
// any test has designed a section.
struct FreshCurves
{
    // The three vectors run in parallel: entry i of each belongs to the same frequency.
    std::vector<float> peq, xover, hwl;
    FreshCurves()
    {
        for (int i = 0; i <= 100; ++i)
        {
            const float f = testing_support::graphSamplePoint(i, 100);
            peq.push_back(peqResponse(f));
            xover.push_back(xoverResponse(f));
            hwl.push_back(hwlResponse(f));
        }
    }
};
// The language doesn't fix the order of dynamic initialisation between source files, so this
// relies on the banks having their flat values from constant initialisation.
const FreshCurves freshCurves;

// Both ends are included, so the default count of 200 gives 201 frequencies.
std::vector<float> logSweep(int count = 200)
{
    std::vector<float> f;
    for (int i = 0; i <= count; ++i)
        f.push_back(testing_support::graphSamplePoint(i, count));
    return f;
}

// The banks are process-wide: every test starts from flat curves.
class ResponseMath : public ::testing::Test
{
protected:
    // Flattening before a test guards against what other tests left in the banks; flattening after
    // it keeps this test's sections from reaching tests outside the fixture.
    void SetUp() override { flatten(); }
    void TearDown() override { flatten(); }

    static void flatten() { testing_support::flattenBanks(); }
};

// --- Independent references, in double ---------------------------------

// The bilinear transform maps the digital frequency f onto the analogue
// prototype (corner normalised to 1) at this frequency.
double warped(double f, double f0)
{
    // At f = f0 the ratio is 1, the prototype's corner. Both frequencies must stay below fs / 2 =
    // 48 kHz, where the tangent grows without bound.
    return std::tan(pi * f / fs) / std::tan(pi * f0 / fs);
}

// Gain in dB of an analogue prototype H(s) with s = j * warped(f, f0).
template <typename H> double analogueDb(H h, double f, double f0)
{
    return 20.0 * std::log10(std::abs(h(cplx(0.0, warped(f, f0)))));
}

// Peaking EQ straight from the cookbook formulas, evaluated on the unit circle.
double cookbookPeakDb(double f, double f0, double gainDb, double q)
{
    // A is the square root of the linear gain, hence 40 and not 20. It multiplies alpha above and
    // divides it below, so the ratio at f0 is A squared: for 6 dB, A is 1.4125 and A squared
    // 1.995, which is 6 dB again.
    const double A = std::pow(10.0, gainDb / 40.0);
    const double w0 = 2.0 * pi * f0 / fs;
    const double alpha = std::sin(w0) / (2.0 * q);
    const double b0 = 1 + alpha * A, b1 = -2 * std::cos(w0), b2 = 1 - alpha * A;
    const double a0 = 1 + alpha / A, a1 = -2 * std::cos(w0), a2 = 1 - alpha / A;
    // One sample of delay at frequency f, so the polynomials in z1 give the gain for a steady sine
    // of that frequency.
    const cplx z1 = std::exp(cplx(0.0, -2.0 * pi * f / fs));
    const cplx h = (b0 + b1 * z1 + b2 * z1 * z1) / (a0 + a1 * z1 + a2 * z1 * z1);
    return 20.0 * std::log10(std::abs(h));
}

// Reference gain (dB) of one EQ band of the given type.
double referenceBandDb(int type, double f, double f0, double g, double q)
{
    const double V = std::pow(10.0, g / 20.0);
    const double r2 = std::sqrt(2.0);
    // Shelves are designed in boost form; a cut is the reciprocal of the boost by -g.
    const bool cut = V <= 1.0;
    // For g = -6, V is 0.501 and B is 1.995; the boost curve is worked out with B and the sign
    // turns it over. At 0 dB B is 1 and the shelves below come out flat whichever sign is used.
    const double B = cut ? 1.0 / V : V;
    const double sign = cut ? -1.0 : 1.0;
    switch (type)
    {
    case peqTypeOff:
        return 0.0;
    case peqTypePeq:
        return cookbookPeakDb(f, f0, g, q);
    case peqTypeLs6:
        // For s near 0 the ratio is B, the full shelf gain, and for large s it goes to 1, so only
        // the lows are lifted.
        return sign * analogueDb([&](cplx s) { return (s + B) / (s + 1.0); }, f, f0);
    case peqTypeLs12:
        // The middle term sqrt(2 * B) gives the numerator the same Butterworth damping as the
        // denominator, with its own corner at sqrt(B).
        return sign * analogueDb([&](cplx s)
                                 { return (s * s + std::sqrt(2 * B) * s + B) / (s * s + r2 * s + 1.0); },
                                 f, f0);
    case peqTypeHs6:
        // The high shelves swap the ends: B now multiplies the highest power of s, so the gain is
        // 1 at the bottom and B at the top.
        return sign * analogueDb([&](cplx s) { return (B * s + 1.0) / (s + 1.0); }, f, f0);
    case peqTypeHs12:
        return sign *
               analogueDb([&](cplx s)
                          { return (B * s * s + std::sqrt(2 * B) * s + 1.0) / (s * s + r2 * s + 1.0); },
                          f, f0);
    case peqTypeLc12:
        // The two cuts ignore g and q. At the corner s = j leaves 1 / sqrt(2), which is -3.01 dB,
        // for the low cut and the high cut alike.
        return analogueDb([&](cplx s) { return s * s / (s * s + r2 * s + 1.0); }, f, f0);
    case peqTypeHc12:
        return analogueDb([&](cplx s) { return 1.0 / (s * s + r2 * s + 1.0); }, f, f0);
    }
    return 0.0;
}

// Fourth-order Butterworth: |H|^2 = w^8 / (1 + w^8) (high pass) or 1 / (1 + w^8).
double butterworth4Db(bool lowPass, double f, double f0)
{
    // At the corner w8 is 1, so both forms give 10 * log10(1/2) = -3.01 dB.
    const double w8 = std::pow(warped(f, f0), 8.0);
    return 10.0 * std::log10(lowPass ? 1.0 / (1.0 + w8) : w8 / (1.0 + w8));
}

// Comparing bytes shows any change to a bank, even one between 0 and -0 that a float comparison
// would miss. BiquadBank has to stay trivially copyable for this.
template <int N> std::vector<unsigned char> bytesOf(const BiquadBank<N>& bank)
{
    std::vector<unsigned char> bytes(sizeof bank);
    std::memcpy(bytes.data(), &bank, sizeof bank);
    return bytes;
}
} // namespace

// A plain TEST without the fixture, as it looks at the curves captured earlier and not at the
// banks' present state.
TEST(ResponseMathStart, AllCurvesAreExactlyFlat)
{
    for (size_t i = 0; i < freshCurves.peq.size(); ++i)
    {
        EXPECT_EQ(freshCurves.peq[i], 0.0f) << i;
        EXPECT_EQ(freshCurves.xover[i], 0.0f) << i;
        EXPECT_EQ(freshCurves.hwl[i], 0.0f) << i;
    }
}

struct BandCase
{
    const char* name;
    int type;
    float freq, gain, q;
    double tolerance; // graph units
};

// Every design against its reference over the audio band, in the graph's units
// (peqResponse is twice the gain in dB). Designs and evaluation are single
// precision at 96 kHz, so bands far below 1 kHz, where K squared nears the
// float resolution of 1, are only good to about a pixel of the graph (0.5
// units); above that the curves are exact to a few thousandths.
TEST_F(ResponseMath, EveryEqTypeMatchesItsReferenceFilter)
{
    const BandCase cases[] = {
        {"PEQ boost", peqTypePeq, 1000.0f, 6.0f, 1.0f, 0.005},
        {"PEQ narrow cut", peqTypePeq, 1500.0f, -12.0f, 8.0f, 0.01},
        {"PEQ wide", peqTypePeq, 5000.0f, 15.0f, 0.15f, 0.005},
        {"PEQ narrow low cut", peqTypePeq, 250.0f, -12.0f, 8.0f, 0.15},
        {"PEQ low", peqTypePeq, 40.0f, 9.0f, 2.0f, 0.6},
        {"LS6 boost", peqTypeLs6, 100.0f, 6.0f, 1.0f, 0.005},
        {"LS6 cut", peqTypeLs6, 300.0f, -9.0f, 1.0f, 0.005},
        {"LS12 boost", peqTypeLs12, 200.0f, 12.0f, 1.0f, 0.02},
        {"LS12 cut", peqTypeLs12, 150.0f, -15.0f, 1.0f, 0.06},
        {"LS12 mid", peqTypeLs12, 2000.0f, -6.0f, 1.0f, 0.005},
        {"HS6 boost", peqTypeHs6, 8000.0f, 6.0f, 1.0f, 0.005},
        {"HS6 cut", peqTypeHs6, 3000.0f, -10.0f, 1.0f, 0.005},
        {"HS12 boost", peqTypeHs12, 10000.0f, 15.0f, 1.0f, 0.005},
        {"HS12 cut", peqTypeHs12, 4000.0f, -8.0f, 1.0f, 0.005},
        {"LC12", peqTypeLc12, 1000.0f, 0.0f, 1.0f, 0.05},
        {"LC12 low", peqTypeLc12, 100.0f, 0.0f, 1.0f, 0.6},
        {"HC12", peqTypeHc12, 5000.0f, 0.0f, 1.0f, 0.005},
    };
    for (const auto& c : cases)
    {
        // Each case reuses band 0, so a design must fully replace the one before it while the
        // other bands stay flat.
        setPeqSection(0, c.type, c.freq, c.gain, c.q);
        for (float f : logSweep())
        {
            const double expected = 2.0 * referenceBandDb(c.type, f, c.freq, c.gain, c.q);
            // -80 units are -40 dB. Only the low and high cuts fall that far, as the deepest band
            // gain in the table is -12 dB.
            if (expected < -80.0) // below the graph's range
                continue;
            EXPECT_NEAR(peqResponse(f), expected, c.tolerance) << c.name << " at " << f << " Hz";
        }
    }
}

TEST_F(ResponseMath, PeakOfSixDbReadsTwelveUnits)
{
    // At its centre a peaking band has exactly its set gain, 2 * 6 = 12 units, and at both ends of
    // the audio band it has all but faded out.
    setPeqSection(2, peqTypePeq, 1000.0f, 6.0f, 1.0f);
    EXPECT_NEAR(peqResponse(1000.0f), 12.0f, 1e-3f);
    EXPECT_NEAR(peqResponse(20.0f), 0.0f, 0.05f);
    EXPECT_NEAR(peqResponse(20000.0f), 0.0f, 0.05f);
}

TEST_F(ResponseMath, OffBandIsIdentityAndAddsExactlyNothing)
{
    setPeqSection(0, peqTypePeq, 700.0f, 5.0f, 2.0f);
    std::vector<float> alone;
    for (float f : logSweep())
        alone.push_back(peqResponse(f));

    // Band 1 gets a real shelf before it is switched off, with the same frequency and gain, so
    // that coefficients left over from the shelf would be noticed.
    setPeqSection(1, peqTypeHs12, 3000.0f, 9.0f, 1.0f);
    setPeqSection(1, peqTypeOff, 3000.0f, 9.0f, 1.0f);
    // With b0 = 1 and the rest 0 the section's transfer function is 1, whose logarithm is exactly
    // 0. That is why the sweep below can ask for equality rather than closeness.
    EXPECT_EQ(peqBank.b0[1], 1.0f);
    EXPECT_EQ(peqBank.b1[1], 0.0f);
    EXPECT_EQ(peqBank.b2[1], 0.0f);
    EXPECT_EQ(peqBank.a1[1], 0.0f);
    EXPECT_EQ(peqBank.a2[1], 0.0f);
    const auto sweep = logSweep();
    for (size_t i = 0; i < sweep.size(); ++i)
        EXPECT_EQ(peqResponse(sweep[i]), alone[i]) << sweep[i];
}

TEST_F(ResponseMath, BoostAndCutAreMirrorImages)
{
    const BandCase cases[] = {
        {"PEQ", peqTypePeq, 1000.0f, 6.0f, 1.0f, 5e-3},
        {"PEQ narrow", peqTypePeq, 600.0f, 12.0f, 6.0f, 5e-3},
        {"PEQ narrow low", peqTypePeq, 120.0f, 12.0f, 6.0f, 0.5},
        {"LS6", peqTypeLs6, 200.0f, 9.0f, 1.0f, 5e-3},
        {"LS12", peqTypeLs12, 800.0f, 15.0f, 1.0f, 5e-3},
        {"LS12 low", peqTypeLs12, 100.0f, 15.0f, 1.0f, 0.1},
        {"HS6", peqTypeHs6, 6000.0f, 4.5f, 1.0f, 5e-3},
        {"HS12", peqTypeHs12, 2000.0f, 15.0f, 1.0f, 5e-3},
    };
    for (const auto& c : cases)
        for (float f : logSweep())
        {
            // Boost and cut take turns in the same band at each frequency. Their linear gains
            // should multiply to 1, so their values in dB must add up to 0.
            setPeqSection(0, c.type, c.freq, c.gain, c.q);
            const float boost = peqResponse(f);
            setPeqSection(0, c.type, c.freq, -c.gain, c.q);
            EXPECT_NEAR(boost + peqResponse(f), 0.0f, c.tolerance) << c.name << " at " << f << " Hz";
        }
}

TEST_F(ResponseMath, ShelvesAtZeroDbAreFlat)
{
    for (int type : {peqTypeLs6, peqTypeLs12, peqTypeHs6, peqTypeHs12})
    {
        // At 0 dB the numerator and denominator of a shelf are the same polynomial, so only
        // rounding may remain.
        setPeqSection(3, type, 500.0f, 0.0f, 1.0f);
        for (float f : logSweep())
            EXPECT_NEAR(peqResponse(f), 0.0f, 1e-3f) << "type " << type << " at " << f << " Hz";
    }
}

TEST_F(ResponseMath, CutsAreThreeDbDownAtTheirCorner)
{
    setPeqSection(0, peqTypeLc12, 100.0f, 0.0f, 1.0f);
    // -3.0103 dB is -6.0206 units. The tolerance at 100 Hz is wider than at 8 kHz because single
    // precision suffers at low corners.
    EXPECT_NEAR(peqResponse(100.0f), -6.0206f, 0.05f);
    setPeqSection(0, peqTypeHc12, 8000.0f, 0.0f, 1.0f);
    EXPECT_NEAR(peqResponse(8000.0f), -6.0206f, 0.01f);
}

TEST_F(ResponseMath, QOnlyShapesPeakingBands)
{
    for (int type : {peqTypeLs6, peqTypeLs12, peqTypeHs6, peqTypeHs12, peqTypeLc12, peqTypeHc12})
        for (float gain : {-7.0f, 7.0f})
        {
            // Two extreme Q values must give the same bank byte for byte, for cuts and boosts, so
            // Q can't have entered the design of these types.
            setPeqSection(0, type, 900.0f, gain, 0.15f);
            const auto wide = bytesOf(peqBank);
            setPeqSection(0, type, 900.0f, gain, 12.0f);
            EXPECT_EQ(bytesOf(peqBank), wide) << "type " << type << " gain " << gain;
        }

    setPeqSection(0, peqTypePeq, 900.0f, 7.0f, 0.15f);
    const float wide = peqResponse(300.0f);
    setPeqSection(0, peqTypePeq, 900.0f, 7.0f, 12.0f);
    // 300 Hz lies well below the centre of 900 Hz: a wide peak still lifts the curve there, a
    // narrow one hardly. This is the counterpart to the loop above, showing that Q does count for
    // peaking bands.
    EXPECT_LT(peqResponse(300.0f), wide - 1.0f);
}

TEST_F(ResponseMath, UnknownTypeOrIndexChangesNothing)
{
    int hookCalls = 0;
    // The hook runs once for each accepted EQ design, so a count that stays at 2 proves that a
    // refused call never got as far as moving a marker.
    setPeqMarkerHook([&](int, float) { ++hookCalls; });
    setPeqSection(1, peqTypePeq, 400.0f, 3.0f, 1.0f);
    setPeqSection(2, peqTypeLs6, 90.0f, 3.0f, 1.0f);
    ASSERT_EQ(hookCalls, 2);
    const auto bank = bytesOf(peqBank);
    const float curve = peqResponse(400.0f);

    const struct
    {
        // Three unknown types on the valid band 1, then a valid type on the indices 4 and -1, just
        // beyond either end of bands 0 to 3.
        int index, type;
    } cases[] = {{1, 9}, {1, 8}, {1, -1}, {4, peqTypePeq}, {-1, peqTypePeq}};
    for (const auto& c : cases)
    {
        setPeqSection(c.index, c.type, 5000.0f, -12.0f, 4.0f);
        EXPECT_EQ(bytesOf(peqBank), bank) << c.index << "/" << c.type;
        EXPECT_EQ(peqResponse(400.0f), curve);
        EXPECT_EQ(peqBandFreq[1], 400.0f);
        EXPECT_EQ(hookCalls, 2);
    }

    const auto hwl = bytesOf(hwlBank);
    setHwlSection(8, 1000.0f, 6.0f, 1.0f);
    setHwlSection(-1, 1000.0f, 6.0f, 1.0f);
    EXPECT_EQ(bytesOf(hwlBank), hwl);
}

TEST_F(ResponseMath, DesigningABandMovesItsMarkerButSelectsNothing)
{
    std::vector<std::pair<int, float>> moves;
    setPeqMarkerHook([&](int index, float hz) { moves.emplace_back(index, hz); });
    setPeqSection(3, peqTypeHc12, 12000.0f, 0.0f, 1.0f);
    // Switching a band off still reports its frequency, so the marker moves for a band that shapes
    // nothing.
    setPeqSection(1, peqTypeOff, 250.0f, 0.0f, 1.0f);
    EXPECT_EQ(moves, (std::vector<std::pair<int, float>>{{3, 12000.0f}, {1, 250.0f}}));
    EXPECT_EQ(peqBandFreq[3], 12000.0f);
    EXPECT_EQ(peqBandFreq[1], 250.0f);
    // Which band is selected is the user's doing, not the last design's.
    selectedBand = 2;
    setPeqSection(1, peqTypePeq, 500.0f, 3.0f, 1.0f);
    setXoverSections(80.0f, 0.0f);
    EXPECT_EQ(selectedBand, 2);
    // The EQ design above added the third move; the crossover has no marker and must add none.
    EXPECT_EQ(moves.size(), 3u);
}

TEST_F(ResponseMath, FeedbackFiltersArePeakingInDecibels)
{
    setHwlSection(5, 2000.0f, -12.0f, 10.0f);
    setHwlSection(6, 300.0f, 4.0f, 2.0f);
    // Two overlapping bands show that the sections work in series, as their gains in dB add up.
    // There is no factor of 2 here, unlike for the EQ.
    for (float f : logSweep())
        EXPECT_NEAR(hwlResponse(f),
                    cookbookPeakDb(f, 2000.0, -12.0, 10.0) + cookbookPeakDb(f, 300.0, 4.0, 2.0), 0.01)
            << f << " Hz";
    // The band at 300 Hz still adds a little at 2 kHz, so the reading isn't exactly -12 and the
    // expected value includes that remainder.
    EXPECT_NEAR(hwlResponse(2000.0f), -12.0f + cookbookPeakDb(2000.0, 300.0, 4.0, 2.0), 1e-3);

    setHwlSection(5, 2000.0f, 0.0f, 10.0f);
    setHwlSection(6, 300.0f, 0.0f, 2.0f);
    // A peaking band at 0 dB has the same numerator and denominator, so the sweep must read
    // exactly 0.
    for (float f : logSweep())
        EXPECT_EQ(hwlResponse(f), 0.0f) << f << " Hz";
}

TEST_F(ResponseMath, CrossoverIsFourthOrderButterworth)
{
    const struct
    {
        float corner;
        double tolerance; // float precision again, as for the EQ bands
    } corners[] = {{1000.0f, 0.02}, {100.0f, 0.6}};
    for (bool sub : {false, true})
        for (const auto& c : corners)
        {
            // Set before the design call: false asks for a high pass, true for a low pass.
            subwooferFlag = sub;
            setXoverSections(c.corner, 0.0f);
            for (float f : logSweep())
            {
                const double expected = 2.0 * butterworth4Db(sub, f, c.corner);
                if (expected < -80.0) // below the graph's range
                    continue;
                EXPECT_NEAR(xoverResponse(f), expected, c.tolerance)
                    << (sub ? "low" : "high") << " pass at " << c.corner << ", " << f << " Hz";
            }
            // Two second-order sections make up the fourth order. Sections 2 and 3 aren't needed
            // and must stay neutral, which is sampled here with one coefficient of each.
            EXPECT_EQ(xoverBank.b0[2], 1.0f);
            EXPECT_EQ(xoverBank.a2[3], 0.0f);
        }
}

TEST_F(ResponseMath, CrossoverAtOneHundredHz)
{
    // Two units per dB, 24 dB per octave.
    setXoverSections(100.0f, 0.0f);
    EXPECT_NEAR(xoverResponse(100.0f), -6.0206f, 0.05f);
    // One octave is 24 dB and so 48 units. Both points lie at least an octave below the corner,
    // where the bend of the curve shifts the reading by only about 0.03 units.
    EXPECT_NEAR(xoverResponse(50.0f) - xoverResponse(25.0f), 48.0f, 0.5f);
    EXPECT_NEAR(xoverResponse(1000.0f), 0.0f, 0.05f);

    subwooferFlag = true;
    setXoverSections(100.0f, 0.0f);
    EXPECT_NEAR(xoverResponse(100.0f), -6.0206f, 0.05f);
    // The low pass is the mirror image, so its slope is measured from two octaves above the corner
    // to three.
    EXPECT_NEAR(xoverResponse(400.0f) - xoverResponse(800.0f), 48.0f, 0.5f);
    EXPECT_NEAR(xoverResponse(20.0f), 0.0f, 0.05f);
}

TEST_F(ResponseMath, CrossoverLevelShiftsTheCurveTwice)
{
    setXoverSections(120.0f, 0.0f);
    const float atZero = xoverResponse(1000.0f);
    setXoverSections(120.0f, 2.5f);
    // 1 kHz is far inside the pass band, so the level alone makes the difference: 2.5 dB are 5
    // units.
    EXPECT_FLOAT_EQ(xoverResponse(1000.0f), atZero + 5.0f);
    EXPECT_EQ(xoverLevelDb, 2.5f);
}

TEST_F(ResponseMath, CrossoverAtOrBelowTwentyHzIsFlat)
{
    for (bool sub : {false, true})
        for (float off : {20.0f, 10.0f, 0.0f})
        {
            subwooferFlag = sub;
            // A real crossover comes first so that its sections have to be cleared by the second
            // call. The level still applies when the filter is off: -3 dB read as exactly -6 units
            // at every frequency.
            setXoverSections(150.0f, 0.0f);
            setXoverSections(off, -3.0f);
            for (float f : logSweep())
                EXPECT_EQ(xoverResponse(f), -6.0f) << off << " Hz crossover at " << f;
        }
}

TEST(FreqToPosition, MapsTheAudioBandOntoZeroToOne)
{
    const struct
    {
        float freq, position, tolerance;
    } cases[] = {
        {20.0f, 0.0f, 1e-6f},         {20000.0f, 1.0f, 1e-6f}, {632.456f, 0.5f, 1e-5f},
        {200.0f, 1.0f / 3.0f, 1e-5f}, {0.0f, -2.1003f, 1e-3f}, {-5.0f, -2.1003f, 1e-3f},
        {10.0f, -0.100343f, 1e-5f},
    };
    // The expected values follow log10(f / 20) / 3: 200 Hz gives 1/3, and 10 Hz, below the band,
    // gives -0.100343 and isn't clamped to 0. Zero and negative input share -2.1003, the position
    // of 0.00001 Hz, so the logarithm never sees them as they are.
    for (const auto& c : cases)
        EXPECT_NEAR(freqToPosition(c.freq), c.position, c.tolerance) << c.freq;

    // Going to a frequency and back must return the same position, both ends included.
    for (float x : {0.0f, 0.25f, 0.5f, 0.999f, 1.0f})
        EXPECT_NEAR(freqToPosition(positionToFreq(x)), x, 1e-5f);
}

// The graph's 660 sample points with four active bands: the same sections
// through JUCE's double-precision evaluation.
TEST_F(ResponseMath, AgreesWithJuceAtEveryGraphPoint)
{
    setPeqSection(0, peqTypeLs12, 120.0f, 4.0f, 1.0f);
    setPeqSection(1, peqTypePeq, 500.0f, -6.0f, 2.0f);
    setPeqSection(2, peqTypePeq, 2500.0f, 5.0f, 1.4f);
    setPeqSection(3, peqTypeHs6, 8000.0f, -3.0f, 1.0f);
    // Taken after the four designs, because it is built from the coefficients the bank holds at
    // this moment.
    const auto sections = testing_support::juceSections(peqBank);
    for (int i = 0; i < 660; ++i)
    {
        const float f = testing_support::graphSamplePoint(i, 660);
        // Halving turns graph units back into dB, so the tolerance is 0.05 dB for the sum of all
        // four bands.
        EXPECT_NEAR(peqResponse(f) / 2.0, testing_support::juceGainDb(sections, f), 0.05) << f << " Hz";
    }
}
