#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

/** The texts of the setup page's file choosers and alerts. */
namespace SetupTexts
{
inline constexpr const char* presetWildcard = "*.vpr";
inline constexpr const char* loadTitle = "Please select the preset you want to load...";
inline constexpr const char* saveTitle = "Save as preset file...";

inline constexpr const char* openFailedTitle = "Failed to open file...";
inline constexpr const char* saveFailedTitle = "Failed to save file...";
inline constexpr const char* invalidFileMessage = "This wasn't a valid file...";

inline constexpr const char* storeTitle = "Save Preset to Speaker...";
inline constexpr const char* readOnlyMessage = "INIT_DATA is read-only!";
inline constexpr const char* okButton = "Ok";

inline constexpr const char* overwriteMessage = "Overwrite \"NAME\"?";
inline constexpr const char* yesButton = "Yes";
inline constexpr const char* cancelButton = "Cancel";

/** Asked before a Load or a Recall replaces settings edited since the last
    save, load or recall. */
inline constexpr const char* replaceTitle = "Replace the current settings?";
inline constexpr const char* replaceMessage = "The settings were edited since they were last saved, loaded "
                                              "or recalled. WHAT \"NAME\" and lose these edits?";
inline constexpr const char* loadButton = "Load";
inline constexpr const char* recallButton = "Recall";

/** Asked before the window closes with unsaved edits. */
inline constexpr const char* closeTitle = "Unsaved edits";
inline constexpr const char* closeMessage = "Save the edits of \"NAME\" before closing?";
inline constexpr const char* closeUnnamedMessage = "Save the edits before closing?";
inline constexpr const char* saveButton = "Save";
inline constexpr const char* discardButton = "Discard";

/** The framework's own texts for a document that failed to load or save. */
inline constexpr const char* loadErrorMessage = "There was an error while trying to load the file: FLNM";
inline constexpr const char* writeErrorTitle = "Error writing to file...";
inline constexpr const char* writeErrorMessage =
    "An error occurred while trying to save \"DCNM\" to the file: FLNM";
inline constexpr const char* frameworkOkButton = "OK";
} // namespace SetupTexts

/** The file choosers and alerts of the setup page. None of them blocks: each
    shows its window and returns; the answer comes back through the callback,
    on the message thread, at most once. The page passes callbacks that check
    themselves whether the page still exists. The application uses the
    framework's windows (FrameworkSetupDialogs); tests answer for the user. */
class SetupDialogs
{
public:
    virtual ~SetupDialogs() = default;

    enum class Purpose
    {
        open, ///< one existing file to read
        save  ///< a file to write; the chooser warns before overwriting one
    };

    /** What the user did with a file chooser. */
    struct Choice
    {
        bool chosen = false; ///< false when the user cancelled
        juce::File file;     ///< the chosen file (may have an empty path)
    };

    /** Shows a file chooser titled `title` for `wildcard`, starting at `start`
        (a file or a folder). */
    virtual void chooseFile(Purpose purpose, const juce::String& title, const juce::File& start,
                            const juce::String& wildcard, std::function<void(Choice)> done) = 0;

    /** Shows an alert with one button; `closed` runs once it is dismissed. */
    virtual void showAlert(juce::MessageBoxIconType icon, const juce::String& title,
                           const juce::String& message, const juce::String& button,
                           std::function<void()> closed) = 0;

    /** Asks a question with the question icon and `buttons` (the last one
        cancels); `answer` gets the index of the button chosen, the last one
        when the box is dismissed otherwise (Escape). */
    virtual void ask(const juce::String& title, const juce::String& message, const juce::StringArray& buttons,
                     std::function<void(int chosen)> answer) = 0;
};

/** The setup page's choosers and alerts as the framework's asynchronous
    FileChooser and AlertWindow, owned by the window of `owner` (the page)
    and centred on it. `owner` must outlive the dialogs. */
class FrameworkSetupDialogs : public SetupDialogs
{
public:
    /** The dialogs belong to the window `inWindow` is in when they open: the
        editor gives the component that fills its window. */
    explicit FrameworkSetupDialogs(juce::Component& inWindow) : owner(inWindow) {}
    ~FrameworkSetupDialogs() override;

    /** While a chooser is open a second one is not started (`done` is never
        called for it). */
    void chooseFile(Purpose purpose, const juce::String& title, const juce::File& start,
                    const juce::String& wildcard, std::function<void(Choice)> done) override;
    void showAlert(juce::MessageBoxIconType icon, const juce::String& title, const juce::String& message,
                   const juce::String& button, std::function<void()> closed) override;
    void ask(const juce::String& title, const juce::String& message, const juce::StringArray& buttons,
             std::function<void(int chosen)> answer) override;

private:
    juce::Component& owner;
    std::unique_ptr<juce::FileChooser> chooser;
    bool choosing = false;

    JUCE_DECLARE_WEAK_REFERENCEABLE(FrameworkSetupDialogs)
    JUCE_DECLARE_NON_COPYABLE(FrameworkSetupDialogs)
};
