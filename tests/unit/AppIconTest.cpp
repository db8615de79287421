// The desktop's icons as the picture tool writes them: the scalable one, read
// back by an SVG reader, draws what the pixel icons show.
#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
/** The mean difference of two pictures' channels, 0 to 255. */
double meanDifference(const juce::Image& a, const juce::Image& b)
{
    double sum = 0.0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
        {
            const auto p = a.getPixelAt(x, y), q = b.getPixelAt(x, y);
            sum += std::abs(p.getAlpha() - q.getAlpha()) + std::abs(p.getRed() - q.getRed()) +
                   std::abs(p.getGreen() - q.getGreen()) + std::abs(p.getBlue() - q.getBlue());
        }
    return sum / (4.0 * a.getWidth() * a.getHeight());
}
} // namespace

TEST(AppIcon, TheScalableIconDrawsAsThePixelOnesAtEverySize)
{
    const juce::TemporaryFile folder;
    juce::ChildProcess tool;
    ASSERT_TRUE(tool.start(juce::StringArray{
        juce::File(KORVANE_BINARY_DIR).getChildFile("bin/korvane-make-pictures").getFullPathName(),
        folder.getFile().getFullPathName(), "--fonts",
        juce::File(KORVANE_SOURCE_DIR).getChildFile("resources").getFullPathName()}));
    const auto output = tool.readAllProcessOutput();
    ASSERT_TRUE(tool.waitForProcessToFinish(60000));
    ASSERT_EQ(tool.getExitCode(), 0u) << output;

    const auto svg = juce::parseXML(folder.getFile().getChildFile("app-icon.svg"));
    ASSERT_NE(svg, nullptr);
    const auto icon = juce::Drawable::createFromSVG(*svg);
    ASSERT_NE(icon, nullptr);

    for (const auto& [size, file] : {std::pair{256, "app-icon.png"}, std::pair{128, "app-icon-128.png"},
                                     std::pair{48, "app-icon-48.png"}})
    {
        SCOPED_TRACE(file);
        const auto pixels = juce::ImageFileFormat::loadFrom(folder.getFile().getChildFile(file));
        ASSERT_EQ(pixels.getWidth(), size);
        juce::Image drawn(juce::Image::ARGB, size, size, true);
        {
            juce::Graphics g(drawn);
            // The picture is 256 units square.
            icon->draw(g, 1.0f, juce::AffineTransform::scale((float) size / 256.0f));
        }
        // The same shapes and colours; only the edges' smoothing may differ.
        EXPECT_LT(meanDifference(drawn, pixels), 0.5); // 0.005 to 0.02 when written
        // And not an empty picture compared with another.
        EXPECT_GT(drawn.getPixelAt(size / 2, size / 8).getAlpha(), 200);
    }
    folder.getFile().deleteRecursively();
}
