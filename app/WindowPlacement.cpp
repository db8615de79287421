#include "app/WindowPlacement.h"

namespace WindowPlacement
{
namespace
{
// A title bar strip this high and at least this wide must stay on a screen.
constexpr int titleBarHeight = 24;
constexpr int minimumGrip = 100;
} // namespace

juce::String text(juce::Point<int> position)
{
    return juce::String(position.x) + " " + juce::String(position.y);
}

std::optional<juce::Point<int>> restore(const juce::String& kept, juce::Rectangle<int> window,
                                        const juce::Array<juce::Rectangle<int>>& screens)
{
    auto numbers = juce::StringArray::fromTokens(kept, " ", "");
    numbers.removeEmptyStrings();
    if (numbers.size() != 2)
        return std::nullopt;
    // Settings files are text anyone may edit: exactly two whole numbers.
    for (const auto& n : numbers)
        if (n.length() > 7 || juce::String(n.getIntValue()) != n)
            return std::nullopt;
    const juce::Point<int> place(numbers[0].getIntValue(), numbers[1].getIntValue());

    const auto titleBar = window.withPosition(place).withHeight(titleBarHeight);
    for (const auto& screen : screens)
    {
        const auto shown = screen.getIntersection(titleBar);
        // The whole height of the title bar on the screen, and enough of its width to drag.
        if (shown.getHeight() >= titleBarHeight &&
            shown.getWidth() >= std::min(minimumGrip, window.getWidth()))
            return place;
    }
    return std::nullopt;
}
} // namespace WindowPlacement
