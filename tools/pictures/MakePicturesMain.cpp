// Draws every picture the editor shows and writes them as PNG (the frequency strip as GIF, the desktop icon
// also as SVG) into a folder.
//   korvane-make-pictures <folder> [--sheet <file.png>] [--fonts <folder with KorvaneSans-*.ttf or
//   LiberationSans-*.ttf>]

#include "FrequencyStrip.h"
#include "GifWriter.h"
#include "Icons.h"
#include "Scenes.h"
#include "Speakers.h"
#include "SvgContext.h"

#include <cmath>
#include <functional>
#include <iostream>

using namespace pictures;

namespace
{
// One output file: its name with extension, its size at scale 1 and the closure that paints it.
// The closure paints in that size whatever scale render() uses. It runs long after the loop that
// built it has ended, so it must own copies of everything it needs.
struct Picture
{
    juce::String file;
    int width, height;
    std::function<void(juce::Graphics&)> draw;
};

// One row of the speaker table. The two flags go to lookOfModel() together with the name, and file
// is the picture's name without ".png".
struct Model
{
    const char* name;
    bool subwoofer, frontLogo;
    const char* file;
};

// The order matters for the first six rows: allPictures() pairs models[i] with voicings[i], so KX8
// to KX18B must stay at the top in the order of the voicing lists. The rows after them can be in
// any order. Some names here are also looked up by main() for its composed scenes, such as
// KX12_trans and PL12264PW_trans.
const Model models[] = {
    {"KX8", false, true, "KX8_trans"},
    {"KX10", false, true, "KX10_trans"},
    {"KX12", false, true, "KX12_trans"},
    {"KX15", false, true, "KX15_trans"},
    {"KX15B", true, true, "KX15B_trans"},
    {"KX18B", true, true, "KX18B_trans"},
    {"LW123-P", false, false, "LW123_P_trans"},
    {"LW118L-P", true, false, "LW118L_P_trans"},
    {"MR122-P", false, true, "MR122_trans"},
    {"MR152-P", false, true, "MR152_trans"},
    {"MR118B-P", true, true, "MR118BP_trans"},
    {"GD82-P", false, false, "GD82P_trans"},
    {"GD102-P", false, false, "GD102P_trans"},
    {"GD122-P", false, false, "GD122P_trans"},
    {"GD152-P", false, false, "GD152P_trans"},
    {"GD115B-P", true, false, "GD115BP_trans"},
    {"GD118B-P", true, false, "GD118BP_trans"},
    {"GD82-P-W", false, false, "GD82PW_trans"},
    {"GD102-P-W", false, false, "GD102PW_trans"},
    {"GD122-P-W", false, false, "GD122PW_trans"},
    {"GD152-P-W", false, false, "GD152PW_trans"},
    {"GD115B-P-W", true, false, "GD115BPW_trans"},
    {"GD118B-P-W", true, false, "GD118BPW_trans"},
    {"PL122-64-P", false, false, "PL12264P_trans"},
    {"PL122-96-P", false, false, "PL12296P_trans"},
    {"PL122-94-P", false, false, "PL12294P_trans"},
    {"PL152-64-P", false, false, "PL15264P_trans"},
    {"PL152-96-P", false, false, "PL15296P_trans"},
    {"PL152-94-P", false, false, "PL15294P_trans"},
    {"PL115B-P", true, false, "PL115BP_trans"},
    {"PL218B-P", true, false, "PL218BP_trans"},
    {"PL122-64-P-W", false, false, "PL12264PW_trans"},
    {"PL122-96-P-W", false, false, "PL12296PW_trans"},
    {"PL122-94-P-W", false, false, "PL12294PW_trans"},
    {"PL152-64-P-W", false, false, "PL15264PW_trans"},
    {"PL152-96-P-W", false, false, "PL15296PW_trans"},
    {"PL152-94-P-W", false, false, "PL15294PW_trans"},
    {"PL115B-P-W", true, false, "PL115BPW_trans"},
    {"PL218B-P-W", true, false, "PL218BPW_trans"},
    {"YZ122M-P", false, false, "YZ122M_P_trans"},
    {"YZ152M-P", false, false, "YZ152M_P_trans"},
    {"YV122M-P", false, false, "YV122M_P_trans"},
    {"YV152M-P", false, false, "YV152M_P_trans"},
};

// Voicings 1 and up of the KX models; voicing 0 is the model's own picture.
const std::vector<std::vector<const char*>> voicings = {
    {"RefM8", "RefK8", "RefT8", "RefW8", "RefA8"},
    {"RefK10", "RefH10", "RefW10", "RefA10"},
    {"RefM12", "RefC12", "RefY12", "RefV12", "RefK12", "RefH12", "RefA12"},
    {"RefC15", "RefY15", "RefV15", "RefK15", "RefH15", "RefW15", "RefA15"},
    {"RefM15", "RefR15", "RefZ15"},
    {"RefY18", "RefV18", "RefR18", "RefZ18"},
};

/** The emblem, vector-drawn again at the size of a desktop icon. */
void drawAppIcon(juce::Graphics& g, int size)
{
    // Moves the emblem's centre (49, 49.5) to the origin, scales it there, then moves it to the
    // middle of the icon, so it stays centred at any size. At 256 the factor is 2.6 and the 98 x
    // 99 emblem becomes about 255 x 257; at 48 it is 0.4875, giving about 48 x 48.
    const float half = (float) size / 2.0f;
    g.addTransform(juce::AffineTransform::translation(-49.0f, -49.5f)
                       .scaled(2.6f * (float) size / 256.0f)
                       .translated(half, half));
    drawEmblem(g);
}

// Builds the list without painting anything; main() later runs each entry through render(). File
// names must be unique, because a second entry of the same name would overwrite the first on disk
// and be hidden behind it when main() looks pictures up.
std::vector<Picture> allPictures()
{
    std::vector<Picture> list;
    list.push_back({"emblem.png", 98, 99, [](juce::Graphics& g) { drawEmblem(g); }});
    list.push_back({"wordmark.png", 315, 16, [](juce::Graphics& g) { drawMakerWordmark(g); }});
    // The largest icon takes the plain name, the others carry their size, as in
    // "app-icon-128.png". The "app-icon" prefix is what main() tests to leave out the doubled
    // version, so another picture whose name begins that way would lose its _2x file too.
    for (const int size : {256, 128, 48})
        list.push_back(
            {size == 256 ? juce::String("app-icon.png") : "app-icon-" + juce::String(size) + ".png", size,
             size, [size](juce::Graphics& g) { drawAppIcon(g, size); }});

    const std::pair<const char*, const char*> series[] = {
        {"KX", "Series_KX"},     {"LW", "Series_Quenby"}, {"MR", "Series_Dovetail"}, {"GD", "Series_GD"},
        {"PL", "Series_Marrow"}, {"YZ", "Series_YZ"},     {"YV", "Series_YV"}};
    for (const auto& [letters, file] : series)
    {
        // Copied into a named variable because C++17 does not let a lambda capture a structured
        // binding. The same reason holds for the copies in the placement and icon loops below.
        const juce::String text = letters;
        list.push_back({juce::String(file) + ".png", 152, 47,
                        [text](juce::Graphics& g) { drawSeriesWordmark(g, text); }});
    }

    for (const auto& m : models)
    {
        // The look is worked out once per model and captured by value, so drawing at scale 1 and
        // again at scale 2 uses the same look.
        const auto look = lookOfModel(m.name, m.subwoofer, m.frontLogo);
        list.push_back({juce::String(m.file) + ".png", 140, 130,
                        [look](juce::Graphics& g) { drawSpeakerPicture(g, look); }});
    }
    // Here i picks both the voicing list and the model it belongs to, so there may not be more
    // lists than matching rows at the top of models. File numbers start at 1: i = 0, v = 0 is
    // RefM8 and becomes "KX8_voicing_1_trans.png".
    for (size_t i = 0; i < voicings.size(); ++i)
        for (size_t v = 0; v < voicings[i].size(); ++v)
        {
            const auto look = lookOfVoicing(voicings[i][v], models[i].subwoofer);
            list.push_back(
                {juce::String(models[i].name) + "_voicing_" + juce::String((int) v + 1) + "_trans.png", 140,
                 130, [look](juce::Graphics& g) { drawSpeakerPicture(g, look); }});
        }

    list.push_back({"position_room.png", 140, 180, [](juce::Graphics& g) { drawRoom(g); }});
    // Every overlay has the room's size, 140 x 180, so laying one over position_room.png at (0, 0)
    // puts the speaker where drawPlacement() meant it to be.
    const std::pair<const char*, Placement> placements[] = {
        {"position_stand", Placement::stand},      {"position_free", Placement::free},
        {"position_wall", Placement::wall},        {"position_ceiling", Placement::ceiling},
        {"position_corner", Placement::corner},    {"position_sub_front", Placement::subFront},
        {"position_sub_wall", Placement::subWall}, {"position_sub_corner", Placement::subCorner}};
    for (const auto& [file, placement] : placements)
    {
        const auto where = placement;
        list.push_back(
            {juce::String(file) + ".png", 140, 180, [where](juce::Graphics& g) { drawPlacement(g, where); }});
    }
    list.push_back({"shortThrow.png", 285, 181, [](juce::Graphics& g) { drawThrow(g, true); }});
    list.push_back({"longThrow.png", 285, 181, [](juce::Graphics& g) { drawThrow(g, false); }});
    // The beam is centred at 74 rather than in the middle of the 159 wide picture. A 140 wide
    // speaker picture placed at x = 4 has its centre there, 4 + 70 = 74. Lighting.png below uses
    // 88 to suit a speaker placed at x = 18.
    list.push_back({"spotlight.png", 159, 180,
                    [](juce::Graphics& g) { drawSpotlight(g, 74.0f, juce::Colour(0xfff4f1e6)); }});

    const std::pair<const char*, EqModeIcon> icons[] = {{"icons_LIVE", EqModeIcon::live},
                                                        {"icons_SPEECH", EqModeIcon::speech},
                                                        {"icons_PLAYBACK", EqModeIcon::playback},
                                                        {"icons_VOCAL", EqModeIcon::vocal},
                                                        {"icons_ARRAY2", EqModeIcon::array2},
                                                        {"icons_ARRAY3", EqModeIcon::array3},
                                                        {"icons_Array2_LW", EqModeIcon::lineArray2},
                                                        {"icons_Array3_LW", EqModeIcon::lineArray3}};
    for (const auto& [file, icon] : icons)
    {
        const auto which = icon;
        list.push_back(
            {juce::String(file) + ".png", 84, 120, [which](juce::Graphics& g) { drawEqModeIcon(g, which); }});
    }
    list.push_back({"eq_OFF.png", 24, 24, [](juce::Graphics& g) { drawEnable(g, false); }});
    list.push_back({"eq_ON.png", 24, 24, [](juce::Graphics& g) { drawEnable(g, true); }});
    for (const auto& mark : {"L", "H", "1", "2"})
    {
        const juce::String text = mark;
        list.push_back(
            {"eq_band_" + text + ".png", 16, 16, [text](juce::Graphics& g) { drawHandle(g, text); }});
    }

    list.push_back({"_1backfire.png", 220, 180, [](juce::Graphics& g) { drawSubStack(g, true); }});
    list.push_back({"_2frontfire.png", 220, 180, [](juce::Graphics& g) { drawSubStack(g, false); }});
    list.push_back(
        {"Lighting.png", 159, 180, [](juce::Graphics& g) { drawSpotlight(g, 88.0f, colours::lightBlue); }});
    return list;
}

// Paints a picture into a fresh transparent image. For scale 2 the transform enlarges the drawing
// commands, not finished pixels, so lines and text stay sharp: a 24 x 24 button is painted anew
// over 48 x 48 pixels.
juce::Image render(const Picture& p, int scale = 1)
{
    juce::Image image(juce::Image::ARGB, p.width * scale, p.height * scale, true);
    juce::Graphics g(image);
    g.addTransform(juce::AffineTransform::scale((float) scale));
    p.draw(g);
    return image;
}

/** The name of a picture drawn twice as large: "emblem.png" -> "emblem_2x.png". */
juce::String largeName(const juce::String& file)
{
    // The first call drops the dot and the extension, the second returns them with the dot
    // included, so the suffix lands between the two parts.
    return file.upToLastOccurrenceOf(".", false, false) + "_2x" + file.fromLastOccurrenceOf(".", true, false);
}

// Replaces the file with the given bytes and reports whether all of them got there.
bool writeFile(const juce::File& file, const void* data, size_t size)
{
    // A JUCE FileOutputStream opens an existing file at its end, so without deleting it first a
    // second run would append to the old picture.
    file.deleteFile();
    juce::FileOutputStream out(file);
    // Flushing comes before the status is read, because data still held in the stream's buffer has
    // not met a full disk or a similar error yet.
    return out.openedOk() && out.write(data, size) && (out.flush(), out.getStatus().wasOk());
}

// Encodes into memory first, so a failed encoding returns false before writeFile() deletes the
// existing file.
bool writePng(const juce::File& file, const juce::Image& image)
{
    juce::MemoryOutputStream bytes;
    juce::PNGImageFormat png;
    return png.writeImageToStream(image, bytes) && writeFile(file, bytes.getData(), bytes.getDataSize());
}

/** All pictures on the editor's background with their names, to look at them side by side. */
juce::Image contactSheet(const std::vector<std::pair<juce::String, juce::Image>>& images)
{
    // Cells flow left to right in rows; a wide picture takes as many columns as it needs.
    const int sheetW = 2100, columnW = 300, captionH = 24;
    // Top left corner and width of one picture's place on the sheet. Its height is not kept, since
    // the row's tallest picture decides where the next row begins.
    struct Cell
    {
        int x, y, w;
    };
    // The layout is a pass of its own: the sheet's height is known only after the last picture has
    // been placed, and the image cannot be created before that.
    std::vector<Cell> cells;
    int x = 0, y = 0, rowH = 0;
    for (const auto& entry : images)
    {
        // Rounds the width plus a 20 pixel margin up to whole columns. A 140 wide picture takes
        // (140 + 319) / 300 = 1 column, or 300 pixels; a 285 wide one takes 604 / 300 = 2 columns,
        // because 305 no longer fits into one.
        const int w = ((entry.second.getWidth() + 20 + columnW - 1) / columnW) * columnW;
        // A picture that would pass the right edge starts a new row below the tallest one of the
        // current row.
        if (x + w > sheetW)
        {
            x = 0;
            y += rowH;
            rowH = 0;
        }
        cells.push_back({x, y, w});
        x += w;
        // The 8 extra pixels and the caption height leave room for the drawing pass: the picture
        // starts 6 below the cell's top and its 18 high caption ends 27 below the picture, inside
        // the 32 reserved.
        rowH = juce::jmax(rowH, entry.second.getHeight() + 8 + captionH);
    }
    // y is still the top of the last row here, so that row's height has to be added.
    juce::Image sheet(juce::Image::RGB, sheetW, y + rowH, true);
    juce::Graphics g(sheet);
    g.fillAll(colours::background);
    // cells holds one entry per image in the same order, so one index serves both lists.
    for (size_t i = 0; i < images.size(); ++i)
    {
        const auto& img = images[i].second;
        const auto& cell = cells[i];
        const int left = cell.x + (cell.w - img.getWidth()) / 2, top = cell.y + 6;
        g.setColour(colours::panel.withAlpha(0.35f));
        g.drawRect(left - 1, top - 1, img.getWidth() + 2, img.getHeight() + 2);
        // The image is drawn with the current colour's opacity.
        g.setOpacity(1.0f);
        g.drawImageAt(img, left, top);
        drawCentredText(g, images[i].first,
                        juce::Rectangle<float>((float) cell.x, (float) (top + img.getHeight() + 3),
                                               (float) cell.w, 18.0f),
                        Fonts::sans(12.0f), colours::label);
    }
    return sheet;
}
} // namespace

