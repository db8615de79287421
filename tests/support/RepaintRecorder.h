#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

namespace testing_support
{
/** Sees every repaint that a component or any of its children asks for (the
    framework hands each one to the component's cached image before the
    window), and nothing the window system paints on its own, such as a window
    of a test running beside this one uncovering it. Areas are in the owner's
    coordinates. */
class RepaintRecorder : public juce::CachedComponentImage
{
public:
    explicit RepaintRecorder(juce::Component& c) : owner(c) {}

    /** Installs a recorder on `c`, which owns it from then on. */
    static RepaintRecorder& attachTo(juce::Component& c)
    {
        auto* recorder = new RepaintRecorder(c);
        c.setCachedComponentImage(recorder);
        return *recorder;
    }

    void paint(juce::Graphics& g) override { owner.paintEntireComponent(g, false); }
    bool invalidateAll() override
    {
        recorded.push_back(owner.getLocalBounds());
        if (onRepaint)
            onRepaint();
        return true;
    }
    bool invalidate(const juce::Rectangle<int>& area) override
    {
        recorded.push_back(area);
        if (onRepaint)
            onRepaint();
        return true;
    }

    /** Called at each repaint asked for, as it is asked: a change that a
        later one undoes before the loop comes round is still seen. */
    std::function<void()> onRepaint;
    void releaseResources() override {}

    /** The areas asked for since the last clear(). */
    const std::vector<juce::Rectangle<int>>& areas() const { return recorded; }
    void clear() { recorded.clear(); }

    /** The areas asked for while `act` runs. Keyboard focus moving in or out
        of the window (windows of other tests come and go on this display) and
        the window manager resizing the window (it may maximise a new window
        more than a second after it appears, on a loaded machine) are the
        window system's changes, not the component's: such a run is repeated,
        after `prepare` (if given) has put back the state `act` starts from;
        what `prepare` asks for is not recorded. */
    std::vector<juce::Rectangle<int>> during(juce::TopLevelWindow& window, const std::function<void()>& act,
                                             const std::function<void()>& prepare = {})
    {
        for (int attempt = 0; attempt < 10; ++attempt)
        {
            if (prepare)
                prepare();
            const auto* focused = juce::Component::getCurrentlyFocusedComponent();
            const bool active = window.isActiveWindow();
            const auto bounds = window.getBounds();
            recorded.clear();
            act();
            if (focused == juce::Component::getCurrentlyFocusedComponent() &&
                active == window.isActiveWindow() && bounds == window.getBounds())
                break;
        }
        return recorded;
    }

private:
    juce::Component& owner;
    std::vector<juce::Rectangle<int>> recorded;
};
} // namespace testing_support
