#include "display/PageStyle.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <vector>

// A knob's text box writes its value as the framework's own text would,
// digit for digit: every step of the gain knob's range as the slider snaps
// it, values on and beside a rounding tie, signs of zero, large and
// non-finite values, and in any locale the machine has.
TEST(DecimalText, WritesWhatTheFrameworksNumberTextWrites)
{
    std::vector<double> values{0.25,
                               0.15,
                               0.05,
                               -0.05,
                               -0.0,
                               -1e-17,
                               1e-17,
                               2.675,
                               14.95,
                               1e15,
                               -1e15,
                               123456.789,
                               0.45,
                               1.0 / 3.0,
                               -2.0 / 3.0,
                               std::numeric_limits<double>::infinity(),
                               std::numeric_limits<double>::quiet_NaN(),
                               1e300};
    const juce::NormalisableRange<double> gain(-15.0, 15.0, 0.1);
    for (int step = 0; step <= 300; ++step)
        values.push_back(gain.snapToLegalValue(-15.0 + step * 0.1));

    for (const char* locale : {"C", "de_DE.UTF-8", "fr_FR.UTF-8", "ru_RU.UTF-8"})
    {
        if (std::setlocale(LC_NUMERIC, locale) == nullptr)
            continue;
        for (const double value : values)
            for (const int decimals : {0, 1, 2, 3})
                EXPECT_EQ(PageStyle::decimalText(value, decimals), juce::String(value, decimals))
                    << locale << " " << value << " with " << decimals << " decimals";
    }
    std::setlocale(LC_NUMERIC, "C");
}
