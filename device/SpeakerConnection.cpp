#include "device/SpeakerConnection.h"

#include "model/ModelCatalogue.h"

#include <cstring>

SpeakerConnection::SpeakerConnection(HidBackend& speakers, Croot& root, LinkDialogs& linkDialogs,
                                     Options options)
    : backend(speakers), dialogs(linkDialogs)
{
    LinkEvents& events = *this;
    LinkClock& clock = options.clock != nullptr ? *options.clock : LinkClock::system();
    link = options.makeLink ? options.makeLink(speakers, root, events, linkDialogs, clock)
                            : std::make_unique<OscCom>(speakers, root, events, linkDialogs, clock);
}

SpeakerConnection::SpeakerConnection(HidBackend& speakers, Croot& root, LinkDialogs& linkDialogs)
    : SpeakerConnection(speakers, root, linkDialogs, Options())
{
}

SpeakerConnection::~SpeakerConnection()
{
    // The threads stop before anything they report to goes.
    link.reset();
    masterReference.clear();
}

void SpeakerConnection::setState(State next)
{
    state = next;
    tellListeners([](ConnectionControl::Listener& l) { l.connectionChanged(); });
}

void SpeakerConnection::connect()
{
    if (state == State::online)
        goOffline();
    else
        searchAgain(); // the same speaker, when it is there
}

void SpeakerConnection::search()
{
    // With several speakers attached, Search is how the user picks another.
    backend.moveOn();
    searchAgain();
}

void SpeakerConnection::searchAgain()
{
    if (state == State::online)
        link->goOffline();
    link->disconnect();
    setState(State::idle);
}

void SpeakerConnection::goOffline()
{
    if (state != State::online)
        return;
    link->goOffline();
    // The speaker stays open and identified: Connect asks about it again.
    setState(State::identified);
}

//==============================================================================
void SpeakerConnection::speakerIdentified(const juce::String& name, const juce::String& version,
                                          int modelIndex)
{
    if (state == State::parked)
    {
        // Lost while online: the user, who sees the error box, says when to
        // look again. A speaker back already is let go until then.
        link->park();
        return;
    }
    reported = {name, version, modelIndex};
    link->allowSending();
    // One question at a time: a device that repeats "/info" would otherwise
    // stack boxes whose answers contradict each other.
    if (asking)
        return;
    asking = true;
    if (state == State::idle)
        setState(State::identified);

    juce::WeakReference<SpeakerConnection> self(this);
    dialogs.askConnect(name,
                       [self, name, version, modelIndex](bool accept)
                       {
                           if (auto* connection = self.get())
                           {
                               connection->asking = false;
                               connection->answered(accept, name, version, modelIndex);
                           }
                       });
}

void SpeakerConnection::answered(bool accept, const juce::String& name, const juce::String& version,
                                 int modelIndex)
{
    // Lost while the question was open: the loss has been said; nothing to take.
    if (state == State::parked)
        return;
    // Online with another answer: offline first, so that whoever shows the
    // connection takes the speaker afresh.
    if (state == State::online)
    {
        link->goOffline();
        setState(State::identified);
    }
    if (!accept)
    {
        link->park();
        setState(State::idle);
        return;
    }

    speakerName = name;
    firmware = version;
    detectedModel = modelIndex;
    tellListeners([modelIndex](ConnectionControl::Listener& l) { l.speakerAccepted(modelIndex); });

    if (!firmwareAccepted(version.toRawUTF8()))
    {
        dialogs.showIncompatibleFirmware();
        setState(isDeviceOpen() ? State::identified : State::idle);
        return;
    }
    // Only a known model can be mirrored; only an open speaker talked to.
    if (ModelCatalogue::isModel(modelIndex) && link->goOnline())
        setState(State::online);
    else
        setState(isDeviceOpen() ? State::identified : State::idle);
}

void SpeakerConnection::lost()
{
    link->goOffline();
    dialogs.showConnectionError();
    link->park();
    setState(State::parked);
}

void SpeakerConnection::linkLost()
{
    if (state == State::online)
        lost();
    else if (state != State::parked)
    {
        // Nothing the user was working with: look for the speaker again.
        link->disconnect();
        setState(State::idle);
    }
}

void SpeakerConnection::deviceLost()
{
    if (state == State::online)
        lost();
    else if (state == State::parked)
        link->park(); // the transport searches again on its own; it stays parked
    else
        setState(State::idle); // searched for again, asked about when back
}

void SpeakerConnection::speakerNotOpenable(const juce::String& text)
{
    tellListeners([&text](ConnectionControl::Listener& l) { l.connectionNotice(text); });
}

bool SpeakerConnection::firmwareAccepted(const char* version)
{
    if (version == nullptr)
        return false;
    const size_t length = std::strlen(version);
    // Characters past the end read as 0, which passes no test.
    const auto at = [&](size_t i) { return i < length ? (unsigned char) version[i] : 0u; };
    return (at(0) == 'V' && at(1) == '1' && at(3) >= '1' && at(4) >= '1') || (at(1) == '2' && at(3) >= '2');
}
