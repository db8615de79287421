/*
 * Converts one parameter between its integer step, its float value and its text, with `kind`
 * choosing the branch in each method. The factory functions fill in the range and the scale, and
 * the conversions rely on these staying consistent. Numeric input ends in store(), which clamps to
 * minValue..maxValue, while a matched choice sets its index directly and text goes to its own
 * buffer. Floats are not kept: getFloat() works them out from the step each time.
 */
#include "model/Cparam.h"

#include "model/NumberText.h"

#include <algorithm>
#include <cmath>
#include <cstring>

Cparam::Cparam(const char* paramName, int paramKind, int group) : Cnode(paramName, paramKind, group) {}

Cparam* Cparam::integer(const char* name, int group, int min, int max)
{
    auto* p = new Cparam(name, integerKind, group);
    p->minValue = min;
    p->maxValue = max;
    p->value = min;
    p->format = "%d";
    return p;
}

// `count` must be at least 1, because parsing and writing index the table up to maxValue, which is
// count - 1.
Cparam* Cparam::choice(const char* name, int group, int count, const char* const* names)
{
    auto* p = new Cparam(name, choiceKind, group);
    p->maxValue = count - 1;
    p->names = names;
    return p;
}

Cparam* Cparam::linear(const char* name, int group, float low, float high, int steps, const char* format)
{
    auto* p = new Cparam(name, linearKind, group);
    p->maxValue = steps;
    p->low = low;
    p->high = high;
    p->format = format;
    return p;
}

// `low` and `top` must both be above zero for the logarithm. With low 20, top 20000 and 100 steps,
// maxValue is 100000 and `high` is ln(1000) / 100000, about 0.0000691.
Cparam* Cparam::logarithmic(const char* name, int group, float low, float top, int steps, const char* format)
{
    auto* p = new Cparam(name, logKind, group);
    p->maxValue = steps * 1000;
    p->low = low;
    p->top = top;
    p->high = std::log(top / low) / (float) p->maxValue;
    p->format = format;
    return p;
}

Cparam* Cparam::text(int group)
{
    auto* p = new Cparam("speakername", textKind, group);
    p->maxValue = maxTextLength;
    return p;
}

// The base refresh() skips parameters, so the call does not bounce back here from the parent.
void Cparam::refresh()
{
    if (parent != nullptr)
        parent->refresh();
}

// Takes long long so that callers can multiply by 1000 or add to the value without overflowing an
// int before the clamp.
void Cparam::store(long long steps) noexcept
{
    if (steps < minValue)
        steps = minValue;
    if (steps > maxValue)
        steps = maxValue;
    value = (int) steps;
}

void Cparam::setValue(int steps)
{
    if (kind == textKind)
        return;
    store(kind == logKind ? (long long) steps * 1000 : (long long) steps);
}

// The division drops the fraction that setFloat() can leave in the logarithmic kind: 25600 reads
// as step 25.
int Cparam::getValue() const noexcept
{
    return kind == logKind ? value / 1000 : value;
}

// Adds to the raw value, so a logarithmic fraction survives: 25600 moved by one step becomes
// 26600.
void Cparam::stepBy(int steps)
{
    if (kind == textKind)
        return;
    store((long long) value + (kind == logKind ? (long long) steps * 1000 : (long long) steps));
}

void Cparam::setFloat(float x)
{
    double t = 0.0;
    switch (kind)
    {
    case integerKind:
    case choiceKind:
        t = x;
        break;
    case linearKind:
        // Adding 0.5 makes the later truncation round to the nearest step. With -10 to 10 in 40
        // steps, 2.6 gives 25.2 + 0.5, stored as 25, which reads back as 2.5.
        t = (double) ((x - low) * (float) maxValue / (high - low)) + 0.5;
        break;
    case logKind:
        if (x <= 0.0f)
        {
            store(minValue);
            return;
        }
        // Inverts getFloat() and yields thousandths directly, since `high` is the logarithm per
        // thousandth: with low 20, top 20000 and 100 steps, 632.5 gives about 50000, which is step
        // 50.
        t = std::log((double) x / (double) low) / (double) high + 0.5;
        break;
    default:
        return;
    }

    // Decide in floating point before converting: the speaker or a file can
    // hand over NaN, infinities and values no int can hold.
    if (std::isnan(t))
        return;
    if (t >= (double) maxValue)
        store(maxValue);
    else if (t <= (double) minValue)
        store(minValue);
    else
        store((long long) t);
}

