#pragma once

// Starting the window programs of bench/programs and reading the figure they print.

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cstdio>
#include <vector>

/** Where the window programs are built (bench-programs/ beside bench/). */
inline juce::File benchProgramsFolder()
{
    return juce::File::getSpecialLocation(juce::File::currentExecutableFile)
        .getParentDirectory()
        .getSiblingFile("bench-programs");
}

/** Runs a window program and returns the rest of the line after `key` on its
    output, or an empty string. `startedAt`, if given, receives the moment the
    program was started. */
inline juce::String runForLine(const juce::String& program, const juce::StringArray& args,
                               const juce::String& key, double* startedAt = nullptr, int timeoutMs = 60000)
{
    juce::StringArray command;
    command.add(benchProgramsFolder().getChildFile(program).getFullPathName());
    command.addArray(args);

    juce::ChildProcess child;
    const double start = juce::Time::getMillisecondCounterHiRes();
    if (!child.start(command, juce::ChildProcess::wantStdOut))
        return {};
    if (startedAt != nullptr)
        *startedAt = start;

    juce::String output;
    const double end = start + timeoutMs;
    char buffer[256];
    while (juce::Time::getMillisecondCounterHiRes() < end)
    {
        const int n = child.readProcessOutput(buffer, (int) sizeof(buffer));
        if (n > 0)
            output += juce::String::fromUTF8(buffer, n);
        else if (!child.isRunning())
            break;
        if (output.contains(key) && output.fromFirstOccurrenceOf(key, false, false).contains("\n"))
            break;
    }
    child.waitForProcessToFinish(5000);
    child.kill();

    if (!output.contains(key))
    {
        std::fprintf(stderr, "%s printed no %s:\n%s\n", program.toRawUTF8(), key.toRawUTF8(),
                     output.toRawUTF8());
        return {};
    }
    return output.fromFirstOccurrenceOf(key, false, false).upToFirstOccurrenceOf("\n", false, false).trim();
}

/** Runs a window program and returns the number after `key` on its output, or
    -1. `startedAt`, if given, receives the moment the program was started. */
inline double runFor(const juce::String& program, const juce::StringArray& args, const juce::String& key,
                     double* startedAt = nullptr, int timeoutMs = 60000)
{
    const juce::String line = runForLine(program, args, key, startedAt, timeoutMs);
    return line.isEmpty() ? -1.0 : line.getDoubleValue();
}

/** The middle value (the upper one of an even count). */
inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}
