/*
 * Passes each call on to the wrapped link with its arguments unchanged; sendNode is the one that
 * also tells the history, so values sent as single numbers or texts are not recorded here.
 */
#include "pages/RecordingLink.h"

#include "pages/EditHistory.h"

RecordingLink::RecordingLink(PageLink& speakerLink, EditHistory& edits) : link(speakerLink), history(edits) {}

void RecordingLink::addListener(Listener* listener)
{
    // Listeners register with the wrapped link itself; none are kept here.
    link.addListener(listener);
}

void RecordingLink::removeListener(Listener* listener)
{
    link.removeListener(listener);
}

bool RecordingLink::isDeviceOpen() const
{
    return link.isDeviceOpen();
}

bool RecordingLink::isOnline() const
{
    return link.isOnline();
}

void RecordingLink::queueQuery(Cnode& node)
{
    link.queueQuery(node);
}

void RecordingLink::sendNode(Cnode& node)
{
    // The node already holds the new values; the history takes the old ones from its own copy.
    history.nodeEdited(node);
    link.sendNode(node);
}

void RecordingLink::sendInt(const char* address, int value)
{
    link.sendInt(address, value);
}

void RecordingLink::sendFloat(const char* address, float value)
{
    link.sendFloat(address, value);
}

void RecordingLink::sendIndexedText(const char* address, int index, const juce::String& text)
{
    link.sendIndexedText(address, index, text);
}

void RecordingLink::sendGain(float gain)
{
    link.sendGain(gain);
}
