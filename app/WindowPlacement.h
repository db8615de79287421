#pragma once

#include <juce_graphics/juce_graphics.h>

#include <optional>

/** Where the main window opens: where the user left it, as long as a screen
    still shows enough of it to take hold of (its title bar). Its size is
    fixed, so only the position is kept. */
namespace WindowPlacement
{
/** The settings key of the position. */
inline constexpr const char* settingsKey = "windowPosition";

/** The position as the settings keep it ("x y"). */
juce::String text(juce::Point<int> position);

/** The top left corner to open `window` (its bounds now: the size counts) at,
    from the kept `text`: none when the text holds no position, or when the
    window's title bar at that place would not lie on any of `screens` (their
    usable areas) enough to grab it. */
std::optional<juce::Point<int>> restore(const juce::String& text, juce::Rectangle<int> window,
                                        const juce::Array<juce::Rectangle<int>>& screens);
} // namespace WindowPlacement
