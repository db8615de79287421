/*
 * Draws a preset's filter curves off screen and saves them as a picture. The arguments are checked
 * first, then the preset is loaded into a temporary session, and a component built on that
 * session's tree is shown once per bank and copied into one tall image. The filters live in state
 * shared with the display code, so all banks are designed before the first one is drawn. Scaling
 * to a requested size happens on the finished image, and the target file is replaced at the very
 * end, so an earlier failure leaves it as it was.
 */
#include "tools/preset/PresetPlot.h"

#include "display/BandHandleHost.h"
#include "display/GraphFrame.h"
#include "display/ResponseMath.h"
#include "model/Croot.h"
#include "model/EqRules.h"
#include "model/ModelCatalogue.h"
#include "model/XoverRules.h"
#include "presets/SimplePresetHost.h"
#include "resources/EmbeddedFonts.h"
#include "resources/Pictures.h"
#include "tools/preset/PresetTool.h"

namespace PresetPlot
{
namespace
{
/** The graph, its scale and labels as the equaliser page holds them, with
    handles that never change a band (no tab is there to be current). */
class Frame final : public juce::Component, private BandHandleHost
{
public:
    /** The graph of `tree` on model `modelIndex`, every bank designed as the
        tabs design them when a preset is loaded: the EQ bands, the feedback
        filters, then the crossover (which selects band 0). */
    Frame(Croot& tree, int modelIndex) : root(tree), model(modelIndex)
    {
        setOpaque(true);
        setSize(GraphFrame::width, GraphFrame::height);
        graph.setBounds(GraphFrame::graphBounds);
        addAndMakeVisible(graph);
        graph.setNumHandles(4);
        for (int i = 0; i < 4; ++i)
            graph.addHandle(i, Pictures::embedded(GraphFrame::handlePictures[i]));
        scale.setBounds(GraphFrame::scaleBounds);
        addAndMakeVisible(scale);
        for (auto bank : {PresetTool::Bank::peq, PresetTool::Bank::hwl, PresetTool::Bank::xover})
            PresetTool::designBank(bank, root, model);
    }

    /** Shows `bank` as the page does with its tab current. */
    void show(PresetTool::Bank bank)
    {
        // The colour and mode follow the bank shown, while the filters themselves were designed in
        // the constructor and are not touched here.
        const bool subwoofer = ModelCatalogue::isSubwoofer(model);
        const auto mode = bank == PresetTool::Bank::peq     ? eqCurve
                          : bank == PresetTool::Bank::xover ? xoverCurve
                                                            : hwlCurve;
        // The user mode is the value equal to the number of preset modes, and that number depends
        // on the model.
        const bool userMode = root.eqmode.mode.getValue() == presetModeCount(model, subwoofer);
        const bool green = XoverRules::drawsGreenCurve(model, root.xover.type.getValue());
        GraphFrame::show(graph, scale, mode, GraphFrame::curveColour(mode, userMode, green));
        // Marker positions and the selected band come from the display's shared state, which
        // designing the banks has filled.
        for (int i = 0; i < 4; ++i)
            graph.setMarkerFrequency(i, peqBandFreq[i]);
        graph.setSelectedBand(selectedBand);
        graph.responseChanged();
    }

    void paint(juce::Graphics& g) override { GraphFrame::paintBackdrop(g, labels); }

private:
    bool isEqTabCurrent() const override { return false; }
    // An index outside 0 to 3 gets the nearest band, so the reference is always to one of the
    // four.
    Cpeq& bandNode(int index) override { return *root.peq.bands[(size_t) juce::jlimit(0, 3, index)]; }
    void editBand(int, const std::function<void(Cpeq&)>&) override {}
    void selectBand(int) override {}

