#pragma once

#include "EditorRig.h"

#include "display/EQGraph.h"
#include "model/Croot.h"
#include "pages/CPeqPage.h"
#include "pages/CPeqTab.h"
#include "support/MouseDriver.h"

#include <string>
#include <vector>

/** The editor with its "  Equaliser  " page showing, for driving the graph's
    handles and the EQ tab's widgets. With `online`, the simulated speaker is
    plugged in and accepted, and has sent its values. */
class EqualiserRig
{
public:
    explicit EqualiserRig(bool online = false) : editor(online)
    {
        if (online)
        {
            connected = editor.answerConnectQuestion("Connect") &&
                        testing_support::pumpUntil([this] { return editor.title().contains("connected:"); });
            // The slot names are asked for after every node's value.
            connected = connected && testing_support::pumpUntil(
                                         [this] { return received("/preset/name").size() >= 20; }, 5000);
            connected = connected && editor.waitUntilLinkIdle();
        }
        editor.editor->getTabs().setCurrentTabIndex(2);
        testing_support::dispatchPending();
    }

    CPeqPage& page() { return *thePeqPage; }
    EQGraph& graph() { return thePeqPage->getGraph(); }
    CPeqTab& tab() { return *thePeqTab; }
    Croot& root() { return *editor.root; }
    Cpeq& band(int i) { return *editor.root->peq.bands[(size_t) i]; }
    filter_drag& handle(int i) { return *graph().getHandle(i); }

    /** Stores `text` ("PEQ 1000 6 1") into band `i` as a preset line does, and
        lets the tab show it. */
    void setBand(int i, const char* text)
    {
        band(i).parseText(text);
        testing_support::dispatchPending();
    }

    /** The centre of band `i`'s handle, of the part the graph shows (one at
        the graph's edge shows only half of itself, and takes the pointer only
        there), in the page's coordinates. */
    juce::Point<int> handleCentre(int i)
    {
        const auto shown = handle(i).getBounds().getIntersection(graph().getLocalBounds());
        return page().getLocalPoint(&graph(), shown.getCentre());
    }

    void showFilterTab(int index)
    {
        page().getTabs().setCurrentTabIndex(index);
        testing_support::dispatchPending();
    }

    /** The messages with `address` that the speaker has received, as text. */
    std::vector<std::string> received(const std::string& address)
    {
        return editor.sim->withSpeaker(
            [&](SimSpeaker& s)
            {
                std::vector<std::string> texts;
                for (const auto& m : s.receivedWith(address))
                    texts.push_back(m.toText());
                return texts;
            });
    }

    void clearReceived()
    {
        editor.sim->withSpeaker([](SimSpeaker& s) { s.clearReceived(); });
    }

    /** The message of band `i` with its node's values, as the speaker shows it. */
    std::string bandMessage(int i)
    {
        Cpeq& b = band(i);
        return SimMessage(b.address, {std::string(Cpeq::typeNames[b.type.getValue()]), b.freq.getFloat(),
                                      b.gain.getFloat(), b.qual.getFloat()})
            .toText();
    }

    /** Waits until the speaker's last message with `address` is `text`. */
    bool speakerLastGot(const std::string& address, const std::string& text, int timeoutMs = 2000)
    {
        return testing_support::pumpUntil(
            [&]
            {
                const auto got = received(address);
                return !got.empty() && got.back() == text;
            },
            timeoutMs);
    }

    EditorRig editor;
    bool connected = false;
    testing_support::MouseDriver mouse{*thePeqPage};
};
