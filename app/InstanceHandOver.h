#pragma once

#include <juce_events/juce_events.h>

#include <functional>
#include <memory>

/** One editor per user: the first start holds a lock in a private folder and
    listens on a Unix socket beside it; a later start hands its text (the
    preset file to open) through the socket to the running editor and ends.
    JUCE's own hand-over between instances does nothing on Linux, so the
    editor brings its own there; elsewhere JUCE's is used (see ownHandOver)
    and this class is not built.

    The listening thread only reads; the text reaches the receiver on the
    message thread. */
class InstanceHandOver : private juce::Thread
{
public:
    /** Called on the message thread with each text handed over. */
    using Receiver = std::function<void(const juce::String& text)>;

    /** True where the editor hands over through this class; false where
        JUCE's own hand-over carries a later start's command line to the
        running editor (anotherInstanceStarted). */
#if JUCE_LINUX || JUCE_BSD
    static constexpr bool ownHandOver = true;
#else
    static constexpr bool ownHandOver = false;
#endif

    /** The outcome of claim(). */
    struct Claim
    {
        enum class State
        {
            claimed,     ///< this is the one editor; `instance` listens
            anotherRuns, ///< another editor holds the folder: hand over to it
            unavailable  ///< the folder cannot be used: run without a hand-over
        };
        State state = State::unavailable;
        std::unique_ptr<InstanceHandOver> instance;
        juce::String problem; ///< why, for unavailable
    };

    /** $XDG_RUNTIME_DIR/korvane-edit when that is set, else
        /tmp/korvane-edit-<user id>. */
    static juce::File defaultFolder();

    /** Becomes the one editor of `folder` (created private to the user when
        missing; refused when it belongs to someone else): takes the lock and
        listens. `receiver` gets what later starts hand over. */
    static Claim claim(const juce::File& folder, Receiver receiver);

    /** Hands `text` to the editor that holds `folder`. True once that editor
        has taken it; false when none answers within `timeoutMs`. */
    static bool handTo(const juce::File& folder, const juce::String& text, int timeoutMs = 3000);

    /** Stops listening and lets go of the lock. */
    ~InstanceHandOver() override;

    /** Longest text taken, in bytes. */
    static constexpr int maxTextBytes = 65536;

private:
    struct Delivery;

    InstanceHandOver(int lockFd, int listenFd, juce::File socketFile, Receiver receiver);
    void run() override;
    void serve(int connection);

    int lockFd;
    int listenFd;
    juce::File socketFile;
    std::shared_ptr<Delivery> delivery;

    JUCE_DECLARE_NON_COPYABLE(InstanceHandOver)
};
