/*
 * Checks the pictures built into the program and the encoder that writes GIFs. Embedded pictures
 * are decoded and compared with their expected size, a minimum of ink and, where asked, clear
 * corners. The frequency strip is measured column by column against its logarithmic scale. The
 * encoder's output goes through JUCE's decoder and back to the pixels it was made from, and a last
 * test looks for double-size pictures. The tests share no state of their own, so their order does
 * not matter.
 */
#include "BinaryData.h"
#include "tools/pictures/GifWriter.h"

#include "model/ModelCatalogue.h"
#include "resources/Pictures.h"
#include <juce_graphics/juce_graphics.h>

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace
{
struct Expected
{
    juce::String name;
    int width, height;
    // True asks for alpha 0 in the four corners; false leaves the corners unchecked and does not
    // ask for an opaque picture.
    bool transparent;
};

// The voicing entries come from the catalogue, so a model with a single voicing adds none, and a
// voicing added there is looked for without a change here.
std::vector<Expected> namedPictures()
{
    // Corners are checked on the pictures meant to lie over others: speakers, series marks, position
    // overlays.
    std::vector<Expected> list{
        {"emblem_png", 98, 99, false},          {"wordmark_png", 315, 16, false},
        {"position_room_png", 140, 180, false}, {"shortThrow_png", 285, 181, false},
        {"longThrow_png", 285, 181, false},     {"spotlight_png", 159, 180, false},
        {"Lighting_png", 159, 180, false},      {"_1backfire_png", 220, 180, false},
        {"_2frontfire_png", 220, 180, false},   {"eq_OFF_png", 24, 24, false},
        {"eq_ON_png", 24, 24, false},
    };
    for (auto overlay : {"stand", "free", "wall", "ceiling", "corner", "sub_front", "sub_wall", "sub_corner"})
        list.push_back({juce::String("position_") + overlay + "_png", 140, 180, true});
    for (auto icon : {"ARRAY2", "ARRAY3", "Array2_LW", "Array3_LW", "LIVE", "SPEECH", "PLAYBACK", "VOCAL"})
        list.push_back({juce::String("icons_") + icon + "_png", 84, 120, false});
    for (auto band : {"L", "H", "1", "2"})
        list.push_back({juce::String("eq_band_") + band + "_png", 16, 16, false});
    // Voicing v of a KX model is "<model>_voicing_<v>_trans_png"; voicing 0 is the model's own picture.
    for (int m = 0; m < ModelCatalogue::modelCount; ++m)
        for (int v = 1; v < ModelCatalogue::voicingCount(m); ++v)
            list.push_back({ModelCatalogue::modelName(m) + "_voicing_" + juce::String(v) + "_trans_png", 140,
                            130, true});
    return list;
}

// A failed ASSERT leaves only this helper, so the caller goes on with the next picture; the trace
// tells which one failed.
void expectPicture(const juce::Image& image, const juce::String& name, int width, int height,
                   bool transparent)
{
    SCOPED_TRACE(name.toStdString());
    ASSERT_TRUE(image.isValid());
    EXPECT_EQ(image.getWidth(), width);
    EXPECT_EQ(image.getHeight(), height);

    int drawn = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            drawn += image.getPixelAt(x, y).getAlpha() > 0 ? 1 : 0;
    // At least 2 percent of the pixels need some alpha: 140 by 130 makes 18200 pixels and a bound
    // of 364. This catches a picture of the right size that has nothing in it.
    EXPECT_GT(drawn, width * height / 50) << "nearly empty picture";

    if (!transparent)
        return;
    for (auto [x, y] : {std::pair{0, 0}, {width - 1, 0}, {0, height - 1}, {width - 1, height - 1}})
        EXPECT_EQ(image.getPixelAt(x, y).getAlpha(), 0) << "corner " << x << ", " << y;
}
} // namespace

TEST(Pictures, EveryModelAndSeriesPictureIsEmbeddedAtItsSize)
{
    for (int m = 0; m < ModelCatalogue::modelCount; ++m)
    {
        expectPicture(Pictures::modelPicture(m), ModelCatalogue::modelPictureName(m), 140, 130, true);
        expectPicture(Pictures::seriesPicture(m), ModelCatalogue::seriesPictureName(m), 152, 47, true);
    }
}

