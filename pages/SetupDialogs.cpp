/*
 * Opens the framework's windows without blocking and turns their results into the form the
 * callbacks expect. Alerts and questions keep nothing in this object; a file chooser is held in a
 * member while it is open, and `choosing` lets only one run at a time. An empty callback is
 * allowed everywhere and is skipped.
 */
#include "pages/SetupDialogs.h"

FrameworkSetupDialogs::~FrameworkSetupDialogs() = default;

void FrameworkSetupDialogs::chooseFile(Purpose purpose, const juce::String& title, const juce::File& start,
                                       const juce::String& wildcard, std::function<void(Choice)> done)
{
    // Going on would replace `chooser` and so destroy the one still open.
    if (choosing)
        return;
    choosing = true;

    // The previous chooser has finished; it was kept until now because a
    // chooser must not be deleted from inside its own callback.
    // The window the page is in: the chooser is its child, so that a window
    // manager cannot put it anywhere else.
    chooser = std::make_unique<juce::FileChooser>(title, start, wildcard, true, false,
                                                  owner.getTopLevelComponent());
    // Files only, and without the flag for multiple selection, so there is at most one result to
    // read.
    int flags = juce::FileBrowserComponent::canSelectFiles;
    flags |= purpose == Purpose::open
                 ? juce::FileBrowserComponent::openMode
                 : juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::warnAboutOverwriting;

    // Turns null when this object is destroyed, so the callback touches `choosing` only while the
    // object exists; `done` is called either way.
    juce::WeakReference<FrameworkSetupDialogs> self(this);
    chooser->launchAsync(flags,
                         [self, done = std::move(done)](const juce::FileChooser& finished)
                         {
                             if (auto* dialogs = self.get())
                                 dialogs->choosing = false;
                             Choice choice;
                             const auto results = finished.getResults();
                             // A cancelled chooser gives an empty list; `choice.file` then stays
                             // an empty File.
                             choice.chosen = !results.isEmpty();
                             if (choice.chosen)
                                 choice.file = results.getReference(0);
                             if (done)
                                 done(choice);
                         });
}

void FrameworkSetupDialogs::showAlert(juce::MessageBoxIconType icon, const juce::String& title,
                                      const juce::String& message, const juce::String& button,
                                      std::function<void()> closed)
{
    juce::AlertWindow::showAsync(juce::MessageBoxOptions()
                                     .withIconType(icon)
                                     .withTitle(title)
                                     .withMessage(message)
                                     .withButton(button)
                                     .withAssociatedComponent(owner.getTopLevelComponent()),
                                 [closed = std::move(closed)](int)
                                 {
                                     // The result number is ignored: with one button, each way of
                                     // closing the alert means the same.
                                     if (closed)
                                         closed();
                                 });
}

void FrameworkSetupDialogs::ask(const juce::String& title, const juce::String& message,
                                const juce::StringArray& buttons, std::function<void(int chosen)> answer)
{
    auto options = juce::MessageBoxOptions()
                       .withIconType(juce::MessageBoxIconType::QuestionIcon)
                       .withTitle(title)
                       .withMessage(message)
                       .withAssociatedComponent(owner.getTopLevelComponent());
    // withButton returns a changed copy, so the result has to be assigned back; the order of the
    // calls sets the order of the answers.
    for (const auto& button : buttons)
        options = options.withButton(button);
    // The callback runs after this function has returned, when the `buttons` reference may no
    // longer be valid, so it captures the count alone.
    const int count = buttons.size();
    // The framework answers 1, 2, ... for the buttons in order, but 0 for the
    // last one (and for Escape) when there are several.
    juce::AlertWindow::showAsync(options,
                                 [count, answer = std::move(answer)](int result)
                                 {
                                     // With three buttons the results 1, 2 and 0 become the
                                     // indexes 0, 1 and 2; with a single button both 0 and 1 give
                                     // index 0.
                                     if (answer)
                                         answer(result == 0 ? count - 1 : result - 1);
                                 });
}
