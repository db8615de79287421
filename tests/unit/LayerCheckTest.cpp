// The include check that runs before every build (cmake/CheckLayers.cmake),
// run on small source trees: what it must refuse, and what it must let pass.
#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

namespace
{
// The exit code stays -1 when the tree could not be written, or when cmake did not start or
// finish, so such a run is never taken for a pass.
struct Checked
{
    int exitCode = -1;
    juce::String output;
};

/** Runs the check on a tree holding one file `path` with `text`. */
Checked checkTree(const juce::String& path, const juce::String& text)
{
    // This only picks a free name; the folder comes into being when the parent of the file is
    // created below.
    const juce::TemporaryFile tree;
    const auto root = tree.getFile();
    const auto file = root.getChildFile(path);
    Checked checked;
    if (!file.getParentDirectory().createDirectory() || !file.replaceWithText(text))
        return checked;
    juce::ChildProcess child;
    const juce::String script = juce::String(KORVANE_SOURCE_DIR) + "/cmake/CheckLayers.cmake";
    // The definition has to come before -P, or the script would not see it. It points the real
    // script at the small tree instead of the project's sources.
    if (child.start(juce::StringArray{"cmake", "-DSOURCE_DIR=" + root.getFullPathName(), "-P", script},
                    juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
    {
        // Reading runs until the child closes its output, so a full pipe cannot block it. The 60
        // seconds below start only after that.
        checked.output = child.readAllProcessOutput();
        if (child.waitForProcessToFinish(60000))
            checked.exitCode = (int) child.getExitCode();
    }
    // The temporary file object would not remove a folder that still has something in it.
    root.deleteRecursively();
    return checked;
}
} // namespace

TEST(LayerCheck, RefusesIncludesThatClimbOutOrRunAboveTheLayerAndPassesTheRest)
{
    struct Case
    {
        const char* path;
        const char* text;
        bool refused;
    };
    // Several rows come in pairs that differ in one thing: the gui include is refused under model
    // but passes under display, and a climbing path counts in an include but not in a comment.
    const Case cases[] = {
        {"tools/preset/Tool.cpp", "#include \"../model/XoverRules.h\"\n", true},
        {"pages/Page.cpp", "  #  include \"sub/../../model/Cnode.h\"\n", true},
        {"tests/unit/SomeTest.cpp", "#include \"../../tools/pictures/GifWriter.h\"\n", true},
        {"bench/deep/Bench.cpp", "#include \"../Common.h\"\n", true},
        {"model/Node.cpp", "#include <juce_gui_basics/juce_gui_basics.h>\n", true},
        {"tools/preset/Tool.cpp", "#include \"model/XoverRules.h\"\n", false},
        {"tests/unit/SomeTest.cpp", "#include \"tools/pictures/GifWriter.h\"\n", false},
        {"model/Node.cpp", "#include <juce_events/juce_events.h>\n// \"../not/an/include.h\"\n", false},
        {"display/Scale.cpp", "#include <juce_gui_basics/juce_gui_basics.h>\n", false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(juce::String(c.path) + ": " + c.text);
        const auto checked = checkTree(c.path, c.text);
        if (c.refused)
        {
            EXPECT_NE(checked.exitCode, 0) << checked.output;
            // A run that failed for another reason also has a nonzero exit code, so the output
            // must name the offending file as well.
            EXPECT_TRUE(checked.output.contains(c.path)) << checked.output;
        }
        else
            EXPECT_EQ(checked.exitCode, 0) << checked.output;
    }
}
