/*
 * Runs the single-instance hand-over against a real folder on disk. The first claim listens and
 * passes each text to its callback; a later claim on the same folder gets no instance, and its
 * side uses handTo instead. Texts are awaited by pumping the message loop, and releasing the first
 * instance frees the folder for the next claim.
 */
#include "app/InstanceHandOver.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace
{
using State = InstanceHandOver::Claim::State;

struct Folder
{
    Folder() { parent.createDirectory(); }
    ~Folder() { parent.deleteRecursively(); }
    juce::File parent = juce::File::createTempFile("handover");
    // Only the parent is created here. The claim has to make this folder itself, which lets one
    // test check its mode and the other put a link in its place.
    juce::File folder = parent.getChildFile("korvane-edit");
};
} // namespace

TEST(InstanceHandOver, TheFirstStartListensAndALaterOneHandsItsFileOver)
{
    Folder f;
    // Declared before the instance, so it outlives the callback that refers to it, even when an
    // ASSERT leaves early.
    juce::StringArray received;
    auto first = InstanceHandOver::claim(f.folder, [&](const juce::String& text) { received.add(text); });
    ASSERT_EQ(first.state, State::claimed) << first.problem;
    ASSERT_NE(first.instance, nullptr);
    struct stat info = {};
    ASSERT_EQ(stat(f.folder.getFullPathName().toRawUTF8(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    // A second start finds the first one and hands over; it does not listen itself.
    auto second = InstanceHandOver::claim(f.folder, [](const juce::String&) { FAIL(); });
    EXPECT_EQ(second.state, State::anotherRuns);
    EXPECT_EQ(second.instance, nullptr);
    const juce::String path = juce::String::fromUTF8("/home/user/Live \xc3\xa9t\xc3\xa9/gig.vpr");
    EXPECT_TRUE(InstanceHandOver::handTo(f.folder, path));
    EXPECT_TRUE(InstanceHandOver::handTo(f.folder, ""));
    // The empty text counts as a message too, so two are awaited.
    ASSERT_TRUE(testing_support::pumpUntil([&] { return received.size() == 2; }));
    EXPECT_EQ(received[0], path);
    EXPECT_EQ(received[1], "");

    // Once it ends, the next start is the one editor, also over what a crash would leave.
    first.instance.reset();
    EXPECT_FALSE(InstanceHandOver::handTo(f.folder, "late", 200));
    ASSERT_TRUE(f.folder.getChildFile("socket").create());
    auto next = InstanceHandOver::claim(f.folder, [](const juce::String&) {});
    EXPECT_EQ(next.state, State::claimed) << next.problem;
}

TEST(InstanceHandOver, AFolderThatIsNotTheUsersOwnIsNotUsed)
{
    Folder f;
    ASSERT_TRUE(f.parent.getChildFile("elsewhere").createDirectory());
    // The link leads to an ordinary folder of the same user, so a check that merely followed it
    // would find nothing wrong.
    ASSERT_TRUE(f.parent.getChildFile("elsewhere").createSymbolicLink(f.folder, false));
    const auto claim = InstanceHandOver::claim(f.folder, [](const juce::String&) {});
    EXPECT_EQ(claim.state, State::unavailable);
    EXPECT_EQ(claim.instance, nullptr);
    EXPECT_TRUE(claim.problem.contains("not a folder of this user")) << claim.problem;
    EXPECT_FALSE(InstanceHandOver::handTo(f.folder, "x", 100));
}
