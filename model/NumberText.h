#pragma once

#include <cstddef>

/** printf-style formatting that ignores the locale: the decimal separator is
    always ".". Supports %%, %c, %s, %x, %d and %f with the flags "+" (always
    show the sign), "0" (pad with zeros after the sign) and "k" (values of 1000
    and more are divided by 1000 and written with "k" in place of the point),
    a field width and a precision.

    "%f" rounds the absolute value by adding 0.5, 0.05, 0.005 or 0.0005 for
    precisions 0 to 3 (larger precisions are not rounded), then writes the
    integer digits, "." and exactly `precision` fraction digits.

    Writes at most bufferSize - 1 characters and always terminates the buffer
    (when bufferSize > 0). Returns the number of characters written. */
int formatText(char* buffer, size_t bufferSize, const char* format, ...);

/** Reads a typed number: an optional sign in the first position, then digits
    with at most one "." or one "k" (the "k" multiplies the digits read so far
    by 1000 and continues as a fraction whose first digit weighs 100, so "2k"
    is 2000 and "1k2" is 1200). Reading stops at the first other character, a
    second "." or "k", or the end of the text.

    Returns the number of characters read and stores the number in `value`;
    returns 0 and leaves `value` alone when no digit was read (an empty text,
    a text that begins with another character, or a lone sign or point).
    Very long digit runs give an infinite value, never undefined behaviour. */
int parseNumber(const char* text, double& value);