TEST(Pictures, EveryPagePictureIsEmbeddedAtItsSize)
{
    for (const auto& p : namedPictures())
        expectPicture(Pictures::embedded(p.name.toRawUTF8()), p.name, p.width, p.height, p.transparent);
}

// The scale puts 20 Hz at column 7 and 20000 Hz at column 667, which makes 220 columns per decade:
// 200 Hz belongs at 227. The closest neighbours, such as 500 and 600 Hz, are only about 17 columns
// apart.
TEST(Pictures, FrequencyStripLabelsSitUnderTheirFrequencies)
{
    juce::MemoryInputStream in(BinaryData::freqAxisStrip_gif, (size_t) BinaryData::freqAxisStrip_gifSize,
                               false);
    juce::GIFImageFormat gif;
    ASSERT_TRUE(gif.canUnderstand(in));
    // canUnderstand has already read from the stream, so it is rewound before the decoder starts.
    in.setPosition(0);
    const auto strip = gif.decodeImage(in);
    ASSERT_TRUE(strip.isValid());
    ASSERT_EQ(strip.getWidth(), 673);
    ASSERT_EQ(strip.getHeight(), 19);

    const double hz[] = {20,  40,   60,   80,   100,  200,  300,  400,  500,   600,
                         800, 1000, 2000, 3000, 4000, 5000, 6000, 8000, 10000, 20000};
    std::vector<double> centres;
    for (double f : hz)
        centres.push_back(7.0 + 660.0 * std::log(f / 20.0) / std::log(1000.0));

    // Column brightness; labels never touch, so each label owns the columns nearer to it than to a neighbour.
    std::vector<int> brightest((size_t) strip.getWidth(), 0);
    // Blue is the largest part of the label grey, so it serves as the measure of brightness. The
    // default colour has a blue of 0, below any ink.
    juce::Colour lightest;
    for (int x = 0; x < strip.getWidth(); ++x)
        for (int y = 0; y < strip.getHeight(); ++y)
        {
            const auto c = strip.getPixelAt(x, y);
            EXPECT_TRUE(c.getRed() <= 0xa7 && c.getGreen() <= 0xa9 && c.getBlue() <= 0xac) << x << ", " << y;
            if (c.getBlue() > brightest[(size_t) x])
                brightest[(size_t) x] = c.getBlue();
            if (c.getBlue() > lightest.getBlue())
                lightest = c;
        }
    // Anti-aliased label grey: every pixel a shade of 0xa7a9ac, the strokes' cores at (nearly) full strength.
    EXPECT_GE(lightest.getBlue(), 0x9a);
    for (int x = 0; x < strip.getWidth(); ++x)
        for (int y = 0; y < strip.getHeight(); ++y)
        {
            const auto c = strip.getPixelAt(x, y);
            // For a blue of 154, red has to be near 154 * 167 / 172 = 149 and green near 154 * 169
            // / 172 = 151; the margin of 1 leaves room for rounding.
            EXPECT_NEAR(c.getRed(), c.getBlue() * 0xa7 / 0xac, 1) << x << ", " << y;
            EXPECT_NEAR(c.getGreen(), c.getBlue() * 0xa9 / 0xac, 1) << x << ", " << y;
        }
    EXPECT_EQ(strip.getPixelAt(0, 0).getARGB(), 0xff000000u);
    // The page paints its tab band over the strip's last three rows; the labels must end above it.
    for (int y = 16; y < strip.getHeight(); ++y)
        for (int x = 0; x < strip.getWidth(); ++x)
            EXPECT_EQ(strip.getPixelAt(x, y).getBlue(), 0) << x << ", " << y;

    for (size_t i = 0; i < centres.size(); ++i)
    {
        SCOPED_TRACE(hz[i]);
        // A label's share runs between the midpoints to its neighbours, and the strip's edges
        // bound the first and last share. 20 and 40 Hz sit at 7.0 and 73.2, so the first share
        // ends at 40.1.
        const double from = i == 0 ? 0.0 : (centres[i - 1] + centres[i]) / 2.0;
        const double to = i + 1 == centres.size() ? strip.getWidth() : (centres[i] + centres[i + 1]) / 2.0;
        int first = -1, last = -1;
        for (int x = (int) std::ceil(from); x < (int) to; ++x)
            if (brightest[(size_t) x] > 0x40)
            {
                first = first < 0 ? x : first;
                last = x;
            }
        ASSERT_GE(first, 0) << "no label";
        EXPECT_GT(first, (int) from + 1) << "label runs into its neighbour's columns";
        // Column x covers the space from x to x + 1, so columns 220 to 233 have their middle at
        // (220 + 233 + 1) / 2 = 227.
        EXPECT_NEAR((first + last + 1) / 2.0, centres[i], 1.0);
        EXPECT_GE(last - first, 5) << "label too small to read";
    }
}