float Cparam::getFloat() const noexcept
{
    switch (kind)
    {
    case integerKind:
    case choiceKind:
        return (float) value;
    case linearKind:
    {
        const float f = low + (high - low) * (float) value / (float) maxValue;
        // Float rounding can push the last step slightly past the end, so the result is capped.
        return f > high ? high : f;
    }
    case logKind:
    {
        const float f = low * std::exp((float) value * high);
        return f > top ? top : f;
    }
    default:
        return 0.0f;
    }
}

char Cparam::typeTag() const noexcept
{
    switch (kind)
    {
    case integerKind:
        return 'i';
    case linearKind:
    case logKind:
        return 'f';
    default:
        return 's';
    }
}

int Cparam::parseText(const char* text)
{
    if (text == nullptr)
        return 0;

    switch (kind)
    {
    case integerKind:
    {
        const char* p = text;
        const bool negative = *p == '-';
        if (*p == '+' || *p == '-')
            ++p;
        long long number = 0;
        while (*p >= '0' && *p <= '9')
        {
            // Saturate: a run of digits longer than any range must not overflow.
            if (number < 10000000000LL)
                number = number * 10 + (*p - '0');
            ++p;
        }
        // As typed text: nothing readable stores 0 (clamped) and reports 0.
        store(negative ? -number : number);
        return (int) (p - text);
    }
    case linearKind:
    case logKind:
    {
        double number = 0.0;
        const int used = parseNumber(text, number);
        if (used < 1)
            return 0;
        // Saturate to the float range: converting a larger double is undefined.
        const double limit = 3.0e38;
        setFloat(number > limit ? INFINITY : (number < -limit ? -INFINITY : (float) number));
        return used;
    }
    case choiceKind:
    {
        // The first name that begins the text wins, so in a table where one name starts another,
        // the longer must come first.
        for (int i = 0; i <= maxValue; ++i)
        {
            const size_t length = std::strlen(names[i]);
            if (std::strncmp(text, names[i], length) == 0)
            {
                value = i;
                return (int) length;
            }
        }
        // Counts as read, the length of the last name, but never past the
        // end of the text.
        return (int) std::min(std::strlen(names[maxValue]), std::strlen(text));
    }
    case textKind:
    {
        // Lengths count bytes, not characters. If a two-byte character occupies bytes 9 and 10,
        // the cut at 10 falls inside it, so only the 9 bytes before it are stored.
        size_t length = std::strlen(text);
        if (length > (size_t) maxTextLength)
        {
            length = (size_t) maxTextLength;
            // Never cut a UTF-8 character in two: back up over its continuation bytes.
            while (length > 0 && ((unsigned char) text[length] & 0xC0) == 0x80)
                --length;
        }
        std::memcpy(textBuffer, text, length);
        textBuffer[length] = 0;
        return (int) length;
    }
    default:
        return 0;
    }
}

int Cparam::writeText(char* buffer, size_t bufferSize)
{
    if (bufferSize == 0)
        return 0;
    switch (kind)
    {
    case integerKind:
        return formatText(buffer, bufferSize, format, value);
    case choiceKind:
        return formatText(buffer, bufferSize, "%s", names[value]);
    case linearKind:
    case logKind:
        return formatText(buffer, bufferSize, format, (double) getFloat());
    case textKind:
        return formatText(buffer, bufferSize, "%s", textBuffer);
    default:
        buffer[0] = 0;
        return 0;
    }
}
