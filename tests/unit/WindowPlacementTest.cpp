#include "app/WindowPlacement.h"

#include <gtest/gtest.h>

TEST(WindowPlacement, KeepsThePlaceOnlyWhereAScreenShowsTheTitleBar)
{
    const juce::Rectangle<int> window(0, 0, 920, 550);
    using Area = juce::Rectangle<int>;
    const juce::Array<Area> oneScreen{Area(0, 0, 1920, 1080)};
    // A second screen to the right, lower down (its area starts at y 200).
    const juce::Array<Area> twoScreens{Area(0, 0, 1920, 1080), Area(1920, 200, 1280, 1024)};
    struct Case
    {
        const char* kept;
        juce::Array<Area> screens;
        std::optional<juce::Point<int>> place;
    } cases[] = {
        {"100 80", oneScreen, juce::Point<int>(100, 80)},
        {"  100   80 ", oneScreen, juce::Point<int>(100, 80)},
        {"-300 0", oneScreen, juce::Point<int>(-300, 0)}, // most of it off the left edge, title bar held
        {"1850 40", oneScreen, std::nullopt},             // only 70 pixels left to grab
        {"100 -5", oneScreen, std::nullopt},              // title bar above the screen
        {"100 1070", oneScreen, std::nullopt},            // below the screen
        {"2400 300", oneScreen, std::nullopt},            // on a screen unplugged since
        {"2400 300", twoScreens, juce::Point<int>(2400, 300)},
        {"2400 100", twoScreens, std::nullopt}, // above the second screen's top
        {"", oneScreen, std::nullopt},
        {"100", oneScreen, std::nullopt},
        {"100 80 3", oneScreen, std::nullopt},
        {"1e3 80", oneScreen, std::nullopt},
        {"100 eighty", oneScreen, std::nullopt},
        {"99999999 0", oneScreen, std::nullopt},
        {"100 80", {}, std::nullopt},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.kept);
        EXPECT_EQ(WindowPlacement::restore(c.kept, window, c.screens), c.place);
    }
    // What is kept reads back.
    EXPECT_EQ(WindowPlacement::restore(WindowPlacement::text({-12, 345}), window, oneScreen),
              std::optional<juce::Point<int>>(juce::Point<int>(-12, 345)));
}