// The decoder is JUCE's and not the encoder's counterpart from this project, so the two cannot
// agree on a shared mistake.
TEST(Pictures, GifEncoderRoundTripsThroughTheDecoder)
{
    struct Case
    {
        const char* what;
        int width, height, colours;
        bool noise;
    };
    // Noise fills the code table many times over; a flat two-colour image exercises the smallest code size
    // and codes that refer to themselves.
    const Case cases[] = {{"noise, 256 colours", 97, 53, 256, true},
                          {"runs, 2 colours", 64, 31, 2, false},
                          {"single pixel", 1, 1, 4, true},
                          {"noise, 16 colours", 120, 90, 16, true}};
    // The standard fixes the sequence of mt19937 for a given seed, so the noise is the same in
    // every run.
    std::mt19937 random(1234);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::vector<uint32_t> palette;
        // The factor is odd, so modulo 2^24 each index gets a colour of its own. Two equal colours
        // would hide a wrong index.
        for (int i = 0; i < c.colours; ++i)
            palette.push_back((static_cast<uint32_t>(i) * 0x010307u * 37u) & 0xffffffu);
        std::vector<uint8_t> indices((size_t) (c.width * c.height));
        // The runs are 300 pixels long on rows of 64, so they continue across row ends; 1984
        // pixels make seven runs, the last of 184.
        for (size_t i = 0; i < indices.size(); ++i)
            indices[i] = c.noise ? (uint8_t) (random() % (unsigned) c.colours) : (uint8_t) ((i / 300) % 2);

        const auto bytes = pictures::encodeGif(c.width, c.height, indices, palette);
        // The false means that the stream keeps no copy, so bytes has to outlive it.
        juce::MemoryInputStream in(bytes.data(), bytes.size(), false);
        const auto image = juce::GIFImageFormat().decodeImage(in);
        ASSERT_TRUE(image.isValid());
        ASSERT_EQ(image.getWidth(), c.width);
        ASSERT_EQ(image.getHeight(), c.height);
        // Counted instead of expected pixel by pixel, so one wrong code does not bring thousands
        // of failure messages.
        int wrong = 0;
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
            {
                const auto want = palette[indices[(size_t) (y * c.width + x)]];
                wrong += image.getPixelAt(x, y).getARGB() != (0xff000000u | want) ? 1 : 0;
            }
        EXPECT_EQ(wrong, 0);
    }
}

// A screen scaled twice shows every picture from one drawn twice as large
// (the desktop's icons come in sizes of their own).
TEST(PictureResources, EveryPictureHasOneTwiceAsLarge)
{
    int checked = 0;
    // Goes through the embedded list itself, so a new picture is covered without an entry here.
    for (int i = 0; i < BinaryData::namedResourceListSize; ++i)
    {
        const juce::String name = BinaryData::namedResourceList[i];
        // Without the test for "_2x_" the double-size pictures would need doubles of their own.
        if (!(name.endsWith("_png") || name.endsWith("_gif")) || name.contains("_2x_") ||
            name.startsWith("app_icon") || name.startsWith("appicon"))
            continue;
        SCOPED_TRACE(name);
        const auto normal = Pictures::embedded(name.toRawUTF8());
        // The lookup starts from the image, not from its name. An image made on the spot, like the
        // one at the end, has no double and gives an invalid image.
        const auto large = Pictures::large(normal);
        ASSERT_TRUE(large.isValid());
        EXPECT_EQ(large.getWidth(), 2 * normal.getWidth());
        EXPECT_EQ(large.getHeight(), 2 * normal.getHeight());
        ++checked;
    }
    // Without this, an empty list or a filter that skips too much would let the test pass with
    // nothing checked.
    EXPECT_GT(checked, 100);
    EXPECT_FALSE(Pictures::large(juce::Image(juce::Image::ARGB, 4, 4, true)).isValid());
}
