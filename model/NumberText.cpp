/*
 * Formats and reads numbers with hand-written digit loops. formatText walks the format string,
 * collects each directive's flags, width and precision in a Spec, and calls the writer for that
 * conversion. The number writers build their digits in a local buffer and leave sign and padding
 * to padded(), and the characters reach the output through Writer. parseNumber goes the other way
 * in a single pass, understanding the "k" form as well.
 */
#include "model/NumberText.h"

#include <cmath>
#include <cstdarg>
#include <cstring>

namespace
{
/** Appends to a bounded buffer; everything past the end is dropped. */
struct Writer
{
    char* out;
    size_t capacity; // characters available, terminator excluded
    size_t length = 0;

    void put(char c)
    {
        if (length < capacity)
            out[length++] = c;
    }
    void repeat(char c, int count)
    {
        for (int i = 0; i < count; ++i)
            put(c);
    }
    void put(const char* text, int count)
    {
        for (int i = 0; i < count; ++i)
            put(text[i]);
    }
};

// The parsed parts of one directive. A precision of -1 means none was given: "%f" then writes 6
// fraction digits and "%s" is not shortened.
struct Spec
{
    bool plus = false;
    bool zero = false;
    bool kilo = false;
    int width = 0;
    int precision = -1;
};

// Widths and precisions beyond these are nonsense for a text form and would
// only let a format run away with the buffer.
constexpr int maxWidth = 64;
constexpr int maxPrecision = 20;

// Zeros go between the sign and the digits, blanks go before the sign: -5 in width 4 becomes
// "-005" with the zero flag and "  -5" without it.
void padded(Writer& w, const Spec& spec, char sign, const char* body, int bodyLength)
{
    const int used = bodyLength + (sign != 0 ? 1 : 0);
    const int pad = spec.width > used ? spec.width - used : 0;
    if (spec.zero)
    {
        if (sign != 0)
            w.put(sign);
        w.repeat('0', pad);
    }
    else
    {
        w.repeat(' ', pad);
        if (sign != 0)
            w.put(sign);
    }
    w.put(body, bodyLength);
}

void writeInteger(Writer& w, const Spec& spec, long long v)
{
    char digits[24];
    int n = 0;
    // Negating in unsigned arithmetic also works for the smallest long long, whose signed negation
    // would overflow.
    unsigned long long magnitude = v < 0 ? 0ull - (unsigned long long) v : (unsigned long long) v;
    // Digits come out last first and are reversed below; testing at the end of the loop gives 0
    // its one digit.
    do
    {
        digits[n++] = (char) ('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    char body[24];
    for (int i = 0; i < n; ++i)
        body[i] = digits[n - 1 - i];
    const char sign = v < 0 ? '-' : (spec.plus ? '+' : 0);
    padded(w, spec, sign, body, n);
}

void writeHex(Writer& w, const Spec& spec, unsigned int v)
{
    char digits[16];
    int n = 0;
    do
    {
        digits[n++] = "0123456789abcdef"[v & 15u];
        v >>= 4;
    } while (v != 0);
    char body[16];
    for (int i = 0; i < n; ++i)
        body[i] = digits[n - 1 - i];
    padded(w, spec, 0, body, n);
}

void writeFloat(Writer& w, const Spec& spec, double v)
{
    // The sign is taken before rounding, so -0.04 with precision 1 is written "-0.0".
    const bool negative = std::signbit(v) && !std::isnan(v);
    const char sign = negative ? '-' : (spec.plus ? '+' : 0);
    double magnitude = std::fabs(v);

    if (!std::isfinite(magnitude))
    {
        padded(w, spec, std::isnan(v) ? 0 : sign, std::isnan(v) ? "nan" : "inf", 3);
        return;
    }

    char point = '.';
    // The division has to come before the rounding, so that the rounding amount fits the digits
    // shown: 1500 with precision 1 becomes 1.5, then 1.55, and is cut to "1k5".
    if (spec.kilo && magnitude >= 1000.0)
    {
        magnitude /= 1000.0;
        point = 'k';
    }

    const int precision = spec.precision < 0 ? 6 : spec.precision;
    static const double rounding[] = {0.5, 0.05, 0.005, 0.0005};
    if (precision < 4)
        magnitude += rounding[precision];

    // Integer digits, least significant first; fmod keeps this exact for any
    // finite double, so huge values cannot overflow an integer type.
    char intDigits[320];
    int n = 0;
    double whole = std::floor(magnitude);
    double fraction = magnitude - whole;
    do
    {
        int d = (int) std::fmod(whole, 10.0);
        intDigits[n++] = d > 9 ? '#' : (char) ('0' + d);
        whole = std::floor(whole / 10.0);
    } while (whole >= 1.0 && n < (int) sizeof(intDigits));

    char body[sizeof(intDigits) + maxPrecision + 2];
    int length = 0;
    for (int i = 0; i < n; ++i)
        body[length++] = intDigits[n - 1 - i];
    // The "k" is written even with precision 0, since 2000 would otherwise appear as "2" instead
    // of "2k".
    if (precision > 0 || point == 'k')
        body[length++] = point;
    for (int i = 0; i < precision; ++i)
    {
        fraction *= 10.0;
        int d = (int) fraction;
        if (d > 9)
            d = 9;
        fraction -= d;
        body[length++] = (char) ('0' + d);
    }
    padded(w, spec, sign, body, length);
}

// Moves the caller's pointer past the digits and gives 0 when there are none, so "%.f" means
// precision 0.
int readNumberField(const char*& f, int limit)
{
    int v = 0;
    while (*f >= '0' && *f <= '9')
    {
        v = v * 10 + (*f - '0');
        // Limiting after each digit keeps v small, so a long run of digits cannot overflow the
        // int.
        if (v > limit)
            v = limit;
        ++f;
    }
    return v;
}
} // namespace

int formatText(char* buffer, size_t bufferSize, const char* format, ...)
{
    if (buffer == nullptr || bufferSize == 0)
        return 0;

    // One byte is held back for the terminator. The size check above must come first, as 0 - 1
    // would wrap to a huge capacity.
    Writer w{buffer, bufferSize - 1};
    va_list args;
    va_start(args, format);

    for (const char* f = format; *f != 0; ++f)
    {
        if (*f != '%')
        {
            w.put(*f);
            continue;
        }
        ++f;
        Spec spec;
        // Flags may come in any order. A leading 0 is taken here and not as part of the width, so
        // "%02d" is the zero flag with width 2.
        for (;; ++f)
        {
            if (*f == '+')
                spec.plus = true;
            else if (*f == '0')
                spec.zero = true;
            else if (*f == 'k')
                spec.kilo = true;
            else
                break;
        }
        spec.width = readNumberField(f, maxWidth);
        if (*f == '.')
        {
            ++f;
            spec.precision = readNumberField(f, maxPrecision);
        }

        switch (*f)
        {
        case '%':
            w.put('%');
            break;
        case 'c':
        {
            // Arguments passed through the ellipsis are promoted, so a char must be fetched as
            // int, just as a float is fetched as double below.
            const char c = (char) va_arg(args, int);
            padded(w, Spec{false, false, false, spec.width, -1}, 0, &c, 1);
            break;
        }
        case 's':
        {
            const char* s = va_arg(args, const char*);
            if (s == nullptr)
                s = "";
            int length = (int) std::strlen(s);
            if (spec.precision >= 0 && length > spec.precision)
                length = spec.precision;
            // Only the width is passed on, so the flags have no effect on text and it is padded
            // with blanks on the left.
            padded(w, Spec{false, false, false, spec.width, -1}, 0, s, length);
            break;
        }
        case 'x':
            writeHex(w, spec, va_arg(args, unsigned int));
            break;
        case 'd':
            writeInteger(w, spec, va_arg(args, int));
            break;
        case 'f':
            writeFloat(w, spec, va_arg(args, double));
            break;
        case 0:
            --f; // a lone "%" at the end: stop at the terminator
            break;
        default:
            w.put(*f);
            break;
        }
    }

    va_end(args);
    // The length is at most bufferSize - 1, so this stays inside the buffer. Unlike snprintf, the
    // result counts the characters kept, not those a larger buffer would have held.
    buffer[w.length] = 0;
    return (int) w.length;
}

int parseNumber(const char* text, double& value)
{
    if (text == nullptr)
        return 0;

    const char* p = text;
    bool negative = false;
    if (*p == '+' || *p == '-')
    {
        negative = *p == '-';
        ++p;
    }

    double number = 0.0;
    double weight = 0.0; // weight of the next fraction digit
    bool separatorSeen = false;
    bool anyDigit = false;

    for (;; ++p)
    {
        const char c = *p;
        if (c >= '0' && c <= '9')
        {
            anyDigit = true;
            if (!separatorSeen)
                number = number * 10.0 + (c - '0');
            else
            {
                // In "1k25" the weight starts at 100, so 1000 + 2 * 100 + 5 * 10 gives 1250; in
                // "1.5" it starts at 0.1.
                number += (c - '0') * weight;
                weight /= 10.0;
            }
        }
        else if ((c == '.' || c == 'k') && !separatorSeen)
        {
            separatorSeen = true;
            if (c == 'k')
            {
                number *= 1000.0;
                weight = 100.0;
            }
            else
                weight = 0.1;
        }
        else
            break;
    }

    if (!anyDigit)
        return 0;

    value = negative ? -number : number;
    // The count includes the sign and separator, so a caller can find trailing text: "12 Hz" gives
    // 2.
    return (int) (p - text);
}