// Works in a fixed order: fonts load before anything is painted, the pictures and the strip fill
// the drawn list, and the composed scenes then take their parts from it. Returns 2 without a
// folder argument, 1 for missing fonts or at the first file that cannot be written, leaving
// earlier files in place, and 0 on success.
int main(int argc, char* argv[])
{
    // Keeps JUCE's GUI side set up for as long as main() runs, so it must be declared before
    // anything that draws.
    juce::ScopedJuceInitialiser_GUI juce;
    juce::File outFolder, sheetFile;
    juce::File fontFolder;
    // Relative paths are taken from the working directory, and getChildFile() also accepts
    // absolute ones. If several folders are given, the last one counts.
    for (int i = 1; i < argc; ++i)
    {
        const juce::String arg = argv[i];
        if (arg == "--sheet" && i + 1 < argc)
            sheetFile = juce::File::getCurrentWorkingDirectory().getChildFile(argv[++i]);
        else if (arg == "--fonts" && i + 1 < argc)
            fontFolder = juce::File::getCurrentWorkingDirectory().getChildFile(argv[++i]);
        else
            outFolder = juce::File::getCurrentWorkingDirectory().getChildFile(arg);
    }
    if (outFolder == juce::File())
    {
        std::cerr << "usage: korvane-make-pictures <folder> [--sheet <file.png>] [--fonts <folder>]\n";
        return 2;
    }
    // The embedded fonts, which the editor itself draws with, else the system's copy of the same files.
    if (fontFolder == juce::File())
        fontFolder = outFolder.getChildFile("KorvaneSans-Regular.ttf").existsAsFile()
                         ? outFolder
                         : juce::File("/usr/share/fonts/truetype/liberation2");
    if (!Fonts::load(fontFolder))
    {
        std::cerr << "Korvane Sans or Liberation Sans not found in " << fontFolder.getFullPathName() << "\n";
        return 1;
    }
    outFolder.createDirectory();

    // Images at scale 1 under their file names, used for the composed scenes and the contact
    // sheet. Copying a juce::Image shares its pixels, so keeping them here costs little.
    std::vector<std::pair<juce::String, juce::Image>> drawn;
    // Counts files rather than pictures: an ordinary picture adds two, an app icon one, the SVG
    // one and the strip two.
    int written = 0;
    for (const auto& picture : allPictures())
    {
        auto image = render(picture);
        if (!writePng(outFolder.getChildFile(picture.file), image))
        {
            std::cerr << "cannot write " << picture.file << "\n";
            return 1;
        }
        drawn.emplace_back(picture.file, image);
        ++written;
        // The desktop's icons come in sizes of their own.
        if (picture.file.startsWith("app-icon"))
            continue;
        // Drawn again at twice the size, for screens scaled above 1.
        if (!writePng(outFolder.getChildFile(largeName(picture.file)), render(picture, 2)))
        {
            std::cerr << "cannot write " << largeName(picture.file) << "\n";
            return 1;
        }
        ++written;
    }

    // The desktop's scalable icon: the same drawing, as vectors.
    {
        // SvgContext stands in for the image behind the Graphics object, so the icon's drawing
        // code runs unchanged and its calls are collected as SVG text.
        SvgContext svg(256, 256);
        juce::Graphics g(svg);
        drawAppIcon(g, 256);
        const auto text = svg.toSvg();
        if (!writeFile(outFolder.getChildFile("app-icon.svg"), text.toRawUTF8(), text.getNumBytesAsUTF8()))
        {
            std::cerr << "cannot write app-icon.svg\n";
            return 1;
        }
        ++written;
    }

    // The strip arrives as palette indices, so the same palette() has to go to the encoder. Both
    // sizes share it; only the index data is rendered again at scale 2.
    const auto indices = FrequencyStrip::render();
    const auto gif =
        encodeGif(FrequencyStrip::width, FrequencyStrip::height, indices, FrequencyStrip::palette());
    if (!writeFile(outFolder.getChildFile("freqAxisStrip.gif"), gif.data(), gif.size()))
    {
        std::cerr << "cannot write freqAxisStrip.gif\n";
        return 1;
    }
    ++written;
    // Decodes the bytes just encoded, so the sheet shows the strip as a GIF reader sees it. If
    // decoding fails, the strip is left out of the sheet and the run goes on.
    if (auto strip = juce::ImageFileFormat::loadFrom(gif.data(), gif.size()); strip.isValid())
        drawn.emplace_back("freqAxisStrip.gif", strip);
    const auto largeGif = encodeGif(FrequencyStrip::width * 2, FrequencyStrip::height * 2,
                                    FrequencyStrip::render(2), FrequencyStrip::palette());
    if (!writeFile(outFolder.getChildFile(largeName("freqAxisStrip.gif")), largeGif.data(), largeGif.size()))
    {
        std::cerr << "cannot write " << largeName("freqAxisStrip.gif") << "\n";
        return 1;
    }
    ++written;

    // The overlays as the configuration page lays them on the room, including the lowered ones.
    const auto find = [&drawn](const juce::String& file)
    {
        // A plain search by exact file name. The image is returned by value, so it stays valid
        // when drawn grows afterwards, and an unknown name gives a null image instead of an error.
        for (const auto& [name, image] : drawn)
            if (name == file)
                return image;
        return juce::Image();
    };
    // Offsets in pixels from the room's corner. The corner overlay moved down by 72 puts the
    // cabinet's anchor at 70 + 72 = 142, just below the back edge of the floor at 140.
    const std::tuple<const char*, int, int> layouts[] = {
        {"position_stand.png", 0, 0},     {"position_free.png", 0, 0},      {"position_wall.png", 0, 0},
        {"position_ceiling.png", 0, 0},   {"position_ceiling.png", 20, 96}, {"position_corner.png", 0, 0},
        {"position_corner.png", 0, 72},   {"position_sub_front.png", 0, 0}, {"position_sub_wall.png", 0, 0},
        {"position_sub_corner.png", 0, 0}};
    for (const auto& [file, dx, dy] : layouts)
    {
        juce::Image scene(juce::Image::ARGB, 140, 180, true);
        juce::Graphics g(scene);
        g.drawImageAt(find("position_room.png"), 0, 0);
        g.drawImageAt(find(file), dx, dy);
        drawn.emplace_back(juce::String("room + ") + file + (dy != 0 ? " lowered" : ""), scene);
    }
    for (const auto& [backdrop, dx, dy] :
         {std::tuple{"spotlight.png", 4, 49}, std::tuple{"Lighting.png", 18, 50}})
    {
        // The offsets put the speaker's centre on the axis of the beam: 4 + 70 = 74 for
        // spotlight.png and 18 + 70 = 88 for Lighting.png, the centres given in allPictures().
        juce::Image scene(juce::Image::ARGB, 159, 180, true);
        juce::Graphics g(scene);
        g.drawImageAt(find(backdrop), 0, 0);
        g.drawImageAt(find(juce::String(backdrop) == "spotlight.png" ? "KX12_trans.png" : "KX18B_trans.png"),
                      dx, dy);
        drawn.emplace_back(juce::String(backdrop) + " + speaker", scene);
    }

    // Where the pages draw them: the meter panel's emblem and series mark, the configuration page's room,
    // backdrop and speaker.
    {
        juce::Image panel(juce::Image::RGB, 182, 516, true);
        juce::Graphics g(panel);
        g.fillAll(colours::background);
        // Shifts the origin so that the calls below can use the page's own coordinates: x = 735
        // lands at 5 in this 182 wide cut-out.
        g.setOrigin(-730, 0);
        g.setColour(colours::panel);
        g.fillRoundedRectangle(735.0f, 4.0f, 174.0f, 508.0f, 10.0f);
        g.setColour(colours::background);
        g.fillRect(740, 37, 164, 470);
        // The cast selects the overload that takes alpha from 0 to 255, where 0x80 is about half.
        // The float overload expects 0 to 1.
        g.setColour(colours::panel.withAlpha((juce::uint8) 0x80));
        g.drawRect(740, 37, 164, 470);
        g.setColour(colours::panel);
        g.fillRoundedRectangle(760.0f, 60.0f, 124.0f, 210.0f, 5.0f);
        g.setOpacity(1.0f);
        g.drawImageAt(find("emblem.png"), 771, 330);
        g.drawImageAt(find("Series_KX.png"), 746, 450);
        drawn.emplace_back("meter panel", panel);
    }
    for (const auto& [speaker, overlay] : {std::pair{"KX12_trans.png", "position_stand.png"},
                                           std::pair{"PL12264PW_trans.png", "position_free.png"}})
    {
        juce::Image page(juce::Image::RGB, 290, 200, true);
        juce::Graphics g(page);
        g.fillAll(colours::background);
        // Page coordinates again, with x from 430 to 720 visible. The speaker at (580, 50) sits 4
        // and 49 from the backdrop at (576, 1), the same offset as in the scene above.
        g.setOrigin(-430, 0);
        g.setColour(colours::panel);
        g.fillRect(430, 180, 290, 2);
        g.fillRect(432, 0, 2, 200);
        g.fillRect(576, 180, 2, 20);
        g.setOpacity(1.0f);
        g.drawImageAt(find("position_room.png"), 436, 8);
        g.drawImageAt(find(overlay), 436, 8);
        g.drawImageAt(find("spotlight.png"), 576, 1);
        g.drawImageAt(find(speaker), 580, 50);
        drawn.emplace_back(juce::String("configuration page, ") + speaker, page);
    }

    {
        // The equaliser page's top: the strip under the graph's frequency lines, a handle on a band.
        juce::Image page(juce::Image::RGB, 720, 210, true);
        juce::Graphics g(page);
        g.fillAll(colours::background);
        g.setColour(juce::Colours::black);
        g.fillRect(4, 4, 712, 180);
        g.setColour(colours::panel.withAlpha(0.6f));
        // Lines at 1 to 9 times each decade, as on logarithmic graph paper.
        for (double decade : {10.0, 100.0, 1000.0})
            for (int i = 1; i <= 9; ++i)
            {
                const double f = decade * i;
                // Position on a logarithmic axis from 20 Hz (0) to 20 kHz (1), a ratio of 1000.
                // For 200 Hz it is log(10) / log(1000) = 1/3, so x = 50 + 220 = 270. The 10 Hz
                // line comes out negative and is skipped.
                const double pos = std::log(f / 20.0) / std::log(1000.0);
                if (pos >= 0.0 && pos <= 1.0)
                    g.fillRect((float) (50.0 + 660.0 * pos), 10.0f, 1.0f, 150.0f);
            }
        // The right edge at 20 kHz is drawn separately, since the loop ends at 9 kHz.
        g.fillRect(50.0f + 660.0f, 10.0f, 1.0f, 150.0f);
        g.setOpacity(1.0f);
        g.drawImageAt(find("freqAxisStrip.gif"), 43, 160);
        g.setColour(colours::panel);
        g.fillRect(0, 176, 720, 32);
        g.setOpacity(1.0f);
        // 1 kHz is 50 times 20 Hz, which gives 0.566 of the axis and x of about 423. Taking off 8,
        // half the handle's width, centres it there, and y = 77 centres it on the lines' middle at
        // 85.
        const float at1k = 50.0f + 660.0f * (float) (std::log(50.0) / std::log(1000.0));
        g.drawImageAt(find("eq_band_1.png"), (int) at1k - 8, 77);
        drawn.emplace_back("equaliser page", page);
    }

    // The sheet is composed only when --sheet was given; otherwise the first test ends the
    // condition.
    if (sheetFile != juce::File() && !writePng(sheetFile, contactSheet(drawn)))
    {
        std::cerr << "cannot write " << sheetFile.getFullPathName() << "\n";
        return 1;
    }
    std::cout << written << " pictures written to " << outFolder.getFullPathName() << "\n";
    return 0;
}
