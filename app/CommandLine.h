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
    int simulatedModel = 2;        ///< model index of the simulated speaker, 0 to 42
    bool loudSimulation = false;   ///< the simulated speaker's input is loud (--loud)
    juce::StringArray deviceSpecs; ///< every --device argument, in order ("hidapi", "unix:PATH")
    juce::String serial;           ///< the speaker to take among several (--serial); empty for the first
    juce::String oscLogPath;       ///< where to log OSC traffic; empty for no log
    juce::String presetPath;       ///< a preset file to load at start-up; empty for none
    bool showHelp = false;
    bool showVersion = false;

    /** The preset file named on the command line, relative paths taken from
        `workingDirectory`; File() when none was named. */
    juce::File
    presetFile(const juce::File& workingDirectory = juce::File::getCurrentWorkingDirectory()) const;
};

/** The outcome of reading the command line: the options, or what was wrong. */
struct CommandLineResult
{
    bool ok = true;
    LaunchOptions options;
    juce::String error; ///< set when ok is false
};

/** Reads the editor's arguments (without the program name):
    `--simulate [MODEL]` (with `--loud`), `--device hidapi|unix:PATH` (repeatable: the
    speakers of every device named), `--serial S`, `--log-osc FILE`, `--help`, `--version`,
    and at most one preset file (any argument not starting with "-"; "--"
    ends the options, so that a file name may start with "-"). */
CommandLineResult parseCommandLine(const juce::StringArray& args);

/** The options given that an editor already running cannot take over (it
    keeps its own speaker link and log): "--simulate", "--device", "--serial",
    "--log-osc", in that order; empty when a hand-over honours them all. */
juce::StringArray optionsARunningEditorCannotTake(const LaunchOptions& options);

/** What a second start of the editor hands to the running one: the preset
    file's absolute path, or an empty text for a start without a file. */
juce::String handOverText(const LaunchOptions& options,
                          const juce::File& workingDirectory = juce::File::getCurrentWorkingDirectory());

/** The preset file a hand-over names, File() for none or for a text that is
    not an absolute path. */
juce::File presetFileFromHandOver(const juce::String& text);

/** The preset file a later start's command line names (the framework's
    hand-over, as Windows quotes it), File() for none, for a relative path
    (the running editor cannot know that start's folder), for a command line
    that parseCommandLine refuses, and for one with options a running editor
    cannot take. */
juce::File presetFileFromStartCommand(const juce::String& commandLine);

/** The usage message printed for --help and for bad arguments. */
juce::String usageText();
