/*
 * Carries out the commands of korvane-preset and holds the helpers the other commands share. Each
 * command that reads a file creates its own session, loads the file into it and works on the
 * resulting tree, so nothing carries over between loads except the display's filter state, which
 * is global. Status 0 means success, 1 a bad line or, for `check`, a replaced value, and 2 a file
 * that was not loaded or wrong arguments. That status travels unchanged from the loader to the
 * caller. Results go to `out`, while warnings and reasons go to `err`, so output can be piped on.
 */
#include "tools/preset/PresetTool.h"

#include "tools/preset/PresetDiff.h"
#include "tools/preset/PresetPlot.h"
#include "tools/preset/PresetSession.h"
#include "tools/preset/SpeakerCommands.h"

#include "display/ResponseMath.h"
#include "model/AppVersion.h"
#include "model/Croot.h"
#include "model/ModelCatalogue.h"
#include "model/NumberText.h"
#include "model/XoverRules.h"
#include "presets/AppSettings.h"
#include "presets/SimplePresetHost.h"
#include "presets/presetDocument.h"
#include "tools/preset/PresetAudit.h"

#include <cmath>

namespace PresetTool
{
const char* const usage =
    "usage: korvane-preset init\n"
    "       korvane-preset show FILE\n"
    "       korvane-preset check FILE\n"
    "       korvane-preset curve FILE [--bank peq|xover|hwl] [--freq F]...\n"
    "       korvane-preset diff A B | A --device D... [--serial S]\n"
    "       korvane-preset plot FILE -o FILE.png [--bank peq|xover|hwl|all] [--size WxH]\n"
    "       korvane-preset list [--device D]... [--json]\n"
    "       korvane-preset pull [--device D]... [--serial S] -o FILE\n"
    "       korvane-preset push FILE [--device D]... [--serial S]... [--all] [--force] [--slot N --name "
    "TEXT]\n"
    "       korvane-preset --help | --version\n"
    "D is hidapi (speakers on USB, the default) or unix:PATH.\n"
    "F is a frequency in Hz from 1 to 48k (1k2 is 1200).\n";

// The usage text and the message in `parseFrequency` spell these two limits out, so all of them
// have to change together.
const float lowestFrequency = 1.0f;
const float highestFrequency = 48000.0f;

// Third-octave steps from 20 Hz to 20 kHz. The count is repeated where `run` adds them to its
// list.
const float defaultFrequencies[31] = {20,   25,   31.5f, 40,   50,   63,    80,    100,   125,  160,  200,
                                      250,  315,  400,   500,  630,  800,   1000,  1250,  1600, 2000, 2500,
                                      3150, 4000, 5000,  6300, 8000, 10000, 12500, 16000, 20000};

namespace
{
using Session = PresetSession;

// Written as UTF-8 bytes with their exact length and no newline added, so the output is the preset
// text itself.
void printSaveText(Session& s, std::ostream& out)
{
    const auto text = s.document->presetText();
    out.write(text.toRawUTF8(), (std::streamsize) text.getNumBytesAsUTF8());
}

/** Loads `path` into the session; returns 0, 1 (a bad line: nothing loaded) or 2
    (not loaded), with the reason on `err`. */
int load(Session& s, const juce::String& path, std::ostream& err)
{
    const auto file =
        path.isEmpty() ? juce::File() : juce::File::getCurrentWorkingDirectory().getChildFile(path);
    if (file.isDirectory())
    {
        err << "korvane-preset: " << path << ": is a folder, not a preset file\n";
        return 2;
    }
    // The report is looked at before the result, because it names the line and the reason, which
    // the general message further down would not.
    const auto result = s.document->loadWithoutDialogs(file);
    const auto& report = s.document->lastRead();
    if (report.result == presetDocument::stoppedAtBadLine)
    {
        // As in the editor, nothing of such a file is loaded.
        err << "korvane-preset: " << path << ": line " << report.lineNumber << ": " << report.reason
            << "; nothing loaded\n";
        return 1;
    }
    if (result.failed())
    {
        err << "korvane-preset: " << path << ": " << result.getErrorMessage() << '\n';
        return 2;
    }
    return 0;
}

/** Warns on `err` of every value the load of `path` into `s` replaced;
    returns how many. */
int warnOfReplacedValues(const Session& s, const juce::String& path, std::ostream& err)
{
    // The session `s` already holds the loaded values, so a kept choice has to be found in a fresh
    // one, which starts as the load did. Call this after a load with status 0, when `presetLines`
    // are the file's lines.
    Session scratch;
    const auto messages = PresetAudit::replacedValues(s.document->presetLines, scratch.root);
    for (const auto& message : messages)
        err << "korvane-preset: " << path << ": warning: " << message << '\n';
    return messages.size();
}

// An empty reason prints the usage alone.
int badArguments(std::ostream& err, const juce::String& why)
{
    if (why.isNotEmpty())
        err << "korvane-preset: " << why << '\n';
    err << usage;
    return 2;
}

/** A frequency given as the editor reads numbers ("1k2"), from 1 Hz to
    48 kHz. The display's filters run at 96 kHz, so above half of that the
    curve only repeats itself mirrored; far below the audible range single
    precision loses the response. Returns why not, or an empty text. */
juce::String parseFrequency(const juce::String& text, float& hz)
{
    const auto utf8 = text.toStdString();
    double value = 0.0;
    // The number must use up the whole text, so anything left after it is refused.
    if (utf8.empty() || parseNumber(utf8.c_str(), value) != (int) utf8.size())
        return "not a frequency: \"" + text + "\"";
    // Written as "not within" so that NaN, which fails both comparisons, is refused too.
    if (!(value >= lowestFrequency && value <= highestFrequency))
        return "frequency out of range (1 Hz to 48 kHz): \"" + text + "\"";
    hz = (float) value;
    return {};
}

// Takes a copy, so the caller's list and its references into that list stay as they are.
juce::StringArray argumentsAfterCommand(juce::StringArray args)
{
    args.remove(0);
    return args;
}

juce::String unknownArgument(const juce::String& argument)
{
    return "unknown argument \"" + argument + "\"";
}
} // namespace

// Prints four decimals by way of a whole number of ten-thousandths: -3.01234 becomes -30123 and
// then "-3.0123". NaN and infinities go first, as they have no whole number to round to.
juce::String formatGain(float dB)
{
    if (std::isnan(dB))
        return "nan";
    if (std::isinf(dB))
        return dB > 0 ? "inf" : "-inf";
    const long long n = std::llround((double) dB * 10000.0);
    // The sign is taken from the rounded number, so -0.00004 prints as "0.0000" without a minus.
    // The fraction is padded to four digits: 30123 leaves 123, which must read "0123".
    const long long magnitude = n < 0 ? -n : n;
    char fraction[8];
    formatText(fraction, sizeof(fraction), "%04d", (int) (magnitude % 10000));
    return juce::String(n < 0 ? "-" : "") + juce::String(magnitude / 10000) + "." + juce::String(fraction);
}

juce::String formatFrequency(float hz)
{
    char text[64];
    formatText(text, sizeof(text), "%.4f", (double) hz + 0.00005);
    auto s = juce::String(text);
    // Zeros and the point are trimmed in two steps: "1000.0000" becomes "1000." and then "1000".
    // Trimming both characters at once would go on to "1".
    if (s.containsChar('.'))
        s = s.trimCharactersAtEnd("0").trimCharactersAtEnd(".");
    return s;
}

int init(std::ostream& out)
{
    Session s;
    printSaveText(s, out);
    return 0;
}

// After a bad line the text is still printed, but it is that of the fresh session, and the status
// stays 1. Nothing is printed when the file could not be loaded at all.
int show(const juce::String& path, std::ostream& out, std::ostream& err)
{
    Session s;
    const int status = load(s, path, err);
    if (status == 2)
        return status;
    // A file with a bad line loads nothing, so replaces nothing either.
    if (status == 0)
        warnOfReplacedValues(s, path, err);
    printSaveText(s, out);
    return status;
}

// An empty path skips loading and hands over the fresh session. `use` runs for status 0 alone, and
// the references it gets end with this call, so it must copy what it wants to keep.
int withPreset(const juce::String& path, std::ostream& err,
               const std::function<void(Croot&, SimplePresetHost&, presetDocument&)>& use)
{
    Session s;
    const int status = path.isEmpty() ? 0 : load(s, path, err);
    if (status == 0)
        use(s.root, s.host, *s.document);
    return status;
}

// Status 1 covers both a bad line and a value that was replaced.
int check(const juce::String& path, std::ostream& err)
{
    Session s;
    const int status = load(s, path, err);
    if (status != 0)
        return status;
    return warnOfReplacedValues(s, path, err) > 0 ? 1 : 0;
}

// Names must match exactly. `bank` keeps its value when none does.
bool parseBank(const juce::String& text, Bank& bank)
{
    const std::pair<const char*, Bank> names[] = {
        {"peq", Bank::peq}, {"xover", Bank::xover}, {"hwl", Bank::hwl}};
    for (const auto& [name, value] : names)
        if (text == name)
        {
            bank = value;
            return true;
        }
    return false;
}

// Sets up the filters that the response functions and the graph read afterwards. They are shared
// by the whole program, so a later call for the same bank replaces them, and a caller has to
// design before it asks for a response.
void designBank(Bank bank, const Croot& root, int model)
{
    if (bank == Bank::peq)
    {
        for (int i = 0; i < Cpeqsection::bandCount; ++i)
        {
            const auto& b = *root.peq.bands[(size_t) i];
            setPeqSection(i, b.type.value, b.freq.getFloat(), b.gain.getFloat(), b.qual.getFloat());
        }
    }
    else if (bank == Bank::xover)
    {
        // As the editor would show it offline on the file's model.
        const bool subwoofer = ModelCatalogue::isSubwoofer(model);
        // The number of types depends on the model and goes into the curve along with the type
        // chosen.
        const int count = XoverRules::typeCount(model, subwoofer, XoverRules::initialTypeCount);
        const auto& xover = root.xover;
        const auto shape =
            XoverRules::curve(model, subwoofer, xover.type.getValue(), count, xover.freq.getFloat());
        // This flag is global. It is set to suit the file's model while the sections are designed
        // and then put back, so one preset's model does not affect what is designed later.
        const bool previousFlag = subwooferFlag;
        subwooferFlag = subwoofer;
        setXoverSections(shape.frequencyHz, shape.levelDb);
        subwooferFlag = previousFlag;
    }
    else
    {
        for (int i = 0; i < Chwlsection::bandCount; ++i)
        {
            const auto& b = *root.hwl.bands[(size_t) i];
            setHwlSection(i, b.freq.getFloat(), b.gain.getFloat(), b.qual.getFloat());
        }
    }
}

// Gives one line per frequency, in the order asked, with a tab between frequency and gain. A file
// with a bad line still gives a curve, that of the fresh session, and returns 1.
int curve(const juce::String& path, Bank bank, const juce::Array<float>& frequencies, std::ostream& out,
          std::ostream& err)
{
    Session s;
    const int status = load(s, path, err);
    if (status == 2)
        return status;

    // Has to come before the loop: the response functions take just a frequency and answer from
    // the filters designed last.
    designBank(bank, s.root, s.host.pageModel);

    for (float f : frequencies)
    {
        // The EQ and crossover responses are halved and the feedback one is not: a response of 12
        // prints as 6.0000 for the first two and as 12.0000 for the last.
        const float gain = bank == Bank::peq     ? peqResponse(f) / 2.0f
                           : bank == Bank::xover ? xoverResponse(f) / 2.0f
                                                 : hwlResponse(f);
        out << formatFrequency(f) << '\t' << formatGain(gain) << '\n';
    }
    return status;
}

int run(const juce::StringArray& args, std::ostream& out, std::ostream& err)
{
    if (args.isEmpty())
        return badArguments(err, {});
    const auto& command = args[0];

    if (command == "--help" || command == "-h")
    {
        out << usage;
        return 0;
    }
    if (command == "--version")
    {
        out << "korvane-preset " << AppVersion::text << '\n';
        return 0;
    }

    // Reaching the error means there is a second argument, so `args[1]` exists.
    if (command == "init")
        return args.size() == 1 ? init(out) : badArguments(err, unknownArgument(args[1]));

    if (command == "show" || command == "check")
    {
        if (args.size() < 2)
            return badArguments(err, command + " needs a FILE");
        if (args.size() > 2)
            return badArguments(err, unknownArgument(args[2]));
        return command == "show" ? show(args[1], out, err) : check(args[1], err);
    }

    if (command == "curve")
    {
        // In "curve --bank peq" the file is missing, and this says so instead of trying to open
        // "--bank".
        if (args.size() < 2 || args[1].startsWith("--"))
            return badArguments(err, "curve needs a FILE");
        Bank bank = Bank::peq;
        juce::Array<float> frequencies;
        // Options come in pairs, and the index steps over the value. Each --freq adds a frequency,
        // while the last --bank counts. Everything is checked before the file is opened, so a
        // wrong option gives no partial output.
        for (int i = 2; i < args.size(); ++i)
        {
            const auto& option = args[i];
            if (option != "--bank" && option != "--freq")
                return badArguments(err, unknownArgument(option));
            if (i + 1 >= args.size())
                return badArguments(err, option + " needs a value");
            const auto& value = args[++i];
            if (option == "--bank")
            {
                if (!parseBank(value, bank))
                    return badArguments(err, "unknown bank \"" + value + "\"");
            }
            else if (option == "--freq")
            {
                float hz = 0.0f;
                const auto why = parseFrequency(value, hz);
                if (why.isNotEmpty())
                    return badArguments(err, why);
                frequencies.add(hz);
            }
        }
        // The default list is used when no --freq was given; it is not added to frequencies that
        // were.
        if (frequencies.isEmpty())
            frequencies.addArray(defaultFrequencies, 31);
        return curve(args[1], bank, frequencies, out, err);
    }

    // These commands check their own arguments and get the list without the command name.
    if (command == "list")
        return SpeakerCommands::list(argumentsAfterCommand(args), out, err);
    if (command == "pull")
        return SpeakerCommands::pull(argumentsAfterCommand(args), out, err);
    if (command == "push")
        return SpeakerCommands::push(argumentsAfterCommand(args), out, err);

    if (command == "plot")
        return PresetPlot::run(argumentsAfterCommand(args), out, err);

    if (command == "diff")
        return PresetDiff::run(argumentsAfterCommand(args), out, err);

    return badArguments(err, "unknown command \"" + command + "\"");
}
} // namespace PresetTool
