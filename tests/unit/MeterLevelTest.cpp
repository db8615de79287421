#include "display/MeterLevel.h"

#include <gtest/gtest.h>

#include <limits>

TEST(MeterLevel, ConvertsAmplitudesLikeTheMeterShowsThem)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        float amplitude;
        int db;
    } cases[] = {
        {1.0f, 1},       // 0 dB + 1.2, truncated
        {0.001f, -58},   // -58.8 truncates toward zero
        {0.5f, -4},      // -6.02 + 1.2 = -4.82
        {2.0f, 7},       // above full scale is shown, not clamped
        {0.00088f, -59}, // -59.9 is above the floor
        {0.00087f, -60}, // -60.01 is not
        {0.0f, -60},
        {-0.5f, -60},
        {nan, -60},
        {inf, -60},
        {-inf, -60},
        {std::numeric_limits<float>::max(), 771},
        {std::numeric_limits<float>::denorm_min(), -60},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.amplitude);
        EXPECT_EQ(meterLevelDb(c.amplitude), c.db);
    }
}
