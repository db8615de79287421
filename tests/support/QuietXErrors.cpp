// The test programs run without a JUCEApplication, so the framework installs
// no X error handler and Xlib's default one ends the process on the first
// error. Such errors are races with other programs on the shared test display
// (a window of a test running beside this one vanishing while the framework
// looks at it), which a real application's handler ignores; so do the tests.
#include <juce_core/juce_core.h>

#if JUCE_LINUX
namespace
{
struct QuietXErrors
{
    QuietXErrors()
    {
        using Handler = int (*)(void*, void*);
        using SetHandler = Handler (*)(Handler);
        if (library.open("libX11.so.6"))
            if (auto set = (SetHandler) library.getFunction("XSetErrorHandler"))
                set([](void*, void*) { return 0; });
    }
    juce::DynamicLibrary library; // kept open: the handler lives in it
};

const QuietXErrors quietXErrors;
} // namespace
#endif
