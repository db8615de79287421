#pragma once

#include "device/HidDevice.h"
#include "tools/preset/SpeakerJob.h"

#include <juce_core/juce_core.h>

#include <memory>
#include <ostream>
#include <utility>
#include <vector>

/** The speakers of some backends, one SpeakerJob per interface they list,
    all run side by side on the message loop. Message thread only. */
class SpeakerRun
{
public:
    SpeakerRun() = default;
    /** The jobs' links go before the backends they open. */
    ~SpeakerRun();

    /** Opens the backends the command line names ("hidapi", "unix:PATH");
        false (the reason on `err`) for one that is none. */
    bool open(const juce::StringArray& devices, std::ostream& err);

    /** Adds a backend of one's own (a benchmark's), named `device` in messages. */
    void add(const juce::String& device, std::unique_ptr<HidBackend> backend);

    /** A job for every interface of every backend, all started at once. */
    void start(const SpeakerJob::Plan& plan);

    /** Runs the message loop until every job is done. The loop sleeps until
        the next message (an answer, a notice, a tick of 1 ms for the jobs'
        own steps), so that no answer waits on a poll. */
    void finish();

    /** The jobs that are not skipped, in the order the devices listed them. */
    std::vector<SpeakerJob*> chosen() const;

    /** The chosen jobs that found a speaker (it opened and gave its serial
        number), whatever came of them after. */
    std::vector<SpeakerJob*> present() const;

private:
    std::vector<std::pair<juce::String, std::unique_ptr<HidBackend>>> backends;
    std::vector<std::unique_ptr<SpeakerJob>> jobs;

    JUCE_DECLARE_NON_COPYABLE(SpeakerRun)
};
