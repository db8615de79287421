#pragma once

#include "device/LinkInterfaces.h"
#include "device/OscCom.h"

#include <juce_events/juce_events.h>

#include <functional>
#include <memory>
#include <string>

class Croot;
class HidBackend;

/** The connection to one speaker: its state, the speaker it accepted, and the
    way from a speaker that identifies itself to the editor online and back.

    A speaker that answers "/info" is asked about (the connect question);
    "Connect" records its model, checks its firmware and takes the link
    online, "Cancel" lets go of it and parks the transport. Online, a lost
    speaker (four unanswered hand-overs, or its reads failing) takes the
    editor offline with one "USB connection error!" box and parks the
    transport until connect() or search(): no other speaker is asked about
    meanwhile, even one that is back at once. Offline, a lost speaker is
    searched for again without a word and asked about when it is back.

    Owns the link (OscCom, which owns the transport) and so both device
    threads. Needs no window: a message loop, a backend, a tree and dialogs
    (which may answer at once) are all it uses. Every member is called on the
    message thread. Which speaker it takes is the backend's choice
    (SpeakerChoice: one by its serial number). */
class SpeakerConnection : public ConnectionControl, private LinkEvents
{
public:
    struct Options
    {
        /** The link's clock; null for the system's. */
        LinkClock* clock = nullptr;
        /** Makes the link (arguments as OscCom's constructor takes them);
            empty for a plain OscCom. For instruments that watch the link. */
        std::function<std::unique_ptr<OscCom>(HidBackend&, Croot&, LinkEvents&, LinkDialogs&, LinkClock&)>
            makeLink;
    };

    /** Starts searching at once. `backend`, `root` and `dialogs` must outlive
        the object. */
    SpeakerConnection(HidBackend& backend, Croot& root, LinkDialogs& dialogs, Options options);
    SpeakerConnection(HidBackend& backend, Croot& root, LinkDialogs& dialogs);
    /** Stops the link and the transport (the transport within 4000 ms). */
    ~SpeakerConnection() override;

    /** The link: what the pages use to send, and where the views are set. */
    OscCom& getLink() { return *link; }

    // ConnectionControl
    void addListener(ConnectionControl::Listener* listener) override
    {
        listeners.addIfNotAlreadyThere(listener);
    }
    void removeListener(ConnectionControl::Listener* listener) override
    {
        listeners.removeFirstMatchingValue(listener);
    }
    State getState() const override { return state; }
    bool isDeviceOpen() const override { return link->isDeviceOpen(); }
    int getDetectedModel() const override { return detectedModel; }
    void connect() override;
    void search() override;
    void goOffline() override;

    /** What the speaker open now said of itself in its last "/info", also
        before (or without) being accepted: a model of 44 until it answered. */
    struct Identity
    {
        juce::String name, firmware;
        int model = 44;
    };
    const Identity& getReported() const { return reported; }

    /** The accepted speaker's name and firmware version, as it reported them. */
    const juce::String& getSpeakerName() const { return speakerName; }
    const juce::String& getFirmware() const { return firmware; }
    /** True while the connect question is open. */
    bool isAsking() const { return asking; }

    /** The firmware version test: "V1.xy" with x and y at least 1, or a text
        whose second character is "2" and whose fourth is at least "2". Texts
        too short to pass are refused. Pure. */
    static bool firmwareAccepted(const char* version);

private:
    void speakerIdentified(const juce::String& name, const juce::String& version, int modelIndex) override;
    void linkLost() override;
    void deviceLost() override;
    void speakerNotOpenable(const juce::String& text) override;

    void answered(bool accept, const juce::String& name, const juce::String& version, int modelIndex);
    void leaveOnline();
    void lost();
    void setState(State next);
    /** Calls `tell` for each listener; one that an earlier one removed is skipped. */
    template <typename Tell> void tellListeners(Tell tell)
    {
        const auto all = listeners;
        for (auto* listener : all)
            if (listeners.contains(listener))
                tell(*listener);
    }

    /** Lets go of the speaker and searches again (after a moveOn, the next one). */
    void searchAgain();

    HidBackend& backend;
    LinkDialogs& dialogs;
    std::unique_ptr<OscCom> link;
    // In the order added, which juce::ListenerList (last added first) would turn round.
    juce::Array<ConnectionControl::Listener*> listeners;

    State state = State::idle;
    int detectedModel = 44;
    juce::String speakerName, firmware;
    Identity reported;
    bool asking = false;

    JUCE_DECLARE_WEAK_REFERENCEABLE(SpeakerConnection)
    JUCE_DECLARE_NON_COPYABLE(SpeakerConnection)
};
