/*
 * Adopts the four parameters in the order the members are declared, which sets their message
 * order.
 */
#include "model/FilterBand.h"

FilterBand::FilterBand(int number, int group, Cparam* typeParam, Cparam* freqParam, Cparam* gainParam,
                       Cparam* qualParam)
    : MessageNode(number, "%02d", group, number * idStep), type(adopt(typeParam)), freq(adopt(freqParam)),
      gain(adopt(gainParam)), qual(adopt(qualParam))
{
}
