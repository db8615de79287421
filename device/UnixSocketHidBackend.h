#pragma once

#include "device/HidDevice.h"

/** A speaker played by another program over a Unix-domain SOCK_SEQPACKET
    socket: the one and only HID interface, at `socketPath`.

    Opening connects to the socket and waits up to 200 ms for the descriptor
    packet: the ASCII bytes "KVHID1", the vendor id and the product id (2 bytes
    each, little-endian), then two zero-terminated UTF-8 strings, indexed
    string 4 and the serial number. A refused connection or a missing or
    malformed descriptor means no device. After it, every packet in either
    direction is one 64-byte report image; packets of another size are dropped.
    When the peer closes the connection, or only its sending side, the device
    counts as removed: reads and writes fail.

    Only on POSIX systems; elsewhere nothing can be opened. */
class UnixSocketHidBackend final : public HidBackend
{
public:
    static constexpr int kDescriptorTimeoutMs = 200;

    explicit UnixSocketHidBackend(std::string socketPath);

    std::vector<HidInterfaceInfo> enumerate() override;
    std::unique_ptr<HidDevice> open(const HidInterfaceInfo& info) override;

private:
    const std::string path;
};
