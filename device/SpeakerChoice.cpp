/*
 * Steers which speaker gets opened by reordering the list of interfaces and refusing some of them.
 * enumerate() remembers the real order and puts the current path first, open() makes an accepted
 * speaker current, and moveOn() steps through the remembered order.
 */
#include "device/SpeakerChoice.h"

#include "device/SpeakerIdentity.h"

#include <algorithm>

SpeakerChoice::SpeakerChoice(std::unique_ptr<HidBackend> backend, std::string serialNumber)
    : inner(std::move(backend)), serial(std::move(serialNumber))
{
}

std::vector<HidInterfaceInfo> SpeakerChoice::enumerate()
{
    auto found = inner->enumerate();
    const std::lock_guard<std::mutex> guard(lock);
    // Filled before the rotation below: moveOn() needs the real order, or it would swap between
    // the same two speakers.
    listed.clear();
    for (const auto& info : found)
        listed.push_back(info.path);
    const auto inUse = std::find_if(found.begin(), found.end(),
                                    [&](const HidInterfaceInfo& info) { return info.path == current; });
    // With B in use, A B C becomes B C A; a path that is no longer listed leaves the order alone.
    if (inUse != found.end())
        std::rotate(found.begin(), inUse, found.end());
    return found;
}

std::unique_ptr<HidDevice> SpeakerChoice::open(const HidInterfaceInfo& info)
{
    const auto wanted = wantedSerial();
    auto device = inner->open(info);
    // Cleared when the open succeeds, so a device refused below for its serial number gets no
    // failure hint.
    notOpened = device == nullptr ? info.path : std::string();
    if (device == nullptr)
        return nullptr;
    if (!wanted.empty())
    {
        std::string serialNumber;
        // A serial number that cannot be read counts as the wrong one.
        if (!device->getSerialNumber(serialNumber) || serialNumber != wanted)
        {
            device->close();
            return nullptr;
        }
    }

    // Only a speaker is ever in use; the transport closes anything else it
    // opens and then asks for the next interface, which must not move the choice.
    if (SpeakerIdentity::isSpeaker(*device))
    {
        const std::lock_guard<std::mutex> guard(lock);
        current = info.path;
    }
    return device;
}

std::string SpeakerChoice::openFailureHint(const HidInterfaceInfo& info) const
{
    return info.path == notOpened ? inner->openFailureHint(info) : std::string();
}

void SpeakerChoice::moveOn()
{
    const std::lock_guard<std::mutex> guard(lock);
    serial.clear();
    if (listed.empty())
        return;
    const auto inUse = std::find(listed.begin(), listed.end(), current);
    // From C in A B C this wraps to A; a current path that is not listed also gives A. The end is
    // tested first, as inUse + 1 is not valid there.
    current = inUse == listed.end() || inUse + 1 == listed.end() ? listed.front() : *(inUse + 1);
}

std::string SpeakerChoice::wantedSerial() const
{
    const std::lock_guard<std::mutex> guard(lock);
    return serial;
}

int SpeakerChoice::listedCount() const
{
    const std::lock_guard<std::mutex> guard(lock);
    return (int) listed.size();
}
