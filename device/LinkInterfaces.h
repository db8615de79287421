#pragma once

#include <juce_core/juce_core.h>

#include <functional>

/*  What the speaker link (OscCom) needs from the rest of the editor. The
    application implements these with its alert windows, its main component
    and its pages; the link's tests answer them with fakes. Every member is
    called on the message thread only. */

/** The texts of the link's dialogs, shared by the application and the tests. */
namespace LinkTexts
{
/** Title of the connect question: the speaker's name followed by this. */
inline constexpr const char* connectTitleSuffix = " Speaker connected!";
inline constexpr const char* connectMessage = "Request all data and lose current settings?";
inline constexpr const char* connectButton = "Connect";
inline constexpr const char* cancelButton = "Cancel";

inline constexpr const char* firmwareTitle = "Incompatible Speaker Firmware!";
inline constexpr const char* firmwareMessage = "Please update to latest version";

inline constexpr const char* connectionErrorTitle = "USB connection error!";
inline constexpr const char* connectionErrorMessage = "Speaker will be disconnected";

inline constexpr const char* alertTitle = "Alert message from speaker:";

inline constexpr const char* okButton = "Ok";

/** The connect question's title for a speaker that calls itself `name`. */
inline juce::String connectTitle(const juce::String& name)
{
    return name + connectTitleSuffix;
}
} // namespace LinkTexts

/** The boxes the link shows to the user. None of them may block: each shows
    its box and returns; answers come back through the callbacks, on the
    message thread, at most once each. A callback must not be called after
    the caller has been deleted: the link passes callbacks that check this
    themselves, so the implementation may simply keep and call them. */
class LinkDialogs
{
public:
    virtual ~LinkDialogs() = default;

    /** A speaker has identified itself. Shows a box with the question icon,
        titled LinkTexts::connectTitle(speakerName), with the message
        "Request all data and lose current settings?" and the buttons
        "Connect" and "Cancel". Calls `answer(true)` for "Connect" and
        `answer(false)` for "Cancel" or when the box is dismissed otherwise. */
    virtual void askConnect(const juce::String& speakerName, std::function<void(bool connect)> answer) = 0;

    /** The speaker's firmware is too old. Shows a warning box titled
        "Incompatible Speaker Firmware!" with the message "Please update to
        latest version" and the button "Ok". */
    virtual void showIncompatibleFirmware() = 0;

    /** The speaker stopped answering. Shows a warning box titled "USB
        connection error!" with the message "Speaker will be disconnected" and
        the button "Ok". */
    virtual void showConnectionError() = 0;

    /** The speaker sent an alert. Shows a warning box titled "Alert message
        from speaker:" with `text` as its message and the button "Ok"; calls
        `closed` once when the box goes away. */
    virtual void showSpeakerAlert(const juce::String& text, std::function<void()> closed) = 0;
};

/** The main editor component's meter display. */
class LinkMainView
{
public:
    virtual ~LinkMainView() = default;

    /** Shows the three levels of a "/meter" message, in the order received
        (all 0 when the link goes offline). */
    virtual void showLevels(float first, float second, float third) = 0;

    /** Sets the clip light to `clip` and the limit light to `limit`. */
    virtual void showPeakLimit(bool clip, bool limit) = 0;

    /** Hands the eight channel levels of network bank `bank` on to the config
        page while that page is the current one. `eight` points to 8 floats,
        valid only during the call. */
    virtual void showQ24Levels(int bank, const float* eight) = 0;

    /** No more levels come (the link went offline): every channel meter goes dark. */
    virtual void clearChannelLevels() = 0;
};

/** The setup page's side of the speaker's presets and its lock. */
class LinkSetupView
{
public:
    virtual ~LinkSetupView() = default;

    /** Shows `name` for device preset slot `slot` (0 to 19). */
    virtual void showSlotName(int slot, const juce::String& name) = 0;

    /** The speaker stored its settings in slot `slot` (0 to 19) as `name`. */
    virtual void presetStored(int slot, const juce::String& name) = 0;

    /** The speaker recalled the device preset `name`; the page shows it and
        requests every node's values again. */
    virtual void presetRecalled(const juce::String& name) = 0;

    /** Shows the speaker's lock code: four characters packed little-endian
        (first character in the lowest byte), 0 when the speaker is unlocked. */
    virtual void showLockState(int lockCode) = 0;
};

/** The config page's analog gain control. */
class LinkConfigView
{
public:
    virtual ~LinkConfigView() = default;

