#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>

namespace testing_support
{
/** The seed of a test that draws random cases: KORVANE_TEST_SEED when it is
    set (to replay a failed run), else a fresh one. Either way the test should
    show it with seedTrace(), so that a failure names the seed that found it. */
inline unsigned testSeed()
{
    if (const char* text = std::getenv("KORVANE_TEST_SEED"))
    {
        char* end = nullptr;
        const unsigned long value = std::strtoul(text, &end, 10);
        if (*text != '\0' && *end == '\0')
            return static_cast<unsigned>(value);
        ADD_FAILURE() << "KORVANE_TEST_SEED is not a decimal number: \"" << text << "\"";
    }
    return static_cast<unsigned>(std::random_device{}());
}

/** The line a failure shows: the seed and how to run with it again. */
inline std::string seedTrace(unsigned seed)
{
    return "seed " + std::to_string(seed) + " (KORVANE_TEST_SEED=" + std::to_string(seed) + " replays it)";
}
} // namespace testing_support
