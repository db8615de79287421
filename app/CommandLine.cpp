/*
 * Turns the start arguments into LaunchOptions, or into one error text at the first argument that
 * does not fit, and carries a preset path from a second start to the editor already running.
 * parseCommandLine walks the arguments once from left to right and takes an option's value along
 * with it. For a hand-over, handOverText makes the text in the new process and
 * presetFileFromHandOver reads it back. presetFileFromStartCommand starts from a raw command line
 * instead, and sends it through the same parser and the same absolute-path check.
 */
#include "app/CommandLine.h"

namespace
{
// The test for empty is needed because containsOnly is true for an empty text. A sign is refused
// as well, so "+5" is not a number here.
bool isDecimal(const juce::String& text)
{
    return text.isNotEmpty() && text.containsOnly("0123456789");
}

// Starts from a fresh result, so whatever was read before the bad argument is dropped and the
// caller sees default options beside the error.
CommandLineResult failure(const juce::String& error)
{
    CommandLineResult result;
    result.ok = false;
    result.error = error;
    return result;
}
} // namespace

CommandLineResult parseCommandLine(const juce::StringArray& args)
{
    CommandLineResult result;
    auto& options = result.options;
    bool optionsEnded = false;

    for (int i = 0; i < args.size(); ++i)
    {
        const juce::String& arg = args[i];
        const bool hasNext = i + 1 < args.size();

        // An empty argument does not start with "-", so it lands in this branch and is refused
        // here. A lone "-" does, and ends up as an unknown argument unless "--" came before it.
        if (optionsEnded || !arg.startsWith("-"))
        {
            if (arg.isEmpty())
                return failure("an empty preset file name");
            // An empty presetPath means that no file has been named yet, which is why an empty
            // name has to be refused first.
            if (options.presetPath.isNotEmpty())
                return failure("only one preset file at a time: " + arg);
            options.presetPath = arg;
        }
        else if (arg == "--")
        {
            optionsEnded = true;
        }
        else if (arg == "--help" || arg == "-h")
        {
            options.showHelp = true;
        }
        else if (arg == "--version")
        {
            options.showVersion = true;
        }
        else if (arg == "--simulate")
        {
            if (options.link == LaunchOptions::Link::simulate)
                return failure("--simulate is named twice");
            if (!options.deviceSpecs.isEmpty())
                return failure("--simulate and --device exclude each other");
            options.link = LaunchOptions::Link::simulate;
            // A preset file may follow instead of a model.
            if (hasNext && !args[i + 1].startsWith("-") && !args[i + 1].containsAnyOf("./"))
            {
                // Only a next argument without a dot or slash gets here: in "--simulate 7 a.vpr"
                // the 7 is the model, while in "--simulate a.vpr" the name is left for the next
                // round of the loop. A bare word such as "preset" is read as a model and refused.
                const juce::String model = args[++i];
                // The length is checked before the value, so a long row of digits cannot overflow
                // into the range. "07" passes as 7, but "042" is refused for its three digits.
                if (!isDecimal(model) || model.length() > 2 || model.getIntValue() > 42)
                    return failure("model must be a number from 0 to 42: " + model);
                options.simulatedModel = model.getIntValue();
            }
        }
        else if (arg == "--loud")
        {
            // Only noted here, because --simulate may still follow; the check after the loop sees
            // the final link.
            options.loudSimulation = true;
        }
        else if (arg == "--device")
        {
            // The same exclusion is tested under --simulate, so the pair is refused in either
            // order.
            if (options.link == LaunchOptions::Link::simulate)
                return failure("--simulate and --device exclude each other");
            if (!hasNext)
                return failure("--device needs unix:PATH");
            const juce::String spec = args[++i];
            // "unix:" is five characters long, so a length above 5 means that at least one
            // character of path follows.
            if (!(spec.startsWith("unix:") && spec.length() > 5) && spec != "hidapi")
                return failure("--device needs unix:PATH, not " + spec);
            if (options.deviceSpecs.contains(spec))
                return failure("--device " + spec + " is named twice");
            options.deviceSpecs.add(spec);
            // Real speakers only when nothing else is named.
            options.link = options.deviceSpecs == juce::StringArray{"hidapi"} ? LaunchOptions::Link::hidapi
                                                                              : LaunchOptions::Link::device;
        }
        else if (arg == "--serial")
        {
            if (!hasNext || args[i + 1].isEmpty())
                return failure("--serial needs the speaker's serial number");
            if (options.serial.isNotEmpty())
                return failure("only one --serial at a time");
            options.serial = args[++i];
        }
        else if (arg == "--log-osc")
        {
            if (!hasNext)
                return failure("--log-osc needs a file name");
            // Unlike --serial, this option may be repeated, and the last name wins.
            options.oscLogPath = args[++i];
        }
        else
        {
            return failure("unknown argument: " + arg);
        }
    }
    if (options.loudSimulation && options.link != LaunchOptions::Link::simulate)
        return failure("--loud is for the simulated speaker: give --simulate too");
    return result;
}

