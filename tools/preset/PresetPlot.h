#pragma once

#include <juce_graphics/juce_graphics.h>

#include <ostream>

/** `korvane-preset plot FILE -o FILE.png [--bank peq|xover|hwl|all]
    [--size WxH]`: the preset's curves as the editor's equaliser page shows
    them (its graph, dB scale, frequency labels, band markers and colours),
    drawn off screen by the same display code and written as a PNG.

    One bank is the area above the page's filter tabs, 720 x 176; "all" puts
    the three (EQ, crossover, feedback) one under the other. --size fits that
    picture into W x H, scaled alike in both directions and centred on the
    page's background. */
namespace PresetPlot
{
/** Runs `plot` with `args` (after the command's name). */
int run(const juce::StringArray& args, std::ostream& out, std::ostream& err);

/** Draws the preset at `path` (banks as `--bank`: "peq", "xover", "hwl" or
    "all") at the editor's own size. An invalid image when it cannot be
    read, with the reason on `err`; `status` gets the loading's status. */
juce::Image draw(const juce::String& path, const juce::String& banks, std::ostream& err, int& status);
} // namespace PresetPlot
