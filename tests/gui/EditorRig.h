#pragma once

#include "app/AlertDialogs.h"
#include "app/RemoteControl.h"
#include "device/LinkPacer.h"
#include "model/Croot.h"
#include "sim/SimHidBackend.h"
#include "support/LinkRig.h"
#include "support/MessageLoop.h"
#include "support/TestLinkClock.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <ostream>

/** A failing comparison shows a message as the speaker's log would, not as bytes. */
inline void PrintTo(const SimMessage& message, std::ostream* out)
{
    *out << message.toText();
}

/** The editor in a real window, as the application builds it: its own tree,
    the simulated speaker (plugged in or not) and the application's alert
    windows, unless a test passes its own dialogs. The link goes by a test
    clock that stands still unless a test moves it (advanceLinkClockUntil):
    on a busy machine an answer that the message thread takes late would
    otherwise time out, and the link would send its packet again or count
    the speaker as lost. The link's own timing has its tests in tests/link. */
class EditorRig
{
public:
    /** What a test may choose about the rig. */
    struct Options
    {
        bool speakerPresent = false;
        std::unique_ptr<LinkDialogs> dialogs;       ///< null: the application's alert windows
        std::unique_ptr<SetupDialogs> setupDialogs; ///< null: the framework's choosers and alerts
        SimSpeaker::Settings speaker;               ///< the simulated speaker's model, name, ...
        std::unique_ptr<HidBackend> backend;        ///< null: the simulated speaker (then `sim`)
    };

    explicit EditorRig(bool speakerPresent = false, std::unique_ptr<LinkDialogs> dialogs = {})
        : EditorRig(optionsWith(speakerPresent, std::move(dialogs)))
    {
    }

    explicit EditorRig(Options options)
    {
        root = std::make_unique<Croot>();
        root->buildAddresses();
        theRoot = root.get();

        auto backend = std::move(options.backend);
        if (backend == nullptr)
        {
            auto simulated = std::make_unique<SimHidBackend>(options.speaker);
            simulated->setPresent(options.speakerPresent);
            sim = simulated.get();
            backend = std::move(simulated);
        }

        window = std::make_unique<juce::DocumentWindow>(
            "KORVANE Edit ", juce::Colour(0xff104879),
            juce::DocumentWindow::minimiseButton | juce::DocumentWindow::closeButton, true);
        LinkSetup link;
        link.backend = std::move(backend);
        link.dialogs = std::move(options.dialogs);
        link.setupDialogs = std::move(options.setupDialogs);
        link.clock = &linkClock;
        editor = new RemoteControl(*window, *root, std::move(link));
        window->setContentOwned(editor, true);
        window->centreWithSize(window->getWidth(), window->getHeight());
        window->setVisible(true);
    }

    ~EditorRig()
    {
        window.reset();
        // Boxes the link left open belong to no one now.
        closeAlerts();
        theRoot = nullptr;
    }

    juce::String title() const { return window->getName(); }

    /** Waits until the editor's link has nothing left to do (link_rig::waitUntilLinkIdle). */
    bool waitUntilLinkIdle(int timeoutMs = 5000)
    {
        return link_rig::waitUntilLinkIdle(editor->getConnection().getLink(), timeoutMs);
    }

    /** Moves the link's clock on, an answer's timeout at a time, while the
        message loop runs, until `done` holds (false after `timeoutMs` of real
        time): for a test in which the speaker stops answering. */
    bool advanceLinkClockUntil(const std::function<bool()>& done, int timeoutMs = 5000)
    {
        return testing_support::pumpUntil(
            [&]
            {
                if (done())
                    return true;
                linkClock.advance(LinkPacer::replyTimeoutMs + 1);
                return false;
            },
            timeoutMs);
    }

    /** The alert windows on the desktop, by title. */
    static juce::StringArray alertTitles()
    {
        juce::StringArray titles;
        auto& desktop = juce::Desktop::getInstance();
        for (int i = 0; i < desktop.getNumComponents(); ++i)
            if (auto* alert = dynamic_cast<juce::AlertWindow*>(desktop.getComponent(i)))
                titles.add(alert->getName());
        return titles;
    }

    /** The first alert window on the desktop, or null. */
    static juce::AlertWindow* findAlert()
    {
        auto& desktop = juce::Desktop::getInstance();
        for (int i = 0; i < desktop.getNumComponents(); ++i)
            if (auto* alert = dynamic_cast<juce::AlertWindow*>(desktop.getComponent(i)))
                return alert;
        return nullptr;
    }

    /** The button of `alert` labelled `text`, or null. */
    static juce::Button* findButton(juce::Component& alert, const juce::String& text)
    {
        for (auto* child : alert.getChildren())
            if (auto* button = dynamic_cast<juce::Button*>(child))
                if (button->getButtonText() == text)
                    return button;
        return nullptr;
    }

    static void closeAlerts()
    {
        // Dismissed as Escape would: their callbacks run, then they go.
        if (auto* alert = findAlert())
            alert->exitModalState(0);
        testing_support::pumpUntil([] { return findAlert() == nullptr; }, 1000);
        while (auto* alert = findAlert())
            delete alert;
    }

    /** Waits for the connect question and answers it with `buttonText`. */
    bool answerConnectQuestion(const juce::String& buttonText)
    {
        if (!testing_support::pumpUntil([] { return findAlert() != nullptr; }, 3000))
            return false;
        auto* button = findButton(*findAlert(), buttonText);
        if (button == nullptr)
            return false;
        button->triggerClick();
        return testing_support::pumpUntil([] { return findAlert() == nullptr; }, 2000);
    }

    testing_support::TestLinkClock linkClock; ///< outlives the link, which the window owns
    std::unique_ptr<Croot> root;
    std::unique_ptr<juce::DocumentWindow> window;
    RemoteControl* editor = nullptr;
    SimHidBackend* sim = nullptr; ///< null when the test gave its own backend

private:
    static Options optionsWith(bool speakerPresent, std::unique_ptr<LinkDialogs> dialogs)
    {
        Options options;
        options.speakerPresent = speakerPresent;
        options.dialogs = std::move(dialogs);
        return options;
    }
};
