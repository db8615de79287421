#pragma once

#include "device/HidDevice.h"
#include "device/LinkClock.h"
#include "device/LinkInterfaces.h"
#include "device/LinkPacer.h"
#include "device/OscLog.h"
#include "device/SendRing.h"
#include "device/UsbConnection.h"
#include "model/OutgoingPacket.h"

#include <juce_events/juce_events.h>
#include <osc/OscReceivedElements.h>

#include <array>
#include <atomic>
#include <memory>
#include <vector>

class Cnode;
class Croot;

/** What the link tells the connection that owns it, on the message thread. */
class LinkEvents
{
public:
    virtual ~LinkEvents() = default;
    /** A speaker answered "/info" with its name, firmware version and model index. */
    virtual void speakerIdentified(const juce::String& name, const juce::String& firmware,
                                   int modelIndex) = 0;
    /** Four hand-overs of one packet went unanswered; nothing more is sent. */
    virtual void linkLost() = 0;
    /** The open speaker failed (unplugged); the transport searches again. */
    virtual void deviceLost() = 0;
    /** A speaker was found but could not be opened; `text` says how to allow it. */
    virtual void speakerNotOpenable(const juce::String& text) = 0;
};

/** The editor's conversation with the speaker, above the report transport.

    Outgoing messages wait in a ring and go out one at a time: the oldest is
    handed to the transport, and the next only after the speaker has answered
    it with a message of the same address. A packet that is not answered
    within 100 ms is handed over again; after the fourth unanswered hand-over
    the link counts as lost. Answers are matched on the message thread:
    while received reports wait for it, an answer is given up only after
    1000 ms. A packet that the transport's slot refuses for a second (longer
    than any write takes: a write or read that never ends) counts as one more
    unanswered hand-over. While online and idle the meters are requested
    every 5000 ms.

    Received messages arrive on the message thread (the transport posts them
    here). While online they are dispatched: a few fixed addresses go to the
    main component and the pages, every other address to the tree node that
    has it. "/info" (the speaker identifying itself) goes to the connection
    in any state; what to do about it is the connection's.

    Public members are called on the message thread; the object is also a
    thread ("OSC connection") that paces the sending. */
class OscCom : public juce::Thread, public juce::MessageListener, public PacketQueue, public PageLink
{
public:
    /** Tag of the transport's messages that carry received data. */
    static constexpr int messageTag = 0x13467925;
    /** The pacer's times (LinkPacer). */
    static constexpr int replyTimeoutMs = LinkPacer::replyTimeoutMs;
    static constexpr int maxSendAttempts = LinkPacer::maxSendAttempts;
    static constexpr int heldReplyLimitMs = LinkPacer::heldReplyLimitMs;
    static constexpr int idleMeterIntervalMs = LinkPacer::idleMeterIntervalMs;
    /** Received meter messages after which the meter request is renewed. */
    static constexpr int meterRenewCount = 50;
    /** Wait for the OSC thread to stop when the object is deleted, before the
        transport's longer limit applies. */
    static constexpr int stopTimeoutMs = 100;
    /** Messages of sendDirect() waiting for the transport at most. */
    static constexpr int directSlots = 4;

    /** Creates the transport over `backend` and starts both device threads;
        received values go into `root`; the OSC thread goes by `clock`.
        Everything given must outlive this object. */
    OscCom(HidBackend& backend, Croot& root, LinkEvents& events, LinkDialogs& dialogs,
           LinkClock& clock = LinkClock::system());

    /** Where the fixed addresses go; null (the default) drops them. Set on the
        message thread; a view must stay until it is replaced. */
    void setMainView(LinkMainView* view) { mainView = view; }
    void setSetupView(LinkSetupView* view) { setupView = view; }
    void setConfigView(LinkConfigView* view) { configView = view; }

    /** Stops the OSC thread (it never blocks: normally at once, within
        stopTimeoutMs, and never beyond the transport's own limit), then the
        transport (up to 4000 ms). */
    ~OscCom() override;

    /** Offers an outgoing packet (ownership passes). Dropped unless online, or
        when it is too long for one report, or when the ring is full. A packet
        still waiting for the same address and not yet handed over is
        replaced in its place, so each node has at most one waiting message
        besides the one whose answer is awaited. */
    void queueMessage(std::unique_ptr<OutgoingPacket> packet) override;

    /** Sends the node's message with its own address, through this link
        whatever queue the nodes use otherwise. */
    void sendNode(Cnode& node) override;

    /** Appends a value request (the node's address alone) to the ring, without
        the checks of queueMessage(), unless the same request already waits
        and has not been handed over. */
    void queueQuery(Cnode& node) override;

    /** Queues `address` with one float argument. */
    void sendFloat(const char* address, float value) override;
    /** Queues `address` with one int32 argument. */
    void sendInt(const char* address, int value) override;
    /** Queues `address` with int32 `index`, int32 0 and `text`. */
    void sendIndexedText(const char* address, int index, const juce::String& text) override;
    /** Queues "/gain" with one float argument. */
    void sendGain(float gain) override;

    /** Builds `address` without arguments and, only if `flag` is 1, has the
        OSC thread hand it to the transport ahead of the ring, as soon as the
        transport's slot is free; it never enters the ring and needs no answer.
        Returns at once. The message is lost only when the transport has no
        device open by the time it can go, and that is logged. */
    void sendDirect(const char* address, int flag);

