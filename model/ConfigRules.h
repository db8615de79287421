#pragma once

#include <juce_core/juce_core.h>

#include <array>

/*  The configuration page's rules per model, as pure functions of the model
    index, subwooferFlag and node values. The page only applies their results.
    Every function is safe for any integer: an index without a widget or a
    picture selects none. */
namespace ConfigRules
{
constexpr int positionButtons = 4;
constexpr int voicingButtons = 8;
constexpr int channels = 16;

/** A pixel position on the page. */
struct Spot
{
    int x = 0;
    int y = 0;

    bool operator==(const Spot& o) const { return x == o.x && y == o.y; }
    bool operator!=(const Spot& o) const { return !(*this == o); }
};

/** A rectangle on the page; empty when it has no width or height. */
struct Area
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool isEmpty() const { return width <= 0 || height <= 0; }
    bool operator==(const Area& o) const
    {
        return x == o.x && y == o.y && width == o.width && height == o.height;
    }
};

/** What the position section shows for a model. */
struct PositionLayout
{
    /** "Position", or "Throw" for the two line-array models. */
    const char* heading = "Position";
    /** The throw buttons "Short" and "Long" in place of the position buttons. */
    bool throwButtons = false;
    /** The value subwooferFlag takes for this model. */
    bool subwoofer = false;
    std::array<bool, positionButtons> visible{};
    /** New texts of the position buttons; null keeps the button's text. */
    std::array<const char*, positionButtons> texts{};
};

/** The position or throw choice of `model`. */
PositionLayout positionLayout(int model);

/** The voicing heading, the remote control and the separator beside the
    voicing buttons belong to models 0 to 5 (and to nothing above 5). */
bool hasVoicingSection(int model);

/** The analog gain knob is shown for models above 5. */
bool hasAnalogGain(int model);

/** Text of voicing button `voicing` for `model`; null when that button is
    hidden (models above 5, or past the model's voicing count). */
const char* voicingLabel(int model, int voicing);

/** The channel meters, their numbers and the meter panel show while the input
    source is a network channel (1 to 16). */
bool showsChannelMeters(int source);

/** Where the frame around the meter of input source `source` goes: around
    meter source - 1 and its number. Empty for a source that is no channel. */
Area activeChannelFrame(int source);

/** "controlled by Lanecast" shows while remote control is on, the source is a
    network channel and the model has a voicing section. */
bool showsControlledBy(int remote, int source, int model);

/** A picture the page draws unscaled with its top left at `at`; no picture
    when `name` is empty. */
struct Placement
{
    juce::String name;
    Spot at;

    bool operator==(const Placement& other) const { return name == other.name && at == other.at; }
    bool operator!=(const Placement& other) const { return !(*this == other); }
};

/** The pictures of the page, in the order they are drawn. */
struct PagePictures
{
    Placement room;         ///< the room under the position overlay
    Placement position;     ///< the speaker placed in the room
    Placement throwPicture; ///< the line array's throw, in place of room and position
    Placement spotlight;    ///< backdrop behind the speaker
    Placement speaker;      ///< the model, or the speaker its voicing imitates

    bool operator==(const PagePictures& o) const
    {
        return room == o.room && position == o.position && throwPicture == o.throwPicture &&
               spotlight == o.spotlight && speaker == o.speaker;
    }
    bool operator!=(const PagePictures& o) const { return !(*this == o); }
};

/** The position overlay for position `position`: by subwooferFlag, then by the
    model's range. Empty when no picture belongs to that position. */
juce::String positionPictureName(int model, bool subwoofer, int position);

/** The speaker picture: voicing `voicing` of models 0 to 5 (voicing 0 is the
    model's own picture), the model's own picture for 6 to 42; empty otherwise. */
juce::String speakerPictureName(int model, int voicing);

/** Every picture of the page for the model, subwooferFlag, `/position`
    `spkpos` and `/model` `model`. None at all for an index that is no model. */
PagePictures pictures(int model, bool subwoofer, int position, int voicing);
} // namespace ConfigRules
