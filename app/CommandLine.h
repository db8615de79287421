#pragma once

#include <juce_core/juce_core.h>

/** How the editor was asked to start. */
struct LaunchOptions
{
    enum class Link
    {
        hidapi,   ///< real speakers over USB (the default)
        simulate, ///< the in-process simulated speaker
        device    ///< a speaker played by another program, e.g. "unix:PATH"
    };

    Link link = Link::hidapi;
    int simulatedModel = 2;  ///< model index of the simulated speaker, 0 to 42
    juce::String deviceSpec; ///< the --device argument, for Link::device
    juce::String oscLogPath; ///< where to log OSC traffic; empty for no log
    bool showHelp = false;
};

/** The outcome of reading the command line: the options, or what was wrong. */
struct CommandLineResult
{
    bool ok = true;
    LaunchOptions options;
    juce::String error; ///< set when ok is false
};

/** Reads the editor's arguments (without the program name):
    `--simulate [MODEL]`, `--device unix:PATH`, `--log-osc FILE`, `--help`. */
CommandLineResult parseCommandLine(const juce::StringArray& args);

/** The usage message printed for --help and for bad arguments. */
juce::String usageText();
