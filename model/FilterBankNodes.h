#pragma once

#include "model/FilterBand.h"

#include <vector>

/** One band of the parametric EQ ("/peq/01".."/peq/04", tags sfff): type
    (8 names), frequency 20..20000 Hz (600 logarithmic steps), gain -15..+15 dB
    (0.1 dB), quality 0.1..10 (100 logarithmic steps). */
class Cpeq final : public FilterBand
{
public:
    /** Type names by code, as on the wire and in preset files. */
    static const char* const typeNames[8];

    /** Band `number` (from 1) of the section of group `group`. */
    Cpeq(int number, int group);
};

/** One feedback-suppression filter ("/hwl/01".."/hwl/08", tags sfff): type
    (4 names), frequency 20..20000 Hz (600 logarithmic steps), gain -30..0 dB
    (1 dB), quality 10..60 (6 linear steps). */
class Chwl final : public FilterBand
{
public:
    /** Type names by code, as on the wire and in preset files. */
    static const char* const typeNames[4];

    /** Filter `number` (from 1) of the section of group `group`. */
    Chwl(int number, int group);
};

/** "peq": the four parametric EQ bands, "01" to "04". No message of its own. */
class Cpeqsection : public Cnode
{
public:
    static constexpr int bandCount = 4;

    Cpeqsection();

    /** The bands in number order (they are also the children, owned by the
        node). */
    std::vector<Cpeq*> bands;
};

/** "hwl": the eight feedback filters, "01" to "08". No message of its own. */
class Chwlsection : public Cnode
{
public:
    static constexpr int bandCount = 8;

    Chwlsection();

    /** The filters in number order (they are also the children, owned by the
        node). */
    std::vector<Chwl*> bands;
};
