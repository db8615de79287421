#pragma once

#include <cstddef>

/** Checks that `size` bytes at `data` hold exactly one well-formed OSC message
    of the kind the speaker sends, before the OSC library is allowed to parse
    it (the library trusts sizes it reads from the packet).

    Accepted: the address begins with "/" and is zero-terminated within the
    packet; a type-tag string follows that begins with "," and holds only "i",
    "f" and "s"; every string is zero-terminated within the packet and padded
    with zeros to a multiple of four bytes; the arguments fill the rest of the
    packet exactly. Bundles, blobs and every other tag are refused. Pure. */
bool isWellFormedOscMessage(const void* data, size_t size);
