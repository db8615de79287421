/*
 * Builds the two filter sections out of numbered bands, each band kind handing its own ranges and
 * text formats to FilterBand.
 */
#include "model/FilterBankNodes.h"

namespace
{
constexpr int peqGroup = 2;
constexpr int hwlGroup = 3;
} // namespace

// A name's position is its type code, so the order must stay fixed and the count passed to
// Cparam::choice must match.
const char* const Cpeq::typeNames[8] = {"OFF", "PEQ", "LS6", "LS12", "HS6", "HS12", "LC12", "HC12"};

const char* const Chwl::typeNames[4] = {"OFF", "AUTOM", "SNGL", "LOCK"};

Cpeq::Cpeq(int number, int group)
    : FilterBand(number, group, Cparam::choice("type", group, 8, typeNames),
                 Cparam::logarithmic("freq", group, 20.0f, 20000.0f, 600, "%5.1f"),
                 Cparam::linear("gain", group, -15.0f, 15.0f, 300, "%+5.1f"),
                 Cparam::logarithmic("qual", group, 0.1f, 10.0f, 100, "%4.2f"))
{
}

Chwl::Chwl(int number, int group)
    : FilterBand(number, group, Cparam::choice("type", group, 4, typeNames),
                 Cparam::logarithmic("freq", group, 20.0f, 20000.0f, 600, "%5.1f"),
                 Cparam::linear("gain", group, -30.0f, 0.0f, 30, "%+5.1f"),
                 Cparam::linear("qual", group, 10.0f, 60.0f, 6, "%4.1f"))
{
}

Cpeqsection::Cpeqsection() : Cnode("peq", peqGroup, 0)
{
    // Numbering starts at 1 because the id is the number times idStep: band 1 gets id 256, which
    // indexOf turns back into 0.
    for (int n = 1; n <= bandCount; ++n)
        bands.push_back(&adopt(new Cpeq(n, peqGroup)));
}

Chwlsection::Chwlsection() : Cnode("hwl", hwlGroup, 0)
{
    for (int n = 1; n <= bandCount; ++n)
        bands.push_back(&adopt(new Chwl(n, hwlGroup)));
}
