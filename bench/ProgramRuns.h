#pragma once

// Starting the window programs of bench/programs and reading the figure they print.

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cstdio>
#include <thread>
#include <utility>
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

/** One program of a side-by-side run: its name and arguments. */
struct ProgramRun
{
    juce::String program;
    juce::StringArray args;
};

/** Starts the programs at once with `--bench-at` a common moment `settleMs`
    ahead, so that each samples its own CPU over the same `seconds` of wall
    time, and returns their "idle-cpu" figures in order (-1 for one that
    failed). They are started in turn from program `first` on, so that
    alternating rounds start each one first. */
inline std::vector<double> sideBySide(const std::vector<ProgramRun>& runs, const juce::String& seconds,
                                      size_t first = 0, int settleMs = 5000)
{
    const juce::String at(juce::Time::currentTimeMillis() + settleMs);
    std::vector<double> cpu(runs.size(), -1.0);
    std::vector<std::thread> threads;
    for (size_t k = 0; k < runs.size(); ++k)
    {
        const size_t i = (first + k) % runs.size();
        threads.emplace_back(
            [&, i]
            {
                juce::StringArray args = runs[i].args;
                args.addArray({"--bench-idle", seconds, "--bench-at", at});
                cpu[i] = runFor(runs[i].program, args, "idle-cpu");
            });
    }
    for (auto& t : threads)
        t.join();
    return cpu;
}

/** The ratios `top[i] / bottom[i]` of the rounds in which both reported. */
inline std::vector<double> ratiosOf(const std::vector<double>& top, const std::vector<double>& bottom)
{
    std::vector<double> ratios;
    for (size_t i = 0; i < top.size() && i < bottom.size(); ++i)
        if (top[i] >= 0.0 && bottom[i] > 0.0)
            ratios.push_back(top[i] / bottom[i]);
    return ratios;
}

/** Prints the spread of a figure's rounds beside it: "  NAME over N rounds:
    median M, from LOW to HIGH". */
inline void printSpread(const char* name, const std::vector<double>& ratios)
{
    if (ratios.empty())
        return;
    const auto [low, high] = std::minmax_element(ratios.begin(), ratios.end());
    std::printf("  %s over %zu rounds: median %.2f, from %.2f to %.2f\n", name, ratios.size(), median(ratios),
                *low, *high);
}
