#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <ostream>

class Croot;
class SimplePresetHost;
class presetDocument;

/** The preset command-line tool without its main(): each command reads its
    arguments, writes to the given streams and returns the exit status, so
    tests drive it in-process.

    korvane-preset init
    korvane-preset show FILE
    korvane-preset check FILE
    korvane-preset curve FILE [--bank peq|xover|hwl] [--freq F]...   (F: 1 Hz to 48 kHz)

    Every command starts from the editor's state right after start-up (the
    built-in initial preset, preset name "INIT DATA  ", no model). Exit status:
    0 done; 1 a preset line could not be read (nothing of the file applies),
    or for `check` a value was replaced; 2 bad arguments or the file could not
    be loaded. `--help` and `--version` print on `out` and return 0. */
namespace PresetTool
{
/** The usage text printed on bad arguments. */
extern const char* const usage;

/** The third-octave frequencies that `curve` uses without --freq. */
extern const float defaultFrequencies[31];

/** Runs the tool with `args` (the arguments after the program name). */
int run(const juce::StringArray& args, std::ostream& out, std::ostream& err);

/** Loads `path` as `show` does (an empty path: only the initial preset) and
    calls `use` with the tree, the stand-in setup page (its model) and the
    document; returns show's status, and calls `use` only when it is 0. */
int withPreset(const juce::String& path, std::ostream& err,
               const std::function<void(Croot&, SimplePresetHost&, presetDocument&)>& use);

/** `init`: prints what Save would write right after start-up. */
int init(std::ostream& out);

/** `show FILE`: loads FILE as the editor does offline, then prints what Save
    would write; every value the load replaced (see PresetAudit) is warned of
    on `err`. */
int show(const juce::String& path, std::ostream& out, std::ostream& err);

/** `check FILE`: loads FILE as show does and prints only the warnings;
    returns 1 when a value was replaced or a line could not be read. */
int check(const juce::String& path, std::ostream& err);

/** Response banks `curve` can print. */
enum class Bank
{
    peq,
    xover,
    hwl
};

/** Reads "peq", "xover" or "hwl"; false for anything else. */
bool parseBank(const juce::String& text, Bank& bank);

/** Designs the display's sections of `bank` from the tree's bands (the
    crossover from model `model` and the crossover values, as the editor's
    crossover tab would). */
void designBank(Bank bank, const Croot& root, int model);

/** `curve FILE`: loads FILE, designs the bank's sections from its bands (the
    crossover from the file's model and crossover values, as the editor's
    crossover tab would) and prints "frequency<TAB>gain dB" with four
    decimals, one line per frequency. */
int curve(const juce::String& path, Bank bank, const juce::Array<float>& frequencies, std::ostream& out,
          std::ostream& err);

/** A gain with exactly four decimals, rounded, locale-free ("-0.0000" never). */
juce::String formatGain(float dB);

/** A frequency as short as it reads: "20", "31.5", "12500". */
juce::String formatFrequency(float hz);
} // namespace PresetTool