    /** Puts `gain` on the analog gain control without sending it back. */
    virtual void showAnalogGain(float gain) = 0;
};

class Cnode;

/** What the pages may ask of the speaker link. The link implements it; the
    pages receive it in their constructors, and tests hand them a fake. Every
    member is called on the message thread only. */
class PageLink
{
public:
    virtual ~PageLink() = default;

    /** Device preset slots whose names are requested on going online. */
    static constexpr int presetSlots = 20;

    /** Told when the link goes offline. */
    class Listener
    {
    public:
        virtual ~Listener() = default;
        /** The link has gone offline (by the user, or the speaker was lost):
            what is queued from now on is dropped. */
        virtual void linkWentOffline() = 0;
    };

    /** A link's listeners, told in the order they were added. Not a
        juce::ListenerList: that one tells the last added first, and with
        gcc 12 its iterator's self-registration warns of a dangling pointer. */
    class Listeners
    {
    public:
        void add(Listener* listener) { listeners.addIfNotAlreadyThere(listener); }
        void remove(Listener* listener) { listeners.removeFirstMatchingValue(listener); }
        /** Tells each listener; one that an earlier one removed is skipped. */
        void linkWentOffline()
        {
            const auto all = listeners;
            for (auto* listener : all)
                if (listeners.contains(listener))
                    listener->linkWentOffline();
        }

    private:
        juce::Array<Listener*> listeners;
    };

    /** `listener` is told from now on; remove it before it is deleted. */
    virtual void addListener(Listener* listener) = 0;
    virtual void removeListener(Listener* listener) = 0;

    /** True while the transport has a speaker open. */
    virtual bool isDeviceOpen() const = 0;
    /** True while the editor is online with the speaker. */
    virtual bool isOnline() const = 0;

    /** Queues a value request (the node's address alone). */
    virtual void queueQuery(Cnode& node) = 0;
    /** Queues the node's message with its own address. */
    virtual void sendNode(Cnode& node) = 0;
    /** Queues `address` with one int32 argument. */
    virtual void sendInt(const char* address, int value) = 0;
    /** Queues `address` with one float argument. */
    virtual void sendFloat(const char* address, float value) = 0;
    /** Queues `address` with int32 `index`, int32 0 and `text`. */
    virtual void sendIndexedText(const char* address, int index, const juce::String& text) = 0;
    /** Queues "/gain" with one float argument. */
    virtual void sendGain(float gain) = 0;
};

/** The connection to the speaker as the setup page drives and shows it. The
    connection object implements it; every member is called on the message
    thread only. */
class ConnectionControl
{
public:
    virtual ~ConnectionControl() = default;

    /** idle: no speaker identified; identified: a speaker answered "/info"
        (its question may be open, or it was refused for its firmware);
        online: the editor mirrors the speaker; parked: the speaker was lost
        while online, and nothing is said to any speaker until connect() or
        search(). */
    enum class State
    {
        idle,
        identified,
        online,
        parked
    };

    /** Told of every change, after it has happened. */
    class Listener
    {
    public:
        virtual ~Listener() = default;
        /** The user accepted a speaker of model `modelIndex` (0 to 42 are
            models), before the firmware is checked and before going online. */
        virtual void speakerAccepted(int modelIndex) = 0;
        /** The state changed (to getState()), or a speaker was opened or let go. */
        virtual void connectionChanged() = 0;
        /** Something the user must know to connect at all (a speaker that
            cannot be opened, and how to allow it); said once. */
        virtual void connectionNotice(const juce::String& text) = 0;
    };

    virtual void addListener(Listener* listener) = 0;
    virtual void removeListener(Listener* listener) = 0;

    virtual State getState() const = 0;
    bool isOnline() const { return getState() == State::online; }
    /** True while a speaker is open (it may not have answered yet). */
    virtual bool isDeviceOpen() const = 0;
    /** The model index the accepted speaker reported (44 until one did). */
    virtual int getDetectedModel() const = 0;

    /** The Connect button: online, goes offline; otherwise lets go of the
        speaker and searches again, and the speaker found is asked about. */
    virtual void connect() = 0;
    /** The Search button: lets go of the speaker and searches again; with
        several speakers attached, for the next one (HidBackend::moveOn). */
    virtual void search() = 0;
    /** Goes offline when online ("/offline", the queue dropped, the meters dark). */
    virtual void goOffline() = 0;
};
