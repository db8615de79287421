#pragma once

#include "device/HidDevice.h"
#include "device/LinkInterfaces.h"
#include "tools/preset/PresetSession.h"

#include <juce_events/juce_events.h>

#include <memory>
#include <mutex>
#include <string>

class SpeakerConnection;

/** What the preset tool does with one speaker, on a connection of its own
    over one HID interface: identify it (list), take its settings (pull), or
    send it a preset, ask every value back and optionally store the preset in
    one of its slots (push). Several jobs run side by side, each on its own
    link; step() moves a job on, and the message loop in between carries the
    answers.

    The link's own rules decide when a speaker that stops answering counts as
    lost; a speaker that never answers "/info" is given up after
    identifyTimeoutMs. Message thread only. */
class SpeakerJob : private LinkDialogs, private ConnectionControl::Listener, private LinkSetupView
{
public:
    enum class Goal
    {
        identify, ///< what it says of itself, then let go (nothing is changed)
        pull,     ///< online until every value is in
        push      ///< online, the preset sent, every value asked back and compared
    };

    struct Plan
    {
        Goal goal = Goal::identify;
        /** Only the speakers with these serial numbers; empty for any. */
        juce::StringArray serials;
        /** push: the preset to send (it must outlive the job) and its model. */
        const Croot* preset = nullptr;
        int presetModel = 44;
        /** push: send a preset for another model as well. */
        bool force = false;
        /** push: afterwards store the settings in this slot (2 to 20; 0 for none) under this name. */
        int slot = 0;
        juce::String slotName;
    };

    /** An interface that opens no speaker within this time has none. */
    static constexpr int openTimeoutMs = 1000;
    /** A speaker must answer "/info" within this time. */
    static constexpr int identifyTimeoutMs = 3000;
    /** The longest a job waits for anything else before it gives up; the
        link's loss rules act far sooner on a speaker that stops answering. */
    static constexpr int stallTimeoutMs = 20000;

    /** Starts at once on interface `where` of `backend` (shared with other
        jobs; it must outlive this one). `device` names the backend for messages. */
    SpeakerJob(HidBackend& backend, const HidInterfaceInfo& where, const juce::String& device, Plan plan);
    ~SpeakerJob() override;

    /** Moves the job on with what has arrived. `nowMs` is a monotonic clock. */
    void step(double nowMs);

    bool isFinished() const
    {
        return stage == Stage::done || stage == Stage::failed || stage == Stage::skipped;
    }
    /** Finished with its goal reached. */
    bool succeeded() const { return stage == Stage::done; }
    /** Finished without doing anything, since it is not the speaker asked for. */
    bool skipped() const { return stage == Stage::skipped; }
    /** Why it failed, in the user's words. */
    const juce::String& failure() const { return why; }

    /** Who it is: "KV0000000001 KX12 \"Stage Left\"" as far as known, else the device. */
    juce::String describe() const;
    const juce::String& device() const { return deviceName; }
    juce::String serial() const;
    juce::String name() const;
    juce::String firmware() const;
    int model() const;

    /** pull: saves the speaker's settings to `file` as the editor's Save
        would write them (name line from its device name, its model code). */
    juce::Result save(const juce::File& file);
    /** The speaker's settings as the link holds them (after pull or push). */
    const Croot& speakerTree() const { return session.root; }
    /** push: how many settings were sent. */
    int settingsSent() const { return sent; }

private:
    enum class Stage
    {
        identifying,
        goingOnline,
        syncing,
        sending,
        verifying,
        storing,
        leaving,
        done,
        failed,
        skipped
    };

    class OneInterface;

    // LinkDialogs
    void askConnect(const juce::String& speakerName, std::function<void(bool connect)> answer) override;
    void showIncompatibleFirmware() override;
    void showConnectionError() override;
    void showSpeakerAlert(const juce::String& text, std::function<void()> closed) override;
    // ConnectionControl::Listener
    void speakerAccepted(int) override {}
    void connectionChanged() override {}
    void connectionNotice(const juce::String& text) override;
    // LinkSetupView
    void showSlotName(int, const juce::String&) override {}
    void presetStored(int slot, const juce::String& name) override;
    void presetRecalled(const juce::String&) override {}
    void showLockState(int) override {}

    void identified();
    void synced();
    void fail(const juce::String& reason);
    void moveTo(Stage next);
    bool linkIdle() const;

    const Plan plan;
    const juce::String deviceName;
    Stage stage = Stage::identifying;
    double stageStart = -1;
    juce::String why;
    int sent = 0;
    bool lost = false;
    bool firmwareRefused = false;
    bool stored = false;
    juce::String notice;
    std::function<void(bool)> pendingAnswer;

    PresetSession session; // the speaker's values, as the link receives them
    std::unique_ptr<OneInterface> interface;
    std::unique_ptr<SpeakerConnection> connection;
};
