/*
 * Puts up the speaker link's message boxes as asynchronous alert windows: each call returns at
 * once, and the user's choice arrives later through a callback on the message thread. The
 * one-button notices share showWarning and differ only in their texts and in whether someone waits
 * for the closing, while the connect question builds its own box with two buttons.
 */
#include "app/AlertDialogs.h"

void AlertDialogs::showWarning(const juce::String& title, const juce::String& message,
                               std::function<void()> closed)
{
    juce::AlertWindow::showAsync(juce::MessageBoxOptions()
                                     .withIconType(juce::MessageBoxIconType::WarningIcon)
                                     .withTitle(title)
                                     .withMessage(message)
                                     .withButton(LinkTexts::okButton)
                                     .withAssociatedComponent(&centre),
                                 [closed = std::move(closed)](int)
                                 {
                                     // The firmware and connection notices pass no callback, and
                                     // calling an empty std::function would throw.
                                     if (closed)
                                         closed();
                                 });
}

void AlertDialogs::askConnect(const juce::String& speakerName, std::function<void(bool)> answer)
{
    // The order of the withButton calls decides the result numbers, so the connect button has to
    // stay first: with the two swapped, Cancel would answer 1 and count as a yes.
    juce::AlertWindow::showAsync(juce::MessageBoxOptions()
                                     .withIconType(juce::MessageBoxIconType::QuestionIcon)
                                     .withTitle(LinkTexts::connectTitle(speakerName))
                                     .withMessage(LinkTexts::connectMessage)
                                     .withButton(LinkTexts::connectButton)
                                     .withButton(LinkTexts::cancelButton)
                                     .withAssociatedComponent(&centre),
                                 // The first button answers 1; Cancel and Escape answer 0.
                                 [answer = std::move(answer)](int result)
                                 {
                                     if (answer)
                                         answer(result == 1);
                                 });
}

void AlertDialogs::showIncompatibleFirmware()
{
    showWarning(LinkTexts::firmwareTitle, LinkTexts::firmwareMessage);
}

void AlertDialogs::showConnectionError()
{
    showWarning(LinkTexts::connectionErrorTitle, LinkTexts::connectionErrorMessage);
}

void AlertDialogs::showSpeakerAlert(const juce::String& text, std::function<void()> closed)
{
    showWarning(LinkTexts::alertTitle, text, std::move(closed));
}
