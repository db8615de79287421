// korvane-preset: prints, checks and plots preset files from the command line.
#include "tools/preset/PresetTool.h"

#include <juce_events/juce_events.h>

#include <iostream>

#if JUCE_WINDOWS
#include <fcntl.h>
#include <io.h>
#endif

int main(int argc, char* argv[])
{
#if JUCE_WINDOWS
    // The output is the file's bytes: no line-feed translation.
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    // Nodes and the document broadcast changes; give their messages somewhere
    // to go, though nothing here listens.
    juce::MessageManager::getInstance();

    juce::StringArray args;
    for (int i = 1; i < argc; ++i)
        args.add(juce::String::fromUTF8(argv[i]));

    const int status = PresetTool::run(args, std::cout, std::cerr);
    std::cout.flush();

    juce::DeletedAtShutdown::deleteAll();
    juce::MessageManager::deleteInstance();
    return status;
}
