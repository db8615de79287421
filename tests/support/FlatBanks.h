#pragma once

#include "display/ResponseMath.h"
#include "model/ModelCatalogue.h"

namespace testing_support
{
/** Every display bank flat, no marker hook, not a subwoofer: the banks are
    process-wide, so tests of them start and end here. */
inline void flattenBanks()
{
    subwooferFlag = false;
    setPeqMarkerHook({});
    for (int i = 0; i < 4; ++i)
        setPeqSection(i, peqTypeOff, 1000.0f, 0.0f, 1.0f);
    for (int i = 0; i < 8; ++i)
        setHwlSection(i, 1000.0f, 0.0f, 1.0f);
    setXoverSections(20.0f, 0.0f);
}
} // namespace testing_support