juce::StringArray optionsARunningEditorCannotTake(const LaunchOptions& options)
{
    juce::StringArray given;
    if (options.link == LaunchOptions::Link::simulate)
        given.add("--simulate");
    // Asks the list and not the link, because "--device hidapi" leaves the link at its default
    // value. --loud needs no entry of its own: the parser accepts it only together with
    // --simulate, which is listed.
    if (!options.deviceSpecs.isEmpty())
        given.add("--device");
    if (options.serial.isNotEmpty())
        given.add("--serial");
    if (options.oscLogPath.isNotEmpty())
        given.add("--log-osc");
    return given;
}

juce::File LaunchOptions::presetFile(const juce::File& workingDirectory) const
{
    if (presetPath.isEmpty())
        return {};
    // getChildFile returns an absolute path as it stands, so the working directory matters only
    // for relative ones.
    return workingDirectory.getChildFile(presetPath);
}

juce::String handOverText(const LaunchOptions& options, const juce::File& workingDirectory)
{
    // The running editor may work in another folder: it gets the whole path.
    return options.presetFile(workingDirectory).getFullPathName();
}

juce::File presetFileFromHandOver(const juce::String& text)
{
    // juce::File expects an absolute path, so the text is tested before one is built. An empty
    // text is not absolute either, which covers a start without a file.
    if (!juce::File::isAbsolutePath(text))
        return {};
    return juce::File(text);
}

juce::File presetFileFromStartCommand(const juce::String& commandLine)
{
    juce::StringArray args;
    // Blanks inside double quotes do not split, so a quoted path with spaces stays one argument,
    // but the quotes stay on it and are taken off below. Empty pieces from repeated blanks go
    // first, since the parser would refuse them as empty file names. A quoted empty argument still
    // has its quotes at that point, so it survives and is refused by the parser.
    args.addTokens(commandLine, " \t", "\"");
    args.removeEmptyStrings();
    for (auto& arg : args)
        arg = arg.unquoted();
    const auto parsed = parseCommandLine(args);
    if (!parsed.ok || !optionsARunningEditorCannotTake(parsed.options).isEmpty())
        return {};
    return presetFileFromHandOver(parsed.options.presetPath);
}

juce::String usageText()
{
    return "usage: korvane-edit [--simulate [MODEL] [--loud] | --device hidapi|unix:PATH...] [--serial S]\n"
           "                   [--log-osc FILE] [FILE.vpr]\n"
           "\n"
           "  FILE.vpr            load this preset file at start-up (offline, the\n"
           "                      file's model becomes the editor's); with an editor\n"
           "                      already running, that editor loads it\n"
           "  --simulate [MODEL]  talk to a simulated speaker inside the editor\n"
           "                      (model index 0 to 42, default 2)\n"
           "  --loud              the simulated speaker's input is loud: its clip\n"
           "                      and limit lamps light at the programme's hits\n"
           "  --device unix:PATH  talk to a speaker played by another program\n"
           "                      over the Unix socket PATH; --device hidapi means\n"
           "                      speakers on USB; repeat it to offer several\n"
           "  --serial S          of several speakers, take the one whose serial\n"
           "                      number is S (Search on the Setup page moves on\n"
           "                      to the next one)\n"
           "  --log-osc FILE      write every OSC message sent and received to FILE\n"
           "  --help              show this message\n"
           "  --version           show the editor's version\n"
           "\n"
           "Without --simulate or --device the editor looks for speakers on USB.\n"
           "While an editor runs, a second start hands it FILE.vpr and ends; it\n"
           "refuses (exit status 1) options the running editor cannot take.\n";
}
