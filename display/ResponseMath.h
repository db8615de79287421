#pragma once

#include <cstddef>
#include <functional>

/*  The editor's own copy of three of the speaker's filter chains, as biquad
    sections designed from the values the pages hold, and their magnitude
    responses for the EQ graph.

    A section is H(z) = (b0 + b1 z^-1 + b2 z^-2) / (1 + a1 z^-1 + a2 z^-2);
    a1 and a2 are stored as they stand in the denominator (plus signs).

    Everything here is static state used only on the message thread: the
    design functions are called by the pages, the response functions by the
    graph's paint. Nothing resets the banks; a section changes only when it is
    designed again.
*/

/** The sample rate of every design and every evaluation (a constant of the
    display, not a setting). */
constexpr float kDisplaySampleRate = 96000.0f;

/** Type codes of the EQ sections: the position of the type's text ("OFF",
    "PEQ", "LS6", "LS12", "HS6", "HS12", "LC12", "HC12") in the filter type
    table. */
enum PeqFilterType : int
{
    peqTypeOff = 0,  ///< flat
    peqTypePeq = 1,  ///< peaking, gain and Q
    peqTypeLs6 = 2,  ///< first-order low shelf, gain
    peqTypeLs12 = 3, ///< second-order low shelf, gain, fixed Q 1/sqrt 2
    peqTypeHs6 = 4,  ///< first-order high shelf, gain
    peqTypeHs12 = 5, ///< second-order high shelf, gain, fixed Q 1/sqrt 2
    peqTypeLc12 = 6, ///< second-order Butterworth high pass
    peqTypeHc12 = 7, ///< second-order Butterworth low pass
    peqTypeCount = 8
};

/** N biquad sections as five parallel arrays. */
template <int N> struct BiquadBank
{
    static constexpr int numSections = N;
    static constexpr std::size_t size = static_cast<std::size_t>(N);
    float b0[size];
    float b1[size];
    float b2[size];
    float a1[size];
    float a2[size];
};

/** The four EQ bands (designed by setPeqSection). */
extern BiquadBank<4> peqBank;
/** The crossover display filter; only sections 0 and 1 are ever designed,
    2 and 3 stay identity. */
extern BiquadBank<4> xoverBank;
/** The eight feedback filters (designed by setHwlSection). */
extern BiquadBank<8> hwlBank;

/** The frequency (Hz) last designed into each EQ section; 0 until then. */
extern float peqBandFreq[4];
/** The level offset (dB) of the crossover curve, set by setXoverSections. */
extern float xoverLevelDb;
/** The EQ band whose marker the graph highlights: the one the user last
    edited or touched (EQGraph::setSelectedBand). Starts at 0. */
extern int selectedBand;

/** Designs EQ section `index` (0..3) as filter type `type` (a PeqFilterType)
    at `freqHz` with `gainDb` and `q` (q is used by "PEQ" only). Then stores
    the frequency in peqBandFreq, makes the band the selected one and calls
    the marker hook. A type outside 0..7, or an index outside 0..3, changes
    nothing at all. Frequencies must lie well below 24 kHz and q above 0. */
void setPeqSection(int index, int type, float freqHz, float gainDb, float q);

/** Designs the crossover display filter, a fourth-order Butterworth (low pass
    when subwooferFlag is set, else high pass) at `freqHz`, as xoverBank
    sections 0 and 1; a frequency of 20 Hz or less makes both flat. Stores
    `levelDb` in xoverLevelDb and selects band 0. */
void setXoverSections(float freqHz, float levelDb);

/** Designs feedback filter `index` (0..7) as a peaking filter, whatever its
    type: 0 dB gives a flat section. An index outside 0..7 changes nothing. */
void setHwlSection(int index, float freqHz, float gainDb, float q);

/** The kind of function the EQ graph holds for the curve it draws. */
using ResponseFunction = float (*)(float);

/** A frequency on the unit circle, as every section's magnitude reads it. */
struct UnitCirclePoint
{
    float c, s;   ///< cosine and sine of the frequency's angle
    float c2, s2; ///< the same of twice the angle
};
UnitCirclePoint unitCirclePoint(float freqHz);

/** A bank's sections as the response functions read them, whatever their number. */
struct BankSections
{
    int count;
    const float *b0, *b1, *b2, *a1, *a2;
};

/** The squared magnitude of section `index` of `bank` at `point`. */
float sectionSquaredMagnitude(const BankSections& bank, int index, const UnitCirclePoint& point);

/** How one of the response functions below makes its value: factor times the
    base-10 logarithm of the product of its bank's sections' squared
    magnitudes, taken in the sections' order, plus offset. A caller that keeps
    each section's magnitude can so evaluate again only the sections that
    changed and still get the function's own values. */
struct ResponseRecipe
{
    BankSections bank;
    float factor;
    float offset;
};

/** The recipe of `function` with the banks' present values, when it is
    peqResponse, xoverResponse or hwlResponse; false for any other function. */
bool recipeOf(ResponseFunction function, ResponseRecipe& recipe);

/** The value a recipe gives for `product`, the product of its sections'
    squared magnitudes. */
float recipeValue(const ResponseRecipe& recipe, float product);

/** The EQ bank's response at `freqHz`, in half-decibel units (twice the
    gain in dB). */
float peqResponse(float freqHz);
/** The crossover's response at `freqHz` plus its level, in half-decibel
    units. */
float xoverResponse(float freqHz);
/** The feedback bank's response at `freqHz` in dB. */
float hwlResponse(float freqHz);

/** Horizontal position of a frequency on the graph: 0 at 20 Hz, 1 at 20 kHz,
    logarithmic; frequencies below 0.00001 Hz are taken as 0.00001 Hz. */
float freqToPosition(float freqHz);

/** The inverse of freqToPosition: 20 * 1000^position, in Hz. */
float positionToFreq(float position);

/** Called by setPeqSection with (index, Hz) after a band was designed, so the
    EQ graph can move that band's marker. Empty by default; pass an empty
    function to detach. */
void setPeqMarkerHook(std::function<void(int index, float freqHz)> hook);
