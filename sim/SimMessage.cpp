/*
 * Converts messages to and from OSC bytes, gives them a readable form and packs the bytes into HID
 * reports. Encoding uses an OSC library over a fixed buffer, while decoding is written by hand and
 * strict: one position moves through address, type tags and arguments, and the first departure
 * from the format yields no message. Strings and numbers alike keep that position on the 4-byte
 * grid.
 */
#include "sim/SimMessage.h"

#include <osc/OscException.h>
#include <osc/OscOutboundPacketStream.h>

#include <algorithm>
#include <cstring>
#include <sstream>

namespace
{
constexpr size_t maxMessageSize = 60; // 62 payload bytes, rounded down to OSC's 4-byte grid

size_t padded(size_t n)
{
    // Rounds up to a multiple of 4: 5 gives 8, and 8 stays 8.
    return (n + 3) & ~size_t(3);
}

/** Reads a zero-terminated, zero-padded string at `pos`; advances `pos` past its padding. */
bool readString(const uint8_t* data, size_t size, size_t& pos, std::string& out)
{
    const auto* start = data + pos;
    const auto* end = data + size;
    const auto* zero = std::find(start, end, uint8_t(0));
    if (zero == end)
        return false;
    const size_t length = size_t(zero - start);
    // The terminator counts before padding, so a string of 4 characters takes 8 bytes and one of 3
    // takes 4.
    const size_t next = pos + padded(length + 1);
    if (next > size)
        return false;
    // Each byte from the terminator to the end of the padding must be zero. `out` and `pos` change
    // only after this check has passed.
    for (size_t i = pos + length; i < next; ++i)
        if (data[i] != 0)
            return false;
    out.assign(reinterpret_cast<const char*>(start), length);
    pos = next;
    return true;
}

uint32_t readBigEndian(const uint8_t* p)
{
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}
} // namespace

std::string SimMessage::typeTags() const
{
    std::string tags;
    for (const auto& arg : args)
        tags += std::holds_alternative<int32_t>(arg) ? 'i' : std::holds_alternative<float>(arg) ? 'f' : 's';
    return tags;
}

std::string SimMessage::toText() const
{
    std::ostringstream text;
    text << address;
    for (const auto& arg : args)
    {
        text << ' ';
        if (const auto* i = std::get_if<int32_t>(&arg))
            text << *i;
        else if (const auto* f = std::get_if<float>(&arg))
            text << *f;
        else
            text << '"' << std::get<std::string>(arg) << '"';
    }
    return text.str();
}

std::vector<uint8_t> SimMessage::encode() const
{
    // The stream throws when the buffer is full, which is how a message that is too long ends as
    // an empty block.
    char buffer[maxMessageSize];
    try
    {
        osc::OutboundPacketStream stream(buffer, sizeof buffer);
        stream << osc::BeginMessage(address.c_str());
        for (const auto& arg : args)
        {
            if (const auto* i = std::get_if<int32_t>(&arg))
                stream << osc::int32(*i);
            else if (const auto* f = std::get_if<float>(&arg))
                stream << *f;
            else
                stream << std::get<std::string>(arg).c_str();
        }
        stream << osc::EndMessage;
        return std::vector<uint8_t>(buffer, buffer + stream.Size());
    }
    catch (const osc::Exception&)
    {
        return {};
    }
}

std::optional<SimMessage> SimMessage::decode(const uint8_t* data, size_t size)
{
    if (data == nullptr || size == 0 || size % 4 != 0 || data[0] != '/')
        return std::nullopt;

    SimMessage message;
    size_t pos = 0;
    if (!readString(data, size, pos, message.address))
        return std::nullopt;
    if (pos == size)
        return message; // no type-tag string: no arguments

    std::string tags;
    // Four zero bytes read as an empty string, hence the test before the comma is looked at.
    if (!readString(data, size, pos, tags) || tags.empty() || tags[0] != ',')
        return std::nullopt;

    for (size_t t = 1; t < tags.size(); ++t)
    {
        switch (tags[t])
        {
        case 'i':
        case 'f':
        {
            // `pos` never exceeds `size`, so the subtraction cannot wrap.
            if (size - pos < 4)
                return std::nullopt;
            const uint32_t bits = readBigEndian(data + pos);
            pos += 4;
            if (tags[t] == 'i')
                message.args.emplace_back(int32_t(bits));
            else
            {
                float value;
                // The bits are copied, not converted: 0x3F800000 becomes 1.0.
                std::memcpy(&value, &bits, sizeof value);
                message.args.emplace_back(value);
            }
            break;
        }
        case 's':
        {
            std::string text;
            if (!readString(data, size, pos, text))
                return std::nullopt;
            message.args.emplace_back(std::move(text));
            break;
        }
        default:
            return std::nullopt;
        }
    }
    // Leftover bytes reject the message: "/delay" (8 bytes), ",i" (4) and one integer (4) end at
    // 16, so a block of 20 fails.
    if (pos != size)
        return std::nullopt;
    return message;
}

HidReport makeSimReport(const std::vector<uint8_t>& payload, const HidReport& previous)
{
    HidReport report = previous;
    // A longer payload is cut to what fits behind the two header bytes. A payload of 8 bytes after
    // one of 24 leaves the old bytes at positions 10 to 25.
    const size_t length = std::min(payload.size(), report.size() - 2);
    report[0] = 0;
    report[1] = uint8_t(length);
    std::copy_n(payload.begin(), length, report.begin() + 2);
    return report;
}
