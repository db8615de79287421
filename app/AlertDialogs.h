#pragma once

#include "device/LinkInterfaces.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The link's boxes as the framework's asynchronous alert windows, drawn by
    the look and feel (question: orange "?", warnings: red "!"). */
class AlertDialogs : public LinkDialogs
{
public:
    /** The boxes are centred on `centreOn` (the main window's content),
        which must outlive them. */
    explicit AlertDialogs(juce::Component& centreOn) : centre(centreOn) {}

    void askConnect(const juce::String& speakerName, std::function<void(bool)> answer) override;
    void showIncompatibleFirmware() override;
    void showConnectionError() override;
    void showSpeakerAlert(const juce::String& text, std::function<void()> closed) override;

private:
    void showWarning(const juce::String& title, const juce::String& message,
                     std::function<void()> closed = {});

    juce::Component& centre;
};
