#pragma once

#include <cstddef>

/** The length (1 to 4) of the well-formed UTF-8 sequence at `p`, of which
    `available` bytes may be read, or 0 when none starts there. Strict: no NUL,
    no overlong form, no surrogate, nothing beyond U+10FFFF. */
size_t utf8SequenceLength(const unsigned char* p, size_t available);
