#pragma once

#include <juce_graphics/juce_graphics.h>

/*  The editor's colours, in one place (ARGB). Components turn them into
    juce::Colour where they draw: `juce::Colour(palette::background)`. */
namespace palette
{
// Shared across pages and the main window.
constexpr juce::uint32 background = 0xff161616; ///< window and page background
constexpr juce::uint32 panel = 0xff666767;      ///< panels, lines, slider tracks, unlit grey
constexpr juce::uint32 labelText = 0xffb8b8b8;  ///< label text, scale labels and ticks
constexpr juce::uint32 buttonText = 0xffeaefe3; ///< off-white: button text, alert window text
constexpr juce::uint32 buttonOn = 0xff104879;   ///< dark blue: button on, toggle tick on, window background
constexpr juce::uint32 lightBlue = 0xff6ebedd;  ///< vertical bar sliders, lit meter segments
constexpr juce::uint32 accentBlue = 0xff00b5f6; ///< rotary fill, text button text
constexpr juce::uint32 orange = 0xfff37c21;     ///< question icon, user-mode EQ curve
constexpr juce::uint32 red = 0xffef464e;        ///< warning icon, red bar sliders, feedback curve

// Text boxes.
constexpr juce::uint32 editorFill = 0x50ffffff;    ///< background of text boxes
constexpr juce::uint32 editorOutline = 0x50000000; ///< outline of text boxes
constexpr juce::uint32 editorShadow = 0x38000000;  ///< inner shadow of text boxes
constexpr juce::uint32 slotNameText = 0xfff0ffff;  ///< names of the speaker's preset slots

// Look and feel.
constexpr juce::uint32 disabledArc = 0x80808080; ///< arcs of a disabled rotary slider
constexpr juce::uint32 knob = 0xff333333;        ///< the knob of rotary sliders
constexpr juce::uint32 white = 0xffffffff;

// Thumb colours that steer where a rotary slider's value arc starts.
constexpr juce::uint32 arcFromMiddle = 0x00000000; ///< fully transparent black: from the middle (gains)
constexpr juce::uint32 arcFromEnd = 0x00000001;    ///< from the end of the range (the limiter)

// Filter tabs.
constexpr juce::uint32 knobThumb = 0xff9f2f2f;   ///< thumb of the tabs' frequency knobs
constexpr juce::uint32 knobOutline = 0x66000000; ///< rotary outline of the tabs' knobs

// EQ graph.
constexpr juce::uint32 crossoverGreen = 0xff4aae63; ///< crossover curve of the special crossover types
constexpr juce::uint32 markerLine = 0xff808080;     ///< dotted line of an unselected band marker
constexpr juce::uint32 graphGrid = 0xff555555;      ///< the graph's grid: panel grey darkened by 0.2
constexpr juce::uint32 axisLabel = 0xffa7a9ac;      ///< frequency labels under the graph

// Level meters and lamps.
constexpr juce::uint32 meterLowerLit = lightBlue; ///< lit segments below the top group
constexpr juce::uint32 meterTopLit = buttonText;  ///< lit segments of the top group
constexpr juce::uint32 meterDark = 0x80666767;    ///< unlit segments: panel grey at half alpha
constexpr juce::uint32 clipLit = 0xffff0000;      ///< a lit clip or limit lamp
constexpr juce::uint32 clipDark = 0x40fd0107;     ///< a dark clip or limit lamp
} // namespace palette
