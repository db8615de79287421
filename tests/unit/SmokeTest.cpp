/*
 * Checks that subwooferFlag is false when no code has set it yet.
 */
#include "model/ModelCatalogue.h"

#include <gtest/gtest.h>

TEST(Build, SubwooferFlagStartsFalse)
{
    EXPECT_FALSE(subwooferFlag);
}
