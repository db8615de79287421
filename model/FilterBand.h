#pragma once

#include "model/Cparam.h"
#include "model/MessageNode.h"

/** One filter of a bank, numbered "01", "02", ... (tags sfff): type,
    frequency, gain and quality. The banks differ only in their ranges, which
    the numbered nodes built on it choose. */
class FilterBand : public MessageNode
{
public:
    /** A band's id is its number (from 1) times this. */
    static constexpr int idStep = 256;
    /** The index within its bank (from 0) of the band with id `id`; negative
        for a node that is no numbered band. */
    static constexpr int indexOf(int id) { return id / idStep - 1; }

    Cparam& type;
    Cparam& freq;
    Cparam& gain;
    Cparam& qual;

protected:
    /** Band `number` (from 1) of group `group`, adopting the four parameters
        in message order. */
    FilterBand(int number, int group, Cparam* typeParam, Cparam* freqParam, Cparam* gainParam,
               Cparam* qualParam);
};
