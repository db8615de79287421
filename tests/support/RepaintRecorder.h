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

    void paint(juce::Graphics& g) override
    {
        noteWindowSystem();
        owner.paintEntireComponent(g, false);
    }
    bool invalidateAll() override
    {
        noteWindowSystem();
        recorded.push_back(owner.getLocalBounds());
        if (onRepaint)
            onRepaint();
        return true;
    }
    bool invalidate(const juce::Rectangle<int>& area) override
    {
        noteWindowSystem();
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
        of the window (windows of other tests come and go on this display),
        the window manager resizing the window (it may maximise a new window
        more than a second after it appears, on a loaded machine) and the
        real pointer crossing into the window are the window system's changes,
        not the component's: a run in which one came before a paint or a
        repaint, or which ends with one, is repeated, after `prepare` (if
        given) has put back the state `act` starts from; what `prepare` asks
        for is not recorded. A focus that went and came back within the run
        counts too: the window repaints its focused control both times. */
    std::vector<juce::Rectangle<int>> during(juce::TopLevelWindow& window, const std::function<void()>& act,
                                             const std::function<void()>& prepare = {})
    {
        for (int attempt = 0; attempt < 10; ++attempt)
        {
            if (prepare)
                prepare();
            const auto before = WindowState::of(window);
            recorded.clear();
            watched = &window;
            watchedFrom = before;
            disturbed = false;
            act();
            const bool undisturbed = !disturbed && WindowState::of(window) == before;
            watched = nullptr;
            if (undisturbed)
                break;
        }
        return recorded;
    }

private:
    /** What the window system may change under a test. */
    struct WindowState
    {
        juce::Component* focused = nullptr;
        bool active = false;
        juce::Rectangle<int> bounds;
        juce::Component* underPointer = nullptr;

        static WindowState of(juce::TopLevelWindow& window)
        {
            return {juce::Component::getCurrentlyFocusedComponent(), window.isActiveWindow(),
                    window.getBounds(),
                    juce::Desktop::getInstance().getMainMouseSource().getComponentUnderMouse()};
        }
        bool operator==(const WindowState& other) const
        {
            return focused == other.focused && active == other.active && bounds == other.bounds &&
                   underPointer == other.underPointer;
        }
    };

    void noteWindowSystem()
    {
        if (watched != nullptr && !(WindowState::of(*watched) == watchedFrom))
            disturbed = true;
    }

    juce::Component& owner;
    std::vector<juce::Rectangle<int>> recorded;
    juce::TopLevelWindow* watched = nullptr; ///< while `during` runs
    WindowState watchedFrom;
    bool disturbed = false;
};
} // namespace testing_support
