#pragma once

#include "device/HidDevice.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

/** One argument of a message of the speaker's protocol: int32, float or string. */
using SimArg = std::variant<int32_t, float, std::string>;

/** One OSC message as the simulated speaker sees it: an address and its arguments.

    The speaker decodes what it receives with its own strict reader instead of
    the editor's OSC library, so that a fault in the editor's encoding shows up
    as a message the speaker does not answer. */
struct SimMessage
{
    std::string address;
    std::vector<SimArg> args;

    SimMessage() = default;
    SimMessage(std::string addressToUse, std::vector<SimArg> argsToUse = {})
        : address(std::move(addressToUse)), args(std::move(argsToUse))
    {
    }

    /** The type tags without the leading comma, e.g. "ifi" ("" for none). */
    std::string typeTags() const;

    /** A readable form for logs and test failures: `/delay 12.5 180`, strings quoted. */
    std::string toText() const;

    /** Encodes the message as OSC 1.0. Returns an empty block when it would not
        fit into one report (more than 60 bytes). */
    std::vector<uint8_t> encode() const;

    /** Decodes one OSC 1.0 message. Accepts only what the protocol uses: an
        address beginning with "/", the tags i, f and s (a missing type-tag
        string means no arguments), every string terminated and zero-padded
        within the data, and arguments that fill the data exactly. Anything else
        gives no message. */
    static std::optional<SimMessage> decode(const uint8_t* data, size_t size);

    bool operator==(const SimMessage& other) const { return address == other.address && args == other.args; }
    bool operator!=(const SimMessage& other) const { return !(*this == other); }
};

/** Builds the report image for a payload of at most 62 bytes: byte 0 the report
    id 0, byte 1 the length, then the payload. The bytes after the payload are
    taken from `previous`, as a sender that reuses its buffer leaves them. */
HidReport makeSimReport(const std::vector<uint8_t>& payload, const HidReport& previous = {});
