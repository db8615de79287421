/*
 * Pins down the text form of numbers: formatText() writes them in printf style with an extra k
 * notation, and parseNumber() reads them back. formatText() returns the count of characters it
 * wrote and parseNumber() the count it used, where 0 means no number. Both must use a decimal
 * point whatever the C locale says. The tables hold ordinary values; the separate tests cover
 * small buffers, non-finite values and very long input.
 */
#include "model/NumberText.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <string>

namespace
{
std::string formatDouble(const char* format, double v)
{
    char buffer[128];
    formatText(buffer, sizeof(buffer), format, v);
    return buffer;
}

// Separate from formatDouble() so that an integer format gets a real int.
std::string formatInt(const char* format, int v)
{
    char buffer[128];
    formatText(buffer, sizeof(buffer), format, v);
    return buffer;
}
} // namespace

TEST(FormatText, FloatFormatsOfTheParameters)
{
    struct Case
    {
        const char* format;
        double value;
        const char* expected;
    };
    // The width is a minimum, so -29.5 keeps its five characters in "%4.1f". Halves round away
    // from zero: 2.5 becomes 3, where printf commonly gives 2. With the k flag, 2500 becomes 2k5,
    // the k standing in for the point, while 999 stays as it is. A negative value that rounds to
    // zero keeps its sign.
    const Case cases[] = {
        {"%6.2f", 12.5, " 12.50"},
        {"%6.2f", 0.0, "  0.00"},
        {"%6.2f", 300.0, "300.00"},
        {"%5.1f", 1000.0, "1000.0"},
        {"%5.1f", 20.0, " 20.0"},
        {"%5.1f", 399.98, "400.0"},
        {"%+5.1f", -30.0, "-30.0"},
        {"%+5.1f", 0.0, " +0.0"},
        {"%+5.1f", 3.0, " +3.0"},
        {"%+5.1f", -0.04, " -0.0"},
        {"%4.2f", 0.7, "0.70"},
        {"%4.2f", 0.699999, "0.70"},
        {"%4.1f", 18.3333, "18.3"},
        {"%4.1f", -29.5, "-29.5"},
        {"%5.1f", 0.05, "  0.1"},
        {"%08.3f", -1.5, "-001.500"},
        {"%.0f", 2.5, "3"},
        {"%f", 1.25, "1.250000"},
        {"%k5.1f", 2500.0, "  2k5"},
        {"%k5.1f", 999.0, "999.0"},
        {"%+08.2f", 3.25, "+0003.25"},
        {"%5.1f", 19999.95, "20000.0"},
        {"%3.1f", 12345.6, "12345.6"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatDouble(c.format, c.value), c.expected) << c.format << " of " << c.value;
}

TEST(FormatText, IntegersStringsAndLiterals)
{
    struct Case
    {
        const char* format;
        int value;
        const char* expected;
    };
    // The sign counts towards the width and goes before the zeros: -42 in "%05d" is -0042.
    const Case cases[] = {
        {"%d", 180, "180"},  {"%d", -7, "-7"},       {"%02d", 1, "01"},  {"%02d", 12, "12"},
        {"%+d", 5, "+5"},    {"%05d", -42, "-0042"}, {"%4d", 3, "   3"}, {"%x", 255, "ff"},
        {"%4x", 26, "  1a"}, {"%c", 'A', "A"},       {"a%%b", 0, "a%b"}, {"[%d]", 0, "[0]"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatInt(c.format, c.value), c.expected) << c.format << " of " << c.value;

    char buffer[32];
    formatText(buffer, sizeof(buffer), "%s/%s", "/peq", "01");
    EXPECT_STREQ(buffer, "/peq/01");
    // The width pads on the left, and the precision cuts the string to two characters.
    formatText(buffer, sizeof(buffer), "%5s|%.2s", "ab", "xyz");
    EXPECT_STREQ(buffer, "   ab|xy");
}

TEST(FormatText, NeverWritesPastTheBufferAndHandlesNonFinite)
{
    char buffer[4] = {'x', 'x', 'x', 'x'};
    // Three characters and the terminator fill the buffer. The result is what was written, not the
    // full length of 6 that snprintf would return.
    EXPECT_EQ(formatText(buffer, sizeof(buffer), "%6.2f", 12.5), 3);
    EXPECT_STREQ(buffer, " 12");

    char guard[8] = "zzzzzzz";
    // A size of 1 leaves room for the terminator alone.
    EXPECT_EQ(formatText(guard, 1, "%d", 12345), 0);
    EXPECT_STREQ(guard, "");

    EXPECT_EQ(formatDouble("%5.1f", INFINITY), "  inf");
    EXPECT_EQ(formatDouble("%5.1f", -INFINITY), " -inf");
    EXPECT_EQ(formatDouble("%5.1f", NAN), "  nan");
    // A huge but finite value writes all its digits rather than overflowing an int.
    EXPECT_EQ(formatDouble("%.1f", 1e20), "100000000000000000000.0");
}

TEST(FormatText, IgnoresTheLocale)
{
    // Whatever locale is available, the point stays a point.
    const char* candidates[] = {"de_DE.UTF-8", "de_DE", "fr_FR.UTF-8", "C.UTF-8"};
    for (const char* name : candidates)
    {
        // setlocale returns null and changes nothing when the system lacks the locale, so the
        // first one present is used. The German and French ones write a decimal comma.
        if (std::setlocale(LC_NUMERIC, name) != nullptr)
            break;
    }
    EXPECT_EQ(formatDouble("%6.2f", 12.5), " 12.50");
    double v = 0.0;
    EXPECT_EQ(parseNumber("1.5", v), 3);
    EXPECT_DOUBLE_EQ(v, 1.5);
    // The locale belongs to the whole process, so later tests would inherit it.
    std::setlocale(LC_NUMERIC, "C");
}

TEST(ParseNumber, ReadsSignsPointsAndThousands)
{
    struct Case
    {
        const char* text;
        int used;
        double value;
    };
    // Digits after the k are decimals of a thousand: 1k25 is 1 + 0.25 thousands, or 1250. The k
    // takes the place of the point, so a number has one or the other, and reading stops at the
    // second: "1.5k" uses three characters and gives 1.5.
    const Case cases[] = {
        {"10k", 3, 10000.0},   {"1k2", 3, 1200.0},  {"2k", 2, 2000.0},   {"1k25", 4, 1250.0},
        {"1.5.3", 3, 1.5},     {"1.5k", 3, 1.5},    {"1k2k", 3, 1200.0}, {"-3.5", 4, -3.5},
        {"+7", 2, 7.0},        {"12abc", 2, 12.0},  {".5", 2, 0.5},      {"0", 1, 0.0},
        {"100.0 0", 5, 100.0}, {"-0.04", 5, -0.04}, {"4k ", 2, 4000.0},  {"3.", 2, 3.0},
    };
    for (const auto& c : cases)
    {
        double v = -99.0;
        EXPECT_EQ(parseNumber(c.text, v), c.used) << c.text;
        EXPECT_NEAR(v, c.value, 1e-9) << c.text;
    }
}

TEST(ParseNumber, NoDigitIsNoNumber)
{
    for (const char* text : {"", "abc", "-", "+", ".", "k", "-.", " 5", "-k"})
    {
        double v = 42.0;
        EXPECT_EQ(parseNumber(text, v), 0) << '"' << text << '"';
        // The output is left alone when nothing was read, so a caller can keep its old value.
        // Leading spaces are not skipped.
        EXPECT_EQ(v, 42.0) << text;
    }
    double v = 1.0;
    EXPECT_EQ(parseNumber(nullptr, v), 0);
}

TEST(ParseNumber, EndlessDigitsGiveInfinityNotUndefinedBehaviour)
{
    const std::string digits(400, '9');
    double v = 0.0;
    EXPECT_EQ(parseNumber(digits.c_str(), v), 400);
    EXPECT_TRUE(std::isinf(v));

    // Two characters and 1000 digits make 1002. Collecting all the digits and dividing by 10^1000
    // would overflow, so the far digits must fade out instead.
    const std::string fraction = "0." + std::string(1000, '1');
    EXPECT_EQ(parseNumber(fraction.c_str(), v), 1002);
    EXPECT_NEAR(v, 1.0 / 9.0, 1e-12);
}
