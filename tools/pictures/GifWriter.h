#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace pictures
{

/** Encodes one palette image as a GIF89a file (single frame, no transparency, not interlaced).

    indices holds width * height palette indices, row by row; paletteRgb holds 0xRRGGBB entries (2 to 256;
    the table is padded with black to a power of two). Header-only so that tests can round-trip it
    through the framework's decoder without linking the picture tool.
*/
inline std::vector<uint8_t> encodeGif(int width, int height, const std::vector<uint8_t>& indices,
                                      const std::vector<uint32_t>& paletteRgb)
{
    std::vector<uint8_t> out;
    auto put16 = [&out](int v)
    {
        out.push_back((uint8_t) (v & 0xff));
        out.push_back((uint8_t) ((v >> 8) & 0xff));
    };

    int tableBits = 1;
    while ((1u << tableBits) < paletteRgb.size() && tableBits < 8)
        ++tableBits;

    for (char c : {'G', 'I', 'F', '8', '9', 'a'})
        out.push_back((uint8_t) c);
    put16(width);
    put16(height);
    out.push_back((uint8_t) (0x80 | ((tableBits - 1) << 4) | (tableBits - 1)));
    out.push_back(0); // background index
    out.push_back(0); // square pixels
    for (int i = 0; i < (1 << tableBits); ++i)
    {
        const uint32_t rgb = i < (int) paletteRgb.size() ? paletteRgb[(std::size_t) i] : 0;
        out.push_back((uint8_t) (rgb >> 16));
        out.push_back((uint8_t) (rgb >> 8));
        out.push_back((uint8_t) rgb);
    }

    out.push_back(0x2c);
    put16(0);
    put16(0);
    put16(width);
    put16(height);
    out.push_back(0);

    // LZW needs at least 2 bits of root codes, even for a two-colour table.
    const int minCodeSize = tableBits < 2 ? 2 : tableBits;
    out.push_back((uint8_t) minCodeSize);

    const int clearCode = 1 << minCodeSize;
    const int endCode = clearCode + 1;
    int codeSize = minCodeSize + 1;
    int nextCode = endCode + 1;
    std::unordered_map<uint32_t, int> dictionary;

    std::vector<uint8_t> block;
    uint32_t bitBuffer = 0;
    int bitCount = 0;
    auto flushBlock = [&]()
    {
        out.push_back((uint8_t) block.size());
        out.insert(out.end(), block.begin(), block.end());
        block.clear();
    };
    auto emit = [&](int code)
    {
        bitBuffer |= (uint32_t) code << bitCount;
        bitCount += codeSize;
        while (bitCount >= 8)
        {
            block.push_back((uint8_t) (bitBuffer & 0xff));
            bitBuffer >>= 8;
            bitCount -= 8;
            if (block.size() == 255)
                flushBlock();
        }
        // The decoder widens its codes one entry behind us; widen when the next free code needs it.
        if (nextCode >= (1 << codeSize) && codeSize < 12)
            ++codeSize;
    };

    emit(clearCode);
    const std::size_t count = (std::size_t) width * (std::size_t) height;
    if (count > 0 && indices.size() >= count)
    {
        int prefix = indices[0];
        for (std::size_t i = 1; i < count; ++i)
        {
            const uint8_t k = indices[i];
            const uint32_t key = ((uint32_t) prefix << 8) | k;
            const auto found = dictionary.find(key);
            if (found != dictionary.end())
            {
                prefix = found->second;
                continue;
            }
            emit(prefix);
            if (nextCode >= 4095)
            {
                // Table full: start over rather than let codes outgrow 12 bits.
                emit(clearCode);
                dictionary.clear();
                codeSize = minCodeSize + 1;
                nextCode = endCode + 1;
            }
            else
            {
                dictionary.emplace(key, nextCode++);
            }
            prefix = k;
        }
        emit(prefix);
    }
    emit(endCode);
    if (bitCount > 0)
        block.push_back((uint8_t) (bitBuffer & 0xff));
    if (!block.empty())
        flushBlock();
    out.push_back(0); // end of image data
    out.push_back(0x3b);
    return out;
}

} // namespace pictures
