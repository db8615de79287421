#pragma once

#include "device/HidDevice.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

/** Which of several attached speakers the editor takes, as a backend between
    the transport and the real one: the transport takes the first speaker that
    this backend lists and opens, so the choice is made in the order it lists
    them and in what it lets open.

    - The speaker in use is listed first, so that a reconnection finds the
      same one again.
    - moveOn() (the Setup page's Search) makes the speaker after it in the
      real backend's order the one in use, wrapping around; with one speaker
      attached that is the same one.
    - With a serial number asked for (--serial), only the speaker with that
      serial number opens, until moveOn() lets the user choose another.

    enumerate() and open() run on the USB thread; moveOn() and the queries on
    any thread (one lock). */
class SpeakerChoice final : public HidBackend
{
public:
    /** Chooses among the speakers of `backend`; `serialNumber` empty for any. */
    SpeakerChoice(std::unique_ptr<HidBackend> backend, std::string serialNumber);

    std::vector<HidInterfaceInfo> enumerate() override;
    std::unique_ptr<HidDevice> open(const HidInterfaceInfo& info) override;
    /** The real backend's word on an interface it could not open; nothing on
        one that this choice refused. */
    std::string openFailureHint(const HidInterfaceInfo& info) const override;

    /** The next interface the real backend listed last becomes the one in use,
        and a serial number asked for no longer limits the choice. */
    void moveOn() override;

    /** The serial number the choice is limited to; empty for none. */
    std::string wantedSerial() const;

    /** Interfaces the real backend listed at its last enumeration. */
    int listedCount() const;

private:
    const std::unique_ptr<HidBackend> inner;
    mutable std::mutex lock;
    std::string serial;
    std::string current;             ///< path of the interface in use; empty before the first
    std::vector<std::string> listed; ///< the real backend's paths, as last enumerated
    std::string notOpened;           ///< the last path the real backend failed to open (USB thread)
};
