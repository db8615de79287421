#include "device/OscValidator.h"

#include <cstdint>
#include <cstring>

namespace
{
/** Skips the zero-terminated, zero-padded string at `pos`. Returns the offset
    after its padding, or 0 when it is not terminated or padded within `size`
    (no string starts at 0 here, so 0 is free to mean failure). */
size_t skipString(const uint8_t* p, size_t pos, size_t size)
{
    const void* nul = std::memchr(p + pos, 0, size - pos);
    if (nul == nullptr)
        return 0;
    const size_t end = static_cast<size_t>(static_cast<const uint8_t*>(nul) - p);
    const size_t padded = (end + 4) & ~size_t(3);
    if (padded > size)
        return 0;
    for (size_t i = end; i < padded; ++i)
        if (p[i] != 0)
            return 0;
    return padded;
}
} // namespace

bool isWellFormedOscMessage(const void* data, size_t size)
{
    const auto* p = static_cast<const uint8_t*>(data);
    if (p == nullptr || size == 0 || size % 4 != 0 || p[0] != '/')
        return false;

    size_t pos = skipString(p, 0, size);
    if (pos == 0 || pos >= size || p[pos] != ',')
        return false;

    const size_t tagsAt = pos;
    pos = skipString(p, pos, size);
    if (pos == 0)
        return false;
    // Terminated within the packet, checked just above.
    const size_t tagsEnd = tagsAt + std::strlen(reinterpret_cast<const char*>(p + tagsAt));

    for (size_t t = tagsAt + 1; t < tagsEnd; ++t)
    {
        switch (p[t])
        {
        case 'i':
        case 'f':
            if (size - pos < 4)
                return false;
            pos += 4;
            break;
        case 's':
            if (pos >= size)
                return false;
            pos = skipString(p, pos, size);
            if (pos == 0)
                return false;
            break;
        default:
            return false;
        }
    }
    return pos == size;
}
