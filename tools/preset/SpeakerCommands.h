#pragma once

#include <juce_core/juce_core.h>

#include <ostream>

#include <functional>

class SpeakerJob;

/*  The preset tool's commands that talk to speakers, each speaker on a link
    of its own, all side by side:

    korvane-preset list [--device D]... [--json]
    korvane-preset pull [--device D]... [--serial S] -o FILE
    korvane-preset push FILE [--device D]... [--serial S]... [--all] [--force]
                        [--slot N --name TEXT]

    D is "hidapi" (speakers on USB, the default) or "unix:PATH". Exit status:
    0 done, 1 partly done (a speaker failed, or one asked for is not there),
    2 bad arguments or input. Each runs the message loop until every speaker
    is done. */
namespace SpeakerCommands
{
int list(const juce::StringArray& args, std::ostream& out, std::ostream& err);
int pull(const juce::StringArray& args, std::ostream& out, std::ostream& err);
int push(const juce::StringArray& args, std::ostream& out, std::ostream& err);

/** Takes the settings of the one speaker that `devices` and `serial` (empty:
    the only one attached) name, as pull does, and hands the finished job to
    `use`. Returns pull's status; `use` is called only on 0. */
int pullInto(const juce::StringArray& devices, const juce::String& serial, std::ostream& err,
             const std::function<void(SpeakerJob&)>& use);
} // namespace SpeakerCommands
