#include "display/PageStyle.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <vector>

// A knob's text box writes its value as the framework's own text would,
// digit for digit: every step of the gain knob's range as the slider snaps
// it, values on and beside a rounding tie or their step, signs of zero, large and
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
    // Steps and halves of steps of every place, and the edges where a value
    // counts as near its step: the text must not depend on how it is written.
    for (int k = -2500; k <= 2500; ++k)
        for (const double scale : {10.0, 100.0, 1000.0})
            for (const double offset : {0.0, 0.5, 0.2499, 0.2501, -0.2499, -0.2501, 0.4999999, 1e-9})
                values.push_back((k + offset) / scale);
    for (const double large : {999999999.95, 99999999999.9, 999999999999.9, 1e12, 123456789012.345, 4e18})
    {
        values.push_back(large);
        values.push_back(-large);
    }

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
