// The yardstick of the start-up and idle benchmarks: a JUCE window of the
// editor's size that paints a plain background, built like the editor.
#include "BenchProbe.h"

namespace
{
class Content : public juce::Component
{
public:
    Content() { setSize(912, 516); }
    void paint(juce::Graphics& g) override { g.fillAll(juce::Colour(0xff161616)); }
};

class MinimalWindowApplication : public juce::JUCEApplication
{
public:
    const juce::String getApplicationName() override { return "Minimal Window"; }
    const juce::String getApplicationVersion() override { return "1.0"; }
    bool moreThanOneInstanceAllowed() override { return true; }

    void initialise(const juce::String&) override
    {
        // Made before the window, so the probe already exists while the window is being built.
        probe = std::make_unique<BenchProbe>(getCommandLineParameterArray());
        window = std::make_unique<juce::DocumentWindow>(
            "Minimal Window", juce::Colour(0xff104879),
            juce::DocumentWindow::minimiseButton | juce::DocumentWindow::closeButton, true);
        // The window takes ownership of the content and deletes it; true makes the window follow
        // the content's size, so 912 by 516 is the area inside the frame.
        window->setContentOwned(new Content(), true);
        // Centres at the size the window has just taken from its content, which therefore has to
        // be set first.
        window->centreWithSize(window->getWidth(), window->getHeight());
        window->setVisible(true);
        probe->attachTo(*window->getContentComponent());
    }

    void shutdown() override
    {
        // The window goes first and takes its content with it, so the probe attached to that
        // content outlives it.
        window.reset();
        probe.reset();
    }

private:
    std::unique_ptr<BenchProbe> probe;
    std::unique_ptr<juce::DocumentWindow> window;
};
} // namespace

START_JUCE_APPLICATION(MinimalWindowApplication)
