/*
 * Turns a model index and a few node values into what the configuration page shows: button texts,
 * visibility flags, a frame rectangle, and picture names with their spots. No state is kept, so
 * calls may come in any order and depend on their arguments alone. The range tests at the top feed
 * both the button texts and the pictures, which keeps the two in step. pictures() joins the name
 * functions with the fixed spots, and input that fits no picture leaves an empty name.
 */
#include "model/ConfigRules.h"

#include "model/ModelCatalogue.h"

namespace ConfigRules
{
namespace
{
/** Voicing labels of models 0 to 5; entry 0 is the model's own name. */
const char* const voicingTable[6][voicingButtons] = {
    {"KX8", "RefM8", "RefK8", "RefT8", "RefW8", "RefA8"},
    {"KX10", "RefK10", "RefH10", "RefW10", "RefA10"},
    {"KX12", "RefM12", "RefC12", "RefY12", "RefV12", "RefK12", "RefH12", "RefA12"},
    {"KX15", "RefC15", "RefY15", "RefV15", "RefK15", "RefH15", "RefW15", "RefA15"},
    {"KX15B", "RefM15", "RefR15", "RefZ15"},
    {"KX18B", "RefY18", "RefV18", "RefR18", "RefZ18"},
};

bool between(int value, int low, int high)
{
    return value >= low && value <= high;
}

bool isFloorMonitor(int model)
{
    return between(model, 39, 42);
}

// Decides both the text "Free" instead of "Stand" and the matching picture, so a change here moves
// the two together.
bool standsFree(int model)
{
    return model == 6 || between(model, 23, 38);
}

constexpr Spot roomAt{436, 8};
constexpr Spot lowOverlayAt{456, 104};
constexpr Spot floorCornerAt{436, 80};
constexpr Spot throwAt{434, 288};
constexpr Spot spotlightAt{576, 1};
constexpr Spot speakerAt{580, 50};

// Has to agree with positionPictureName(): the same ceiling picture lands at y 8 for a ceiling and
// at y 104 for a floor.
Spot positionPictureAt(int model, int position)
{
    // The ceiling picture drawn lower shows a speaker lying on the floor.
    if ((model == 8 || model == 9) && position == 2)
        return lowOverlayAt;
    if (isFloorMonitor(model) && position == 1)
        return lowOverlayAt;
    // Positions 2 and 3 share the corner picture, drawn 72 pixels below the room's top edge (y 80
    // against 8).
    if (isFloorMonitor(model) && position >= 2)
        return floorCornerAt;
    return roomAt;
}
} // namespace

PositionLayout positionLayout(int model)
{
    PositionLayout layout;
    if (ModelCatalogue::isThrowModel(model))
    {
        // The early return leaves `visible` all false, so no position button shows beside the
        // throw buttons.
        layout.heading = "Throw";
        layout.throwButtons = true;
        layout.subwoofer = model == 7;
        return layout;
    }

    layout.subwoofer = ModelCatalogue::isSubwoofer(model);
    layout.visible = {true, true, true, true};
    if (layout.subwoofer)
        layout.texts = {"Floor", "Wall", "Corner", nullptr};
    else
        layout.texts = {standsFree(model) ? "Free" : "Stand", nullptr,
                        model == 8 || model == 9 ? "Floor" : "Ceiling", nullptr};

    // Overwrites entries 1 and 2, so it must follow the assignment above. When not a subwoofer,
    // model 40 ends with Stand, Floor, Corner and a hidden fourth button; model 8 ends with Stand,
    // Wall, Floor and a fourth that keeps its text.
    if (isFloorMonitor(model))
    {
        layout.texts[1] = "Floor";
        layout.texts[2] = "Corner";
        layout.visible[3] = false;
    }
    else
    {
        layout.texts[1] = "Wall";
        layout.visible[3] = !layout.subwoofer;
    }
    return layout;
}

bool hasVoicingSection(int model)
{
    return model <= 5;
}

bool hasAnalogGain(int model)
{
    return model > 5;
}

const char* voicingLabel(int model, int voicing)
{
    // These tests must come before the table is indexed: it has six rows of eight, and shorter
    // rows are padded with null.
    if (!ModelCatalogue::isVoicingModel(model) || voicing < 0 ||
        voicing >= ModelCatalogue::voicingCount(model))
        return nullptr;
    return voicingTable[model][voicing];
}

bool showsChannelMeters(int source)
{
    return source > 0;
}

Area activeChannelFrame(int source)
{
    if (!between(source, 1, channels))
        return {};
    // Frames are 24 pixels apart but 26 wide, so neighbours overlap by 2: source 1 starts at x 24,
    // source 16 at x 384.
    return {24 * source, 6, 26, 72};
}

bool showsControlledBy(int remote, int source, int model)
{
    return remote != 0 && source != 0 && model <= 5;
}

juce::String positionPictureName(int model, bool subwoofer, int position)
{
    if (subwoofer)
    {
        switch (position)
        {
        case 0:
            return "position_sub_front_png";
        case 1:
            return "position_sub_wall_png";
        case 2:
            return "position_sub_corner_png";
        default:
            return {};
        }
    }
    switch (position)
    {
    case 0:
        return standsFree(model) ? "position_free_png" : "position_stand_png";
    case 1:
        return isFloorMonitor(model) ? "position_ceiling_png" : "position_wall_png";
    case 2:
        return isFloorMonitor(model) ? "position_corner_png" : "position_ceiling_png";
    case 3:
        return "position_corner_png";
    default:
        return {};
    }
}

juce::String speakerPictureName(int model, int voicing)
{
    if (!ModelCatalogue::isModel(model))
        return {};
    // A model without voicings ignores `voicing`, so a leftover value still gives the model's own
    // picture.
    if (!ModelCatalogue::isVoicingModel(model) || voicing == 0)
        return ModelCatalogue::modelPictureName(model);
    if (voicingLabel(model, voicing) == nullptr)
        return {};
    return ModelCatalogue::modelName(model) + "_voicing_" + juce::String(voicing) + "_trans_png";
}

PagePictures pictures(int model, bool subwoofer, int position, int voicing)
{
    PagePictures page;
    if (!ModelCatalogue::isModel(model))
        return page;

    if (ModelCatalogue::isThrowModel(model))
        page.throwPicture = {position == 0 ? "shortThrow_png" : "longThrow_png", throwAt};
    else
    {
        page.room = {"position_room_png", roomAt};
        // An empty name leaves the whole Placement at its defaults; a spot set without a name
        // would make two pages that look alike compare unequal.
        if (const auto name = positionPictureName(model, subwoofer, position); name.isNotEmpty())
            page.position = {name, positionPictureAt(model, position)};
    }
    page.spotlight = {"spotlight_png", spotlightAt};
    if (const auto name = speakerPictureName(model, voicing); name.isNotEmpty())
        page.speaker = {name, speakerAt};
    return page;
}
} // namespace ConfigRules
