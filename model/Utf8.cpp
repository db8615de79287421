/*
 * Classifies a sequence by its first byte, then checks the bytes that must follow.
 */
#include "model/Utf8.h"

size_t utf8SequenceLength(const unsigned char* p, size_t available)
{
    if (available == 0)
        return 0;
    // The bound is tested before the byte is read, so a sequence cut short yields 0.
    const auto continuation = [&](size_t at, unsigned char lo = 0x80, unsigned char hi = 0xBF)
    { return at < available && p[at] >= lo && p[at] <= hi; };
    const unsigned char c = p[0];
    if (c >= 0x01 && c <= 0x7F)
        return 1;
    // 0xC0 and 0xC1 could only start overlong forms.
    if (c >= 0xC2 && c <= 0xDF)
        return continuation(1) ? 2 : 0;
    if (c == 0xE0)
        return continuation(1, 0xA0) && continuation(2) ? 3 : 0;
    if ((c >= 0xE1 && c <= 0xEC) || c == 0xEE || c == 0xEF)
        return continuation(1) && continuation(2) ? 3 : 0;
    // From ED A0 on come the surrogates, U+D800 upwards.
    if (c == 0xED)
        return continuation(1, 0x80, 0x9F) && continuation(2) ? 3 : 0;
    if (c == 0xF0)
        return continuation(1, 0x90) && continuation(2) && continuation(3) ? 4 : 0;
    if (c >= 0xF1 && c <= 0xF3)
        return continuation(1) && continuation(2) && continuation(3) ? 4 : 0;
    // F4 8F BF BF is U+10FFFF, the last code point.
    if (c == 0xF4)
        return continuation(1, 0x80, 0x8F) && continuation(2) && continuation(3) ? 4 : 0;
    return 0;
}