    // Held by reference: the frame must go before the tree does. In `draw` both live inside the
    // loading callback.
    Croot& root;
    const int model;
    juce::Image labels = GraphFrame::axisLabels();
    Cscale scale{eqScale};
    EQGraph graph{*this};
};

/** Text in the faces the editor draws it in. Fonts find their face through
    the default look and feel, so this one is the default while drawing. */
class EditorFaces final : public juce::LookAndFeel_V4
{
public:
    // The previous default is remembered before this one takes its place, and the destructor puts
    // it back. Such objects must therefore end in the reverse order of their creation.
    EditorFaces() : previous(&juce::LookAndFeel::getDefaultLookAndFeel())
    {
        juce::LookAndFeel::setDefaultLookAndFeel(this);
    }
    ~EditorFaces() override { juce::LookAndFeel::setDefaultLookAndFeel(previous); }

    juce::Typeface::Ptr getTypefaceForFont(const juce::Font& font) override
    {
        // A font without an embedded substitute falls back to the normal lookup.
        if (auto face = EmbeddedFonts::substituteFor(font))
            return face;
        return LookAndFeel_V4::getTypefaceForFont(font);
    }

private:
    juce::LookAndFeel* const previous;
};

// "800x300" gives 800 and 300. Without an "x" the height is empty and counts as 0, and in
// "10x20x30" the height "20x30" is not all digits, so both are refused. `w` and `h` are written
// even when the answer is false.
bool parseSize(const juce::String& text, int& w, int& h)
{
    const auto width = text.upToFirstOccurrenceOf("x", false, false);
    const auto height = text.fromFirstOccurrenceOf("x", false, false);
    // Five digits at most keep the conversion within an int; the range test then refuses what is
    // too large.
    const auto number = [](const juce::String& t)
    { return t.isNotEmpty() && t.length() <= 5 && t.containsOnly("0123456789") ? t.getIntValue() : 0; };
    w = number(width);
    h = number(height);
    return w >= 16 && h >= 16 && w <= 16384 && h <= 16384;
}

/** `picture` fitted into w x h, centred on the page's background. */
juce::Image fitted(const juce::Image& picture, int w, int h)
{
    juce::Image out(juce::Image::RGB, w, h, true);
    juce::Graphics g(out);
    g.fillAll(juce::Colour(0xff161616));
    // The smaller ratio lets the whole picture fit. A 720 x 176 picture in 1440 x 1000 has ratios
    // 2 and about 5.7, so it becomes 1440 x 352 and starts at y = (1000 - 352) / 2 = 324.
    const float scale =
        juce::jmin((float) w / (float) picture.getWidth(), (float) h / (float) picture.getHeight());
    const float x = ((float) w - scale * (float) picture.getWidth()) / 2.0f;
    const float y = ((float) h - scale * (float) picture.getHeight()) / 2.0f;
    g.setImageResamplingQuality(juce::Graphics::highResamplingQuality);
    g.drawImageTransformed(picture, juce::AffineTransform::scale(scale).translated(x, y));
    return out;
}

// On failure `why` holds the reason; on success it is left alone.
bool writePng(const juce::Image& image, const juce::File& target, juce::String& why)
{
    // Written beside the target and put in its place whole, so that a failed
    // write never leaves half a picture.
    juce::TemporaryFile temporary(target);
    {
        // The inner block closes the stream before the file is moved over the target.
        juce::FileOutputStream stream(temporary.getFile());
        const bool written = stream.openedOk() && juce::PNGImageFormat().writeImageToStream(image, stream);
        if (written)
            stream.flush();
        // The status is asked after the flush, since buffered bytes may fail to reach the disk
        // just then. On return the temporary file is deleted by its own destructor.
        if (!written || stream.getStatus().failed())
        {
            why = stream.getStatus().failed() ? stream.getStatus().getErrorMessage()
                                              : "cannot write the picture";
            return false;
        }
    }
    if (!temporary.overwriteTargetFileWithTemporary())
    {
        why = "cannot replace " + target.getFullPathName();
        return false;
    }
    return true;
}

int bad(std::ostream& err, const juce::String& why)
{
    err << "korvane-preset: " << why << '\n' << PresetTool::usage;
    return 2;
}
} // namespace

// `run` has already refused unknown bank names, so the last branch is not reached from there.
juce::Image draw(const juce::String& path, const juce::String& banks, std::ostream& err, int& status)
{
    std::vector<PresetTool::Bank> shown;
    PresetTool::Bank one = PresetTool::Bank::peq;
    if (banks == "all")
        shown = {PresetTool::Bank::peq, PresetTool::Bank::xover, PresetTool::Bank::hwl};
    else if (PresetTool::parseBank(banks, one))
        shown = {one};
    else
        return {};

    juce::Image picture;
    status = PresetTool::withPreset(path, err,
                                    [&](Croot& root, SimplePresetHost& host, presetDocument&)
                                    {
                                        // Must come before the frame, whose axis labels are made
                                        // during its construction, and being declared first it
                                        // also outlives the frame.
                                        const EditorFaces faces;
                                        Frame frame(root, host.pageModel);
                                        // One strip per bank: three banks of 720 x 176 give 720 x
                                        // 528. The image is made inside the callback, so it stays
                                        // invalid when loading fails.
                                        picture = juce::Image(juce::Image::RGB, GraphFrame::width,
                                                              GraphFrame::height * (int) shown.size(), true);
                                        juce::Graphics g(picture);
                                        for (size_t i = 0; i < shown.size(); ++i)
                                        {
                                            // The same frame serves every bank, so it has to be
                                            // switched before each snapshot.
                                            frame.show(shown[i]);
                                            // Each bank is drawn at the origin, as on the page: moved far
                                            // down, the curve's points would round to other pixels.
                                            g.drawImageAt(
                                                frame.createComponentSnapshot(frame.getLocalBounds(), false),
                                                0, GraphFrame::height * (int) i);
                                        }
                                    });
    return picture;
}

int run(const juce::StringArray& args, std::ostream& out, std::ostream& err)
{
    juce::ignoreUnused(out);
    // The file comes first; an option in its place means it was forgotten.
    if (args.isEmpty() || args[0].startsWith("--") || args[0] == "-o")
        return bad(err, "plot needs a FILE");
    juce::String output, banks = "peq";
    int w = 0, h = 0;
    for (int i = 1; i < args.size(); ++i)
    {
        const auto& option = args[i];
        if (option != "-o" && option != "--bank" && option != "--size")
            return bad(err, "unknown argument \"" + option + "\"");
        if (i + 1 >= args.size())
            return bad(err, option + " needs a value");
        const auto& value = args[++i];
        // Filled just to check the name; the text itself is what is passed on to `draw`. When an
        // option is repeated, the last value counts.
        PresetTool::Bank bank;
        if (option == "-o")
            output = value;
        else if (option == "--bank" && value != "all" && !PresetTool::parseBank(value, bank))
            return bad(err, "unknown bank \"" + value + "\"");
        else if (option == "--bank")
            banks = value;
        else if (option == "--size" && !parseSize(value, w, h))
            return bad(err, "--size needs WxH, each 16 to 16384: \"" + value + "\"");
    }
    if (output.isEmpty())
        return bad(err, "plot needs -o FILE.png");

    int status = 0;
    auto picture = draw(args[0], banks, err, status);
    if (status != 0)
        return status;
    // A width above 0 means --size was given, as accepted sizes start at 16.
    if (w > 0)
        picture = fitted(picture, w, h);

    // A relative name is taken from the current folder; an absolute one stands as it is.
    const auto target = juce::File::getCurrentWorkingDirectory().getChildFile(output);
    juce::String why;
    if (!writePng(picture, target, why))
    {
        err << "korvane-preset: " << output << ": " << why << '\n';
        return 2;
    }
    return status;
}
} // namespace PresetPlot
