#pragma once

#include "device/HidDevice.h"

#include <cstdint>
#include <string>

/** The speaker's USB ids and the mark of its indexed string 4. */
namespace SpeakerIdentity
{
constexpr uint16_t vendorId = 0x26A0;
constexpr uint16_t productId = 0x0101;

/** True when the open interface is a speaker: the vendor and product ids, and
    an indexed string 4 that begins with "AP". */
inline bool isSpeaker(HidDevice& device)
{
    uint16_t vendor = 0, product = 0;
    std::string kind;
    return device.getAttributes(vendor, product) && vendor == vendorId && product == productId &&
           device.getIndexedString(4, kind) && kind.size() >= 2 && kind[0] == 'A' && kind[1] == 'P';
}
} // namespace SpeakerIdentity
