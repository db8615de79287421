#pragma once

#include "device/HidDevice.h"

#include <memory>
#include <vector>

/** Several backends seen as one: the interfaces of each, in the order the
    backends were given, each backend's in its own order. A path is the
    backend's number, a colon and the backend's own path, so that two backends
    may use the same paths. */
class HidBackendSet final : public HidBackend
{
public:
    explicit HidBackendSet(std::vector<std::unique_ptr<HidBackend>> backends);

    std::vector<HidInterfaceInfo> enumerate() override;
    std::unique_ptr<HidDevice> open(const HidInterfaceInfo& info) override;
    std::string openFailureHint(const HidInterfaceInfo& info) const override;

private:
    /** The member that lists `info`, and in `inner` the path it knows it by; null for none. */
    HidBackend* memberOf(const HidInterfaceInfo& info, HidInterfaceInfo& inner) const;

    std::vector<std::unique_ptr<HidBackend>> members;
};
