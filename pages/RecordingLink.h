#pragma once

#include "device/LinkInterfaces.h"

class EditHistory;

/** The pages' link with the edit history listening: every node a page sends
    is a user's edit (pages never send what the speaker reported), so the
    history records it before it goes on to the link. */
class RecordingLink : public PageLink
{
public:
    /** Forwards to `link`; both must outlive this one. */
    RecordingLink(PageLink& link, EditHistory& history);

    void addListener(Listener* listener) override;
    void removeListener(Listener* listener) override;
    bool isDeviceOpen() const override;
    bool isOnline() const override;
    void queueQuery(Cnode& node) override;
    /** Records the edit of `node`, then sends it. */
    void sendNode(Cnode& node) override;
    void sendInt(const char* address, int value) override;
    void sendFloat(const char* address, float value) override;
    void sendIndexedText(const char* address, int index, const juce::String& text) override;
    void sendGain(float gain) override;

private:
    PageLink& link;
    EditHistory& history;
};
