/*
 * Joins several backends by putting each one's index in front of the paths it lists. Opening an
 * interface or asking for its failure hint goes the other way: memberOf splits the path, and the
 * call is passed to that member with its own path restored.
 */
#include "device/HidBackendSet.h"

#include <string>

HidBackendSet::HidBackendSet(std::vector<std::unique_ptr<HidBackend>> backends) : members(std::move(backends))
{
}

std::vector<HidInterfaceInfo> HidBackendSet::enumerate()
{
    std::vector<HidInterfaceInfo> all;
    for (size_t i = 0; i < members.size(); ++i)
        for (auto info : members[i]->enumerate())
        {
            info.path = std::to_string(i) + ":" + info.path;
            all.push_back(std::move(info));
        }
    return all;
}

HidBackend* HidBackendSet::memberOf(const HidInterfaceInfo& info, HidInterfaceInfo& inner) const
{
    const auto colon = info.path.find(':');
    if (colon == std::string::npos || colon == 0)
        return nullptr;
    size_t index = 0;
    for (size_t i = 0; i < colon; ++i)
    {
        const char c = info.path[i];
        // The bound is tested before each further digit, so a long number cannot overflow. With
        // two members, "300:x" stops at its second digit, since 3 > 2, while "27:x" gets through
        // the loop and fails the range check below.
        if (c < '0' || c > '9' || index > members.size())
            return nullptr;
        index = index * 10 + (size_t) (c - '0');
    }
    if (index >= members.size())
        return nullptr;
    inner = info;
    inner.path = info.path.substr(colon + 1);
    return members[index].get();
}

std::unique_ptr<HidDevice> HidBackendSet::open(const HidInterfaceInfo& info)
{
    HidInterfaceInfo inner;
    auto* member = memberOf(info, inner);
    return member != nullptr ? member->open(inner) : nullptr;
}

std::string HidBackendSet::openFailureHint(const HidInterfaceInfo& info) const
{
    HidInterfaceInfo inner;
    const auto* member = memberOf(info, inner);
    return member != nullptr ? member->openFailureHint(inner) : std::string();
}
