#include "device/OscCom.h"

#include "device/MyMessage.h"
#include "device/OscValidator.h"
#include "model/Croot.h"
#include "model/OutgoingPacket.h"
#include "model/SpeakerText.h"

#include <cstring>
#include <utility>

// The pacer takes a busy slot for stuck only after the transport's longest write.
static_assert(LinkPacer::stuckSlotMs == UsbConnection::kWriteTries * UsbConnection::kWriteTimeoutMs);

namespace
{
bool startsWith(const char* text, const char* prefix)
{
    return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

void logDrop(const juce::String& why)
{
    juce::Logger::writeToLog("OSC: " + why);
}
} // namespace

OscCom::OscCom(HidBackend& backend, Croot& tree, LinkEvents& linkEvents, LinkDialogs& linkDialogs,
               LinkClock& linkClock)
    : juce::Thread("OSC connection"), root(tree), events(linkEvents), dialogs(linkDialogs), clock(linkClock),
      loggedBackend(backend),
      // A hand-over that found the slot busy is tried again the moment it frees.
      connection(
          std::make_unique<UsbConnection>(*this, messageTag, loggedBackend, [this] { wakeEvent.signal(); }))
{
    startThread();
}

OscCom::~OscCom()
{
    // The OSC thread uses the transport, so it stops first. It never blocks
    // (its waits are short and woken here), so the first limit is all it needs;
    // the transport's own bound is the last resort, so that closing the editor
    // can never hang on it.
    signalThreadShouldExit();
    wakeEvent.signal();
    if (!waitForThreadToExit(stopTimeoutMs))
    {
        logDrop("OSC thread slow to stop");
        stopThread(UsbConnection::kStopTimeoutMs);
    }
    connection.reset();
    masterReference.clear();
}

//==============================================================================
void OscCom::queueMessage(std::unique_ptr<OutgoingPacket> packet)
{
    if (packet == nullptr || !online.load(std::memory_order_acquire))
        return;
    // A longer packet would never be written, and its missing answer would
    // cost the link.
    if (packet->size() == 0 || packet->size() > (size_t) UsbConnection::kMaxPayload)
    {
        logDrop("packet too long for a report: " + juce::String(packet->address()));
        return;
    }
    offer(std::move(packet));
}

void OscCom::offer(std::unique_ptr<OutgoingPacket> packet)
{
    {
        const juce::ScopedLock sl(ringLock);
        ring.offer(std::move(packet), sendAttempts.load(std::memory_order_acquire) > 0);
    }
    // While a packet awaits its answer the thread has nothing to hand over:
    // the answer, or the thread's own timeout, brings it to the ring. Waking
    // it for every edit of a drag would only put it back to sleep.
    if (!awaitingReply.load(std::memory_order_acquire))
        wakeEvent.signal();
}

void OscCom::sendNode(Cnode& node)
{
    // Nodes send through the process's queue; this link may not be it (the
    // preset tool drives several speakers).
    PacketQueue* const previous = getPacketQueue();
    setPacketQueue(this);
    node.sendMessage(node.address);
    setPacketQueue(previous);
}

void OscCom::queueQuery(Cnode& node)
{
    auto packet = std::make_unique<OutgoingPacket>();
    packet->stream << osc::BeginMessage(node.address) << osc::EndMessage;
    {
        const juce::ScopedLock sl(ringLock);
        // A request still waiting to go out gets the same answer as a second
        // one would: a speaker recalling presets in a flood must not fill the
        // ring with copies.
        if (ring.waitsUnsent(*packet, sendAttempts.load(std::memory_order_acquire) > 0))
            return;
        ring.append(std::move(packet));
    }
    wakeEvent.signal();
}

void OscCom::sendFloat(const char* address, float value)
{
    auto packet = std::make_unique<OutgoingPacket>();
    packet->stream << osc::BeginMessage(address) << value << osc::EndMessage;
    queueMessage(std::move(packet));
}

void OscCom::sendInt(const char* address, int value)
{
    auto packet = std::make_unique<OutgoingPacket>();
    packet->stream << osc::BeginMessage(address) << (osc::int32) value << osc::EndMessage;
    queueMessage(std::move(packet));
}

void OscCom::sendIndexedText(const char* address, int index, const juce::String& text)
{
    auto packet = std::make_unique<OutgoingPacket>();
    try
    {
        packet->stream << osc::BeginMessage(address) << (osc::int32) index << (osc::int32) 0
                       << text.toRawUTF8() << osc::EndMessage;
    }
    catch (const osc::Exception&)
    {
        logDrop("text too long for a message: " + text);
        return;
    }
    queueMessage(std::move(packet));
}

void OscCom::sendGain(float gain)
{
    sendFloat("/gain", gain);
}

void OscCom::sendDirect(const char* address, int flag)
{
    if (flag != 1)
        return;
    OutgoingPacket packet;
    packet.stream << osc::BeginMessage(address) << osc::EndMessage;
    {
        const juce::ScopedLock sl(ringLock);
        if (directCount == directSlots)
        {
            // Only a transport stuck for long gets here; the newest word counts.
            logDrop("not sent, superseded: " + juce::String(direct[0].bytes));
            std::move(direct.begin() + 1, direct.end(), direct.begin());
            --directCount;
        }
        auto& slot = direct[(size_t) directCount++];
        std::memcpy(slot.bytes, packet.data(), packet.size());
        slot.size = (int) packet.size();
    }
    wakeEvent.signal();
}

bool OscCom::goOnline()
{
    if (!connection->isDeviceOpen())
        return false;
    sendDirect("/online", linkState.load(std::memory_order_acquire));
    online.store(true, std::memory_order_release);
    sendAttempts.store(0, std::memory_order_release);

    root.forEachMessageNode([this](Cnode& node) { queueQuery(node); });
    for (int slot = 1; slot <= presetSlots; ++slot)
        sendIndexedText("/preset/name", slot, "DUMMY");
    sendFloat("/meter", 10.0f);
    return true;
}

void OscCom::goOffline()
{
    // The ring is emptied before "/offline" goes: otherwise the OSC thread
    // could hand a waiting packet over after it, and the speaker would take an
    // edit from an editor that has already said goodbye.
    online.store(false, std::memory_order_release);
    {
        const juce::ScopedLock sl(ringLock);
        ring.clear();
        awaitingReply.store(false, std::memory_order_release);
        sendAttempts.store(0, std::memory_order_release);
    }
    sendDirect("/offline", linkState.load(std::memory_order_acquire));
    if (mainView != nullptr)
    {
        mainView->showLevels(0.0f, 0.0f, 0.0f);
        mainView->showPeakLimit(false, false);
        mainView->clearChannelLevels();
    }
    pageListeners.linkWentOffline();
}

void OscCom::allowSending()
{
    if (connection->isDeviceOpen())
        linkState.store(1, std::memory_order_release);
}

void OscCom::disconnect()
{
    linkState.store(0, std::memory_order_release);
    connection->requestReconnect();
}

void OscCom::park()
{
    connection->dropDevice();
    linkState.store(0, std::memory_order_release);
}

//==============================================================================
void OscCom::run()
{
    // A thin driver: the pacer decides, on the clock's time.
    pacer.start(clock.nowMs());
    while (!threadShouldExit())
    {
        if (handOver(clock.nowMs()))
        {
            // Straight on to the next packet once this one is answered.
            waitForReply();
            continue;
        }
        clock.wait(wakeEvent, idleWaitMs(clock.nowMs()));
    }
}

int OscCom::idleWaitMs(double now) const
{
    const juce::ScopedLock sl(ringLock);
    return pacer.idleWaitMs(!ring.empty() || directCount > 0, online.load(std::memory_order_acquire), now);
}

bool OscCom::handOverDirect()
{
    // Called with ringLock held. Ahead of the ring: "/offline" follows the
    // emptied ring at once, and "/online" precedes the requests it opens.
    while (directCount > 0)
    {
        if (!connection->isDeviceOpen())
        {
            for (int i = 0; i < directCount; ++i)
                logDrop("not sent, no speaker open: " + juce::String(direct[(size_t) i].bytes));
            directCount = 0;
            return true;
        }
        if (!connection->tryQueueReport(direct[0].bytes, direct[0].size))
            return false; // the slot is busy: again in the next pass
        std::move(direct.begin() + 1, direct.end(), direct.begin());
        --directCount;
    }
    return true;
}

bool OscCom::handOver(double now)
{
    const juce::ScopedLock sl(ringLock);
    bool handedOver = false;
    bool slotBusy = !handOverDirect();

    LinkPacer::Seen seen;
    seen.waiting = !ring.empty();
    seen.canSend = linkState.load(std::memory_order_acquire) == 1 && connection->isDeviceOpen();
    seen.slotBusy = slotBusy;
    seen.online = online.load(std::memory_order_acquire);
    seen.attempts = sendAttempts.load(std::memory_order_acquire);
    switch (pacer.decide(seen, now))
    {
    case LinkPacer::Step::lost:
        // Once: nothing more is sent until the speaker identifies again.
        linkState.store(0, std::memory_order_release);
        postMessage(new MyMessage(-1));
        break;
    case LinkPacer::Step::unanswered:
        sendAttempts.fetch_add(1, std::memory_order_acq_rel);
        break;
    case LinkPacer::Step::handOver:
    {
        // Awaited before the report can go: a speaker that answers at once
        // must find its answer expected, or the answer is ignored and the
        // packet sent again until the link counts as lost.
        awaitingReply.store(true, std::memory_order_release);
        const auto* packet = ring.oldest();
        if (connection->tryQueueReport(packet->data(), (int) packet->size()))
        {
            pacer.handedOver(now);
            sendAttempts.fetch_add(1, std::memory_order_acq_rel);
            handedOver = true;
        }
        else
        {
            awaitingReply.store(false, std::memory_order_release);
            slotBusy = true;
            if (pacer.slotRefused(now))
                sendAttempts.fetch_add(1, std::memory_order_acq_rel);
        }
        break;
    }
    case LinkPacer::Step::none:
        break;
    }
    if (!slotBusy)
        pacer.slotFree();

    if (pacer.meterRequestDue(ring.empty(), seen.online, now))
    {
        auto packet = std::make_unique<OutgoingPacket>();
        packet->stream << osc::BeginMessage("/meter") << 10.0f << osc::EndMessage;
        ring.offer(std::move(packet), false);
    }
    return handedOver;
}

void OscCom::waitForReply()
{
    while (awaitingReply.load(std::memory_order_acquire) && !threadShouldExit())
    {
        const double now = clock.nowMs();
        // The answer is matched on the message thread: one that came in time
        // may still wait there behind a slow paint.
        const bool reportsWaiting = connection->reportsWaiting() > 0;
        if (pacer.replyOverdue(now, reportsWaiting))
        {
            // Handed over again in the next pass.
            awaitingReply.store(false, std::memory_order_release);
            return;
        }
        clock.wait(wakeEvent, pacer.replyWaitMs(now, reportsWaiting));
    }
}

void OscCom::acknowledge(const char* address)
{
    if (!awaitingReply.load(std::memory_order_acquire))
        return;
    {
        const juce::ScopedLock sl(ringLock);
        // Again under the lock: a hand-over that found the slot busy takes it back.
        if (!awaitingReply.load(std::memory_order_acquire) || !ring.acknowledge(address))
            return;
        awaitingReply.store(false, std::memory_order_release);
        sendAttempts.store(0, std::memory_order_release);
    }
    wakeEvent.signal();
}

std::vector<juce::String> OscCom::waitingAddresses() const
{
    const juce::ScopedLock sl(ringLock);
    std::vector<juce::String> addresses;
    for (int i = 0; i < ring.size(); ++i)
        addresses.emplace_back(ring.at(i)->address());
    return addresses;
}

bool OscCom::isDirectPending() const
{
    {
        const juce::ScopedLock sl(ringLock);
        if (directCount > 0)
            return true;
    }
    return connection->isWritePending();
}

int OscCom::waitingNotHandedOver(const char* address) const
{
    const juce::ScopedLock sl(ringLock);
    int n = ring.count(address);
    if (n > 0 && sendAttempts.load(std::memory_order_acquire) > 0 &&
        std::strcmp(ring.oldest()->address(), address) == 0)
        --n;
    return n;
}

bool OscCom::overtakenByNewerEdit(const char* address) const
{
    const juce::ScopedLock sl(ringLock);
    int n = ring.count(address);
    if (n > 0 && std::strcmp(ring.oldest()->address(), address) == 0)
        --n;
    return n > 0;
}

//==============================================================================
void OscCom::handleMessage(const juce::Message& message)
{
    const auto* received = dynamic_cast<const MyMessage*>(&message);
    if (received == nullptr)
        return;
    if (received->data.isEmpty())
    {
        if (received->tag == -1)
            events.linkLost();
        else if (received->tag == UsbConnection::deviceLostTag)
        {
            // The speaker is gone; the one found next must identify itself first.
            linkState.store(0, std::memory_order_release);
            events.deviceLost();
        }
        return;
    }
    if (received->tag == UsbConnection::notOpenableTag)
    {
        events.speakerNotOpenable(juce::String::fromUTF8(static_cast<const char*>(received->data.getData()),
                                                         (int) received->data.getSize()));
        return;
    }
    if (received->tag == messageTag)
        receivePayload(received->data.getData(), received->data.getSize());
}

bool OscCom::receiveReport(const uint8_t* report, size_t size)
{
    const int length = UsbConnection::acceptedPayloadLength(report, size);
    if (length == 0)
        return false;
    receivePayload(report + 2, (size_t) length);
    return true;
}

void OscCom::receivePayload(const void* data, size_t size)
{
    // The OSC library trusts sizes read from the packet; check it first.
    if (!isWellFormedOscMessage(data, size))
    {
        logDrop("malformed message dropped");
        return;
    }
    try
    {
        const osc::ReceivedMessage message(osc::ReceivedPacket(static_cast<const char*>(data), size));
        if (online.load(std::memory_order_acquire))
            dispatch(message);
        if (std::strcmp(message.AddressPattern(), "/info") == 0 && message.ArgumentCount() == 3)
            identify(message);
    }
    catch (const osc::Exception& e)
    {
        logDrop(juce::String("message dropped: ") + e.what());
    }
    catch (const std::exception& e)
    {
        logDrop(juce::String("message dropped: ") + e.what());
    }
}

void OscCom::dispatch(const osc::ReceivedMessage& message)
{
    const char* address = message.AddressPattern();
    const auto count = message.ArgumentCount();
    auto args = message.ArgumentStream();

    if (startsWith(address, "/meter"))
    {
        if (count != 3)
            return;
        float first, second, third;
        args >> first >> second >> third >> osc::EndMessage;
        if (mainView != nullptr)
            mainView->showLevels(first, second, third);
        acknowledge(address);
        if (++meterCount > meterRenewCount)
        {
            meterCount = 0;
            sendFloat("/meter", 10.0f);
        }
    }
    else if (startsWith(address, "/q24meter"))
    {
        if (count != 9)
            return;
        osc::int32 bank;
        float levels[8];
        args >> bank;
        for (auto& level : levels)
            args >> level;
        args >> osc::EndMessage;
        if (mainView != nullptr)
            mainView->showQ24Levels((int) bank, levels);
    }
    else if (startsWith(address, "/peaklimit"))
    {
        if (count != 3)
            return;
        osc::int32 clip, limitA, limitB;
        args >> clip >> limitA >> limitB >> osc::EndMessage;
        if (mainView != nullptr)
            mainView->showPeakLimit(clip > 0, limitA > 0 || limitB > 0);
    }
    else if (startsWith(address, "/gain"))
    {
        if (count != 1)
            return;
        float gain;
        args >> gain >> osc::EndMessage;
        if (configView != nullptr)
            configView->showAnalogGain(gain);
        acknowledge(address);
    }
    else if (startsWith(address, "/preset"))
    {
        if (count != 3)
            return;
        osc::int32 slot, unused;
        const char* name;
        args >> slot >> unused >> name >> osc::EndMessage;
        const char* rest = address + std::strlen("/preset");
        // Slot numbers come from the device; pages index by them.
        const bool knownSlot = slot >= 1 && slot <= presetSlots;
        if (setupView != nullptr)
        {
            if (startsWith(rest, "/name"))
            {
                if (knownSlot)
                    setupView->showSlotName((int) slot - 1, speakerText(name));
            }
            else if (startsWith(rest, "/load"))
                setupView->presetRecalled(speakerText(name));
            else if (startsWith(rest, "/save"))
            {
                if (knownSlot)
                    setupView->presetStored((int) slot - 1, speakerText(name));
            }
        }
        acknowledge(address);
    }
    else if (startsWith(address, "/lock"))
    {
        if (count != 1)
            return;
        osc::int32 code;
        args >> code >> osc::EndMessage;
        if (setupView != nullptr)
            setupView->showLockState((int) code);
        acknowledge(address);
        // The speaker answers "/unlock" with "/lock".
        acknowledge("/unlock");
    }
    else if (startsWith(address, "/alert"))
    {
        if (count != 1)
            return;
        const char* text;
        args >> text >> osc::EndMessage;
        showAlert(speakerText(text));
    }
    else
    {
        if (Cnode* node = root.findNode(address + 1))
        {
            // An answer that a newer edit of the node has overtaken would put
            // the older values back until the newer answer comes (a knob
            // jumping back, a band switched on again by its old gain): it
            // only acknowledges, once its arguments fit the node as a stored
            // answer's must.
            const char* tags = message.TypeTags();
            if (!overtakenByNewerEdit(node->address) || tags == nullptr || node->typeTags() != tags)
                node->handleMessage(args);
            acknowledge(address);
        }
    }
}

void OscCom::showAlert(const juce::String& text)
{
    // One box at a time: a speaker sending ever new texts must not stack
    // modal boxes without end. A text that comes while a box is open waits
    // behind it, the newest replacing an older one that waits.
    if (alertOpen)
    {
        if (text != lastAlert && text.isNotEmpty())
            waitingAlert = text;
        return;
    }
    alertOpen = true;
    lastAlert = text;
    juce::WeakReference<OscCom> self(this);
    dialogs.showSpeakerAlert(text,
                             [self]
                             {
                                 if (auto* link = self.get())
                                     link->alertClosed();
                             });
}

void OscCom::alertClosed()
{
    alertOpen = false;
    lastAlert.clear();
    if (waitingAlert.isNotEmpty())
        showAlert(std::exchange(waitingAlert, {}));
}

void OscCom::identify(const osc::ReceivedMessage& message)
{
    auto args = message.ArgumentStream();
    const char* name;
    const char* version;
    osc::int32 modelIndex;
    args >> name >> version >> modelIndex >> osc::EndMessage;
    events.speakerIdentified(speakerText(name), speakerText(version), (int) modelIndex);
}

bool OscCom::isDeviceOpen() const
{
    return connection != nullptr && connection->isDeviceOpen();
}