    /** Takes the link online when the transport has a device open: "/online",
        a value request for every message node in tree order, the 20 preset
        slot names, then a meter request. Returns whether it did. */
    bool goOnline();

    /** Takes the link offline: "/offline", the ring emptied, the meters and
        the clip and limit lights cleared. */
    void goOffline();

    /** Lets the ring be handed over (the speaker identified itself) when a
        device is open. */
    void allowSending();

    /** Forgets the speaker and has the transport search again; the speaker it
        finds next is asked for "/info". */
    void disconnect();

    /** Lets go of the speaker and parks the transport: nothing is said to any
        speaker until disconnect(). */
    void park();

    void addListener(PageLink::Listener* listener) override { pageListeners.add(listener); }
    void removeListener(PageLink::Listener* listener) override { pageListeners.remove(listener); }

    /** The transport's received data, its notices (a device that failed, one
        that could not be opened) and the link-lost notice; the notices go to
        the connection. */
    void handleMessage(const juce::Message& message) override;

    /** Handles one received OSC payload as if the transport had posted it.
        Malformed payloads are dropped before parsing. */
    void receivePayload(const void* data, size_t size);

    /** Handles one received 64-byte report image: accepted, like the
        transport does, only when its length is 1 to 62, a multiple of 4, and
        its payload begins with "/"; then as receivePayload(). Returns whether
        the report was accepted. */
    bool receiveReport(const uint8_t* report, size_t size);

    /** State for the views and for tests. */
    bool isOnline() const override { return online.load(std::memory_order_acquire); }
    bool isDeviceOpen() const override;
    int getLinkState() const { return linkState.load(std::memory_order_acquire); }
    bool isAwaitingReply() const { return awaitingReply.load(std::memory_order_acquire); }
    int getSendAttempts() const { return sendAttempts.load(std::memory_order_acquire); }
    UsbConnection& getConnection() { return *connection; }

    /** The addresses of the packets in the ring, oldest first. */
    std::vector<juce::String> waitingAddresses() const;
    /** How many packets for `address` wait and have not been handed over. */
    int waitingNotHandedOver(const char* address) const;
    /** True while a message of sendDirect() ("/online", "/offline") has not
        yet been written to the speaker: one who lets go of the link waits for it. */
    bool isDirectPending() const;

private:
    void run() override;
    bool handOver(double now);
    /** False when a message is left waiting because the slot is busy. */
    bool handOverDirect();
    void waitForReply();
    int idleWaitMs(double now) const;

    void offer(std::unique_ptr<OutgoingPacket> packet);
    void acknowledge(const char* address);
    /** True when a packet for `address` waits behind the one an answer can
        belong to (the oldest). */
    bool overtakenByNewerEdit(const char* address) const;
    void dispatch(const osc::ReceivedMessage& message);
    void identify(const osc::ReceivedMessage& message);
    void showAlert(const juce::String& text);
    void alertClosed();

    Croot& root;
    LinkEvents& events;
    LinkDialogs& dialogs;
    LinkMainView* mainView = nullptr;
    LinkSetupView* setupView = nullptr;
    LinkConfigView* configView = nullptr;

    // Written on the message thread, read by the OSC thread without the lock
    // (release/acquire; a stale value only delays a decision by one pass).
    std::atomic<bool> online{false};

    // 1 while the ring may be handed over (the connection allowed it once the
    // speaker identified itself). Written by the message thread and by the
    // OSC thread (0 when the link is lost); release/acquire.
    std::atomic<int> linkState{0};

    // The ring and what belongs to it; every access holds ringLock.
    juce::CriticalSection ringLock;
    SendRing ring;

    // sendDirect's messages, oldest first, until the OSC thread hands them
    // over; under ringLock like the ring.
    struct DirectMessage
    {
        char bytes[OutgoingPacket::capacity];
        int size;
    };
    std::array<DirectMessage, directSlots> direct{};
    int directCount = 0;

    // The oldest packet has been handed over and its answer is awaited. Set by
    // the OSC thread under ringLock; cleared by acknowledge and goOffline
    // under ringLock and by the OSC thread on timeout. Read without the lock
    // by both threads (release/acquire).
    std::atomic<bool> awaitingReply{false};

    // Hand-overs of the oldest packet; written under ringLock, read without
    // it (release/acquire). Above 0 the oldest packet is in flight and is not
    // replaced any more.
    std::atomic<int> sendAttempts{0};

    // OSC thread only.
    LinkClock& clock;
    LinkPacer pacer;

    // Wakes the OSC thread early: an answer acknowledged, a packet queued,
    // the object going away.
    juce::WaitableEvent wakeEvent;

    // Message thread only.
    PageLink::Listeners pageListeners;
    int meterCount = 0;
    bool alertOpen = false;    ///< a speaker alert box is open
    juce::String lastAlert;    ///< its text
    juce::String waitingAlert; ///< the newest other text, shown when it closes

    LoggedHidBackend loggedBackend;
    std::unique_ptr<UsbConnection> connection;

    JUCE_DECLARE_WEAK_REFERENCEABLE(OscCom)
    JUCE_DECLARE_NON_COPYABLE(OscCom)
};
