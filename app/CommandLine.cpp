#include "app/CommandLine.h"

namespace
{
bool isDecimal(const juce::String& text)
{
    return text.isNotEmpty() && text.containsOnly("0123456789");
}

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
    bool linkChosen = false;

    for (int i = 0; i < args.size(); ++i)
    {
        const juce::String& arg = args[i];
        const bool hasNext = i + 1 < args.size();

        if (arg == "--help" || arg == "-h")
        {
            options.showHelp = true;
        }
        else if (arg == "--simulate")
        {
            if (linkChosen)
                return failure("--simulate and --device exclude each other");
            linkChosen = true;
            options.link = LaunchOptions::Link::simulate;
            if (hasNext && !args[i + 1].startsWith("-"))
            {
                const juce::String model = args[++i];
                if (!isDecimal(model) || model.length() > 2 || model.getIntValue() > 42)
                    return failure("model must be a number from 0 to 42: " + model);
                options.simulatedModel = model.getIntValue();
            }
        }
        else if (arg == "--device")
        {
            if (linkChosen)
                return failure("--simulate and --device exclude each other");
            if (!hasNext)
                return failure("--device needs unix:PATH");
            const juce::String spec = args[++i];
            if (!(spec.startsWith("unix:") && spec.length() > 5) && spec != "hidapi")
                return failure("--device needs unix:PATH, not " + spec);
            linkChosen = true;
            options.link = spec == "hidapi" ? LaunchOptions::Link::hidapi : LaunchOptions::Link::device;
            options.deviceSpec = spec;
        }
        else if (arg == "--log-osc")
        {
            if (!hasNext)
                return failure("--log-osc needs a file name");
            options.oscLogPath = args[++i];
        }
        else
        {
            return failure("unknown argument: " + arg);
        }
    }
    return result;
}

juce::String usageText()
{
    return "usage: korvane-edit [--simulate [MODEL] | --device unix:PATH] [--log-osc FILE]\n"
           "\n"
           "  --simulate [MODEL]  talk to a simulated speaker inside the editor\n"
           "                      (model index 0 to 42, default 2)\n"
           "  --device unix:PATH  talk to a speaker played by another program\n"
           "                      over the Unix socket PATH\n"
           "  --log-osc FILE      write every OSC message sent and received to FILE\n"
           "  --help              show this message\n"
           "\n"
           "Without --simulate or --device the editor looks for speakers on USB.\n";
}
