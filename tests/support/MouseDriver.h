#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace testing_support
{
/** Mouse events handed to a window's peer as the window system hands them
    over, so that they reach whatever component lies under the pointer
    through the framework's own mouse handling (hit testing, capture while a
    button is held, drag and wheel dispatch). Positions are in the
    coordinates of the component given to the constructor, which must be on
    the desktop. */
class MouseDriver
{
public:
    explicit MouseDriver(juce::Component& c) : target(c) {}

    void moveTo(juce::Point<int> p) { send(p, buttons); }
    void press(juce::Point<int> p)
    {
        send(p, {});
        buttons = juce::ModifierKeys::leftButtonModifier;
        holdButtons();
        send(p, buttons);
    }
    /** Moves with the button held (a drag when pressed before). */
    void dragTo(juce::Point<int> p) { send(p, buttons); }
    void release()
    {
        buttons = {};
        holdButtons();
        send(last, buttons);
    }
    /** Press, drag through `to` and release. */
    void drag(juce::Point<int> from, juce::Point<int> to)
    {
        press(from);
        dragTo(to);
        release();
    }
    void wheel(juce::Point<int> p, float deltaY)
    {
        moveTo(p);
        juce::MouseWheelDetails details{};
        details.deltaY = deltaY;
        if (auto* peer = target.getPeer())
            peer->handleMouseWheel(juce::MouseInputSource::InputSourceType::mouse, toPeer(p), nextTime(),
                                   details);
    }
    void doubleClick(juce::Point<int> p)
    {
        press(p);
        release();
        press(p);
        release();
    }

private:
    juce::Point<float> toPeer(juce::Point<int> p) const
    {
        auto* peer = target.getPeer();
        return peer == nullptr ? p.toFloat() : peer->getComponent().getLocalPoint(&target, p.toFloat());
    }
    juce::int64 nextTime() { return time += 10; }
    /** Notes the held button where the window system notes a real one. The
        framework ignores the pointer's crossings of a window while a button
        is held there: without this, the window manager moving or resizing
        the window under the real pointer (which holds no button) would end
        a drag half-way. */
    void holdButtons()
    {
        auto& held = juce::ModifierKeys::currentModifiers;
        held = held.withoutMouseButtons().withFlags(buttons.getRawFlags());
    }
    void send(juce::Point<int> p, juce::ModifierKeys mods)
    {
        last = p;
        if (auto* peer = target.getPeer())
            peer->handleMouseEvent(juce::MouseInputSource::InputSourceType::mouse, toPeer(p), mods,
                                   juce::MouseInputSource::defaultPressure,
                                   juce::MouseInputSource::defaultOrientation, nextTime());
    }

    juce::Component& target;
    juce::ModifierKeys buttons;
    juce::Point<int> last;
    juce::int64 time = juce::Time::currentTimeMillis();
};
} // namespace testing_support
