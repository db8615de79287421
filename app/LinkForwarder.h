#pragma once

#include "device/LinkInterfaces.h"

/** The pages' link while the real one does not exist yet: the pages are built
    before the link (which needs them as its views), so they hold this and it
    forwards to the link once set. Without a link every call does nothing. */
class LinkForwarder : public PageLink, private PageLink::Listener
{
public:
    ~LinkForwarder() override { setTarget(nullptr); }

    /** Forwards to `target` from now on (null: to nothing). The listeners
        added here hear the target's news. */
    void setTarget(PageLink* target)
    {
        if (link != nullptr)
            link->removeListener(this);
        link = target;
        if (link != nullptr)
            link->addListener(this);
    }

    // Kept here: the pages add themselves before the link exists.
    void addListener(PageLink::Listener* listener) override { listeners.add(listener); }
    void removeListener(PageLink::Listener* listener) override { listeners.remove(listener); }

    bool isDeviceOpen() const override { return link != nullptr && link->isDeviceOpen(); }
    bool isOnline() const override { return link != nullptr && link->isOnline(); }
    void goOnline() override
    {
        forward([](PageLink& l) { l.goOnline(); });
    }
    void goOffline() override
    {
        forward([](PageLink& l) { l.goOffline(); });
    }
    void disconnect() override
    {
        forward([](PageLink& l) { l.disconnect(); });
    }
    void queueQuery(Cnode& node) override
    {
        forward([&](PageLink& l) { l.queueQuery(node); });
    }
    void sendNode(Cnode& node) override
    {
        forward([&](PageLink& l) { l.sendNode(node); });
    }
    void sendInt(const char* address, int value) override
    {
        forward([&](PageLink& l) { l.sendInt(address, value); });
    }
    void sendFloat(const char* address, float value) override
    {
        forward([&](PageLink& l) { l.sendFloat(address, value); });
    }
    void sendIndexedText(const char* address, int index, const juce::String& text) override
    {
        forward([&](PageLink& l) { l.sendIndexedText(address, index, text); });
    }
    void sendGain(float gain) override
    {
        forward([&](PageLink& l) { l.sendGain(gain); });
    }

private:
    void linkWentOffline() override { listeners.linkWentOffline(); }

    template <typename Call> void forward(Call&& call)
    {
        if (link != nullptr)
            call(*link);
    }

    PageLink* link = nullptr;
    PageLink::Listeners listeners;
};
