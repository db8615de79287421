#pragma once

// Fakes of what the pages are handed: the link's page-facing calls, the main
// component and the graph. Tests build the real pages around them.

#include "device/LinkInterfaces.h"
#include "display/ResponseView.h"
#include "model/Cnode.h"
#include "pages/MainComponentView.h"

#include <string>
#include <vector>

namespace page_fakes
{
/** Records every call as one line ("send /delay", "sendInt /lock 1234", ...). */
struct FakePageLink : PageLink
{
    bool deviceOpen = false;
    bool online = false;
    std::vector<std::string> calls;
    Listeners listeners;

    bool isDeviceOpen() const override { return deviceOpen; }
    bool isOnline() const override { return online; }
    void addListener(Listener* listener) override { listeners.add(listener); }
    void removeListener(Listener* listener) override { listeners.remove(listener); }
    void queueQuery(Cnode& node) override { calls.push_back("query " + std::string(node.address)); }
    void sendNode(Cnode& node) override { calls.push_back("send " + std::string(node.address)); }
    void sendInt(const char* address, int value) override
    {
        calls.push_back("sendInt " + std::string(address) + " " + std::to_string(value));
    }
    void sendFloat(const char* address, float value) override
    {
        calls.push_back("sendFloat " + std::string(address) + " " + juce::String(value).toStdString());
    }
    void sendIndexedText(const char* address, int index, const juce::String& text) override
    {
        calls.push_back("sendIndexedText " + std::string(address) + " " + std::to_string(index) + " " +
                        text.toStdString());
    }
    void sendGain(float gain) override { calls.push_back("sendGain " + juce::String(gain).toStdString()); }
};

/** A FakePageLink that records each sent node with its text form:
    "send /hwlmode 3", "send /xover 2 100.0 0". */
struct ValueRecordingLink : FakePageLink
{
    void sendNode(Cnode& node) override
    {
        char text[Cnode::textBufferSize];
        node.writeText(text, sizeof(text));
        calls.push_back("send " + std::string(node.address) + text);
    }
};

/** Keeps the model it is given and the tab a test says is showing. */
struct FakeMainView : MainComponentView
{
    int model = 44;
    int tab = 0;
    std::vector<int> modelsSet;

    void setModel(int modelIndex) override
    {
        model = modelIndex;
        modelsSet.push_back(modelIndex);
    }
    int getCurrentModel() const override { return model; }
    int getCurrentTabIndex() const override { return tab; }
};

/** Counts the response changes reported to it. */
struct FakeResponseView : ResponseView
{
    int changes = 0;
    void responseChanged() override { ++changes; }
};
} // namespace page_fakes
