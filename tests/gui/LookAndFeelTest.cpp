#include "app/DefaultLookAndFeel.h"
#include "app/FocusedCaret.h"
#include "display/PageStyle.h"
#include "resources/EmbeddedFonts.h"
#include "support/MessageLoop.h"

#include <BinaryData.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace
{
// Fonts resolve through the default look and feel, so each test installs it.
class LookAndFeelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        juce::LookAndFeel::setDefaultLookAndFeel(&lookAndFeel);
        juce::Typeface::clearTypefaceCache();
    }
    void TearDown() override
    {
        juce::LookAndFeel::setDefaultLookAndFeel(nullptr);
        juce::Typeface::clearTypefaceCache();
    }

    DefaultLookAndFeel lookAndFeel;
};

bool near(juce::Colour actual, juce::Colour expected, int tolerance = 12)
{
    return std::abs(actual.getRed() - expected.getRed()) <= tolerance &&
           std::abs(actual.getGreen() - expected.getGreen()) <= tolerance &&
           std::abs(actual.getBlue() - expected.getBlue()) <= tolerance &&
           std::abs(actual.getAlpha() - expected.getAlpha()) <= tolerance;
}

// A point on the value ring of a 60-pixel rotary slider, `turns` clockwise from 12 o'clock.
juce::Point<int> ringPoint(float turns)
{
    const float angle = turns * juce::MathConstants<float>::twoPi;
    const float r = 25.0f; // between the inner (22.4) and outer (28) radius
    return {juce::roundToInt(30.0f + r * std::sin(angle)), juce::roundToInt(30.0f - r * std::cos(angle))};
}

juce::Image renderRotary(DefaultLookAndFeel& laf, juce::Slider& slider)
{
    juce::Image image(juce::Image::ARGB, 60, 60, true);
    juce::Graphics g(image);
    const auto params = slider.getRotaryParameters();
    const float proportion = (float) slider.valueToProportionOfLength(slider.getValue());
    laf.drawRotarySlider(g, 0, 0, 60, 60, proportion, params.startAngleRadians, params.endAngleRadians,
                         slider);
    return image;
}

int countPixelsNear(const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour)
{
    int count = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (near(image.getPixelAt(x, y), colour, 20))
                ++count;
    return count;
}
} // namespace

TEST_F(LookAndFeelTest, ArialFallsBackToTheEmbeddedFace)
{
    if (DefaultLookAndFeel::isArialInstalled())
        GTEST_SKIP() << "Arial is installed here";

    struct Case
    {
        juce::Font font;
        const char* style;
    } cases[] = {
        {juce::Font("Arial", 15.0f, juce::Font::plain), "Regular"},
        {juce::Font("Arial", 15.0f, juce::Font::bold), "Bold"},
        {DefaultLookAndFeel::boldFont(14.0f), "Bold"},
        {juce::Font(12.0f), "Regular"}, // the default sans, as alert windows use
    };
    for (auto& c : cases)
    {
        SCOPED_TRACE(c.font.toString());
        auto face = c.font.getTypefacePtr();
        ASSERT_NE(face, nullptr);
        EXPECT_EQ(face->getName(), EmbeddedFonts::family);
        EXPECT_EQ(face->getStyle(), c.style);
    }
    // Other faces are left to the system.
    EXPECT_NE(juce::Font("DejaVu Serif", 15.0f, 0).getTypefacePtr()->getName(), EmbeddedFonts::family);
}

// The embedded faces are cut down to Latin, Greek and Cyrillic: every
// character of the editor's texts and of such names from a speaker or a file
// keeps its own outline; one outside the cut is drawn as the face's box by
// FreeType and left out by GDI, as one outside the whole face always was.
TEST(EmbeddedFaces, KeepEveryLatinGreekAndCyrillicCharacter)
{
    juce::Array<juce::juce_wchar> kept;
    for (juce::juce_wchar c = 0x21; c <= 0x17f; ++c)
        if (c < 0x7f || (c > 0xa0 && c != 0xad)) // printable, not the soft hyphen
            kept.add(c);
    for (juce::juce_wchar c = 0x391; c <= 0x3c9; ++c) // Greek letters
        if (c != 0x3a2)                               // no capital final sigma
            kept.add(c);
    for (juce::juce_wchar c = 0x400; c <= 0x45f; ++c) // Cyrillic letters
        kept.add(c);
    const juce::juce_wchar symbols[] = {0x2013, 0x2014, 0x201c, 0x201d, 0x2022, 0x2026, 0x20ac,
                                        0x2122, 0x2190, 0x2192, 0x2212, 0x221e, 0x2264, 0x2265};
    for (const auto c : symbols)
        kept.add(c);
    const juce::juce_wchar notKept = 0x4e2d;

    for (const bool bold : {false, true})
    {
        SCOPED_TRACE(bold ? "bold" : "regular");
        const auto face = EmbeddedFonts::sans(bold);
        ASSERT_NE(face, nullptr);
        const auto outline = [&](juce::juce_wchar c)
        {
            juce::Array<int> glyphs;
            juce::Array<float> offsets;
            face->getGlyphPositions(juce::String::charToString(c), glyphs, offsets);
            juce::Path path;
            if (!glyphs.isEmpty())
                face->getOutlineForGlyph(glyphs[0], path);
            return path;
        };
        const juce::Path box = outline(notKept);
        for (const auto c : kept)
        {
            SCOPED_TRACE(juce::String::toHexString((int) c).toStdString());
            const juce::Path path = outline(c);
            EXPECT_FALSE(path.isEmpty());
            EXPECT_NE(path.toString(), box.toString());
        }
        const juce::Font font(face);
        const float width = font.getStringWidthFloat(juce::String::charToString(notKept) + "x");
#if JUCE_WINDOWS
        EXPECT_FLOAT_EQ(width, font.getStringWidthFloat("x"));
#else
        EXPECT_GT(width, font.getStringWidthFloat("x") + 1.0f);
#endif
    }
}

#if JUCE_LINUX || JUCE_BSD
// Where JUCE draws through FreeType the editor reads its faces itself
// (JUCE's own way first scans every font file of the system): every glyph
// has the outline and the advance, and the face the ascent, that JUCE's
// reading gives, so the text is drawn the same.
namespace
{
/** The embedded faces, by resource and weight. */
constexpr std::pair<const char*, bool> embeddedFaces[] = {{"KorvaneSansRegular_ttf", false},
                                                          {"KorvaneSansBold_ttf", true}};

/** The face in `resource` as JUCE reads it, kerning table and all; null
    without the resource. */
juce::Typeface::Ptr asJuceReadsIt(const char* resource)
{
    int size = 0;
    const char* data = BinaryData::getNamedResource(resource, size);
    return data == nullptr ? nullptr : juce::Typeface::createSystemTypefaceFor(data, (size_t) size);
}
} // namespace

TEST(EmbeddedFaces, AreTheGlyphsJuceReadsFromThem)
{
    for (const auto& [resource, bold] : embeddedFaces)
    {
        SCOPED_TRACE(resource);
        const auto juces = asJuceReadsIt(resource);
        ASSERT_NE(juces, nullptr);
        const auto own = EmbeddedFonts::sans(bold);
        ASSERT_NE(own, nullptr);
        EXPECT_EQ(own->getName(), juces->getName());
        EXPECT_EQ(own->getStyle(), juces->getStyle());
        EXPECT_FLOAT_EQ(own->getAscent(), juces->getAscent());
        int compared = 0;
        for (const auto& [from, to] : {std::pair{0x20, 0x17f},
                                       {0x391, 0x3c9},
                                       {0x400, 0x45f},
                                       {0x2010, 0x2265},
                                       {0x4e2d, 0x4e2d}}) // the last one is not in the face: its box
            for (juce::juce_wchar c = (juce::juce_wchar) from; c <= (juce::juce_wchar) to; ++c)
            {
                const auto text = juce::String::charToString(c);
                juce::Array<int> ownGlyphs, juceGlyphs;
                juce::Array<float> ownOffsets, juceOffsets;
                own->getGlyphPositions(text, ownGlyphs, ownOffsets);
                juces->getGlyphPositions(text, juceGlyphs, juceOffsets);
                ASSERT_EQ(ownGlyphs.size(), juceGlyphs.size()) << (int) c;
                if (juceGlyphs.isEmpty())
                    continue;
                juce::Path ownPath, jucePath;
                own->getOutlineForGlyph(ownGlyphs[0], ownPath);
                juces->getOutlineForGlyph(juceGlyphs[0], jucePath);
                EXPECT_EQ(ownPath.toString(), jucePath.toString()) << (int) c;
                EXPECT_EQ(ownOffsets.getLast(), juceOffsets.getLast()) << (int) c;
                ++compared;
            }
        EXPECT_GT(compared, 600);
    }
}

// Where JUCE draws through FreeType the editor adds the faces' kerning itself
// (JUCE's own way pairs each glyph with every character of the face): every
// pair of Latin characters is as far apart as in the face read as it is,
// with its kerning table (Greek and Cyrillic go unkerned).
TEST(EmbeddedFaces, KernAsTheFaceItself)
{
    for (const auto& [resource, bold] : embeddedFaces)
    {
        SCOPED_TRACE(resource);
        const auto face = asJuceReadsIt(resource);
        ASSERT_NE(face, nullptr);
        const juce::Font asItIs(face);
        const juce::Font embedded(EmbeddedFonts::sans(bold));
        int kerned = 0, wrong = 0;
        for (juce::juce_wchar a = 0x20; a < 0x180; ++a)
            for (juce::juce_wchar b = 0x20; b < 0x180; ++b)
            {
                if ((a >= 0x7f && a <= 0xa0) || (b >= 0x7f && b <= 0xa0))
                    continue;
                const auto pair = juce::String::charToString(a) + juce::String::charToString(b);
                const float apart = asItIs.getStringWidthFloat(pair);
                if (apart != asItIs.getStringWidthFloat(juce::String::charToString(a)) +
                                 asItIs.getStringWidthFloat(juce::String::charToString(b)))
                    ++kerned;
                if (embedded.getStringWidthFloat(pair) != apart)
                    ++wrong;
            }
        EXPECT_GT(kerned, 50); // "AV", "To", "11" and the like
        EXPECT_EQ(wrong, 0);
    }
}
#endif

TEST_F(LookAndFeelTest, TextSizesFollowTheWidgetHeight)
{
    juce::TextButton button;
    EXPECT_FLOAT_EQ(lookAndFeel.getTextButtonFont(button, 30).getHeight(), 14.0f);
    EXPECT_FLOAT_EQ(lookAndFeel.getTextButtonFont(button, 12).getHeight(), 10.8f);
    EXPECT_TRUE(lookAndFeel.getTextButtonFont(button, 12).isBold());
    EXPECT_FLOAT_EQ(lookAndFeel.getAlertWindowMessageFont().getHeight(), 15.0f);
    EXPECT_FLOAT_EQ(lookAndFeel.getAlertWindowFont().getHeight(), 12.0f);
    EXPECT_EQ(lookAndFeel.getAlertWindowButtonHeight(), 28);
    EXPECT_EQ(lookAndFeel.getAlertBoxWindowFlags(), 257);
}

TEST_F(LookAndFeelTest, RotaryValueArcStartsWhereTheThumbColourSays)
{
    const juce::Colour fill{0xff00b5f6};
    const juce::Colour grey{DefaultLookAndFeel::grey};
    juce::Slider slider(juce::Slider::Rotary, juce::Slider::NoTextBox);
    slider.setRange(-15.0, 15.0);
    slider.setColour(juce::Slider::rotarySliderFillColourId, fill);

    // Thumb colour 0: a gain, filled from the top centre towards the value.
    slider.setColour(juce::Slider::thumbColourId, juce::Colour());
    slider.setValue(-10.0);
    auto image = renderRotary(lookAndFeel, slider);
    EXPECT_TRUE(near(image.getPixelAt(ringPoint(-0.05f).x, ringPoint(-0.05f).y), fill));
    EXPECT_TRUE(near(image.getPixelAt(ringPoint(0.05f).x, ringPoint(0.05f).y), grey));

    slider.setValue(10.0);
    image = renderRotary(lookAndFeel, slider);
    EXPECT_TRUE(near(image.getPixelAt(ringPoint(-0.05f).x, ringPoint(-0.05f).y), grey));
    EXPECT_TRUE(near(image.getPixelAt(ringPoint(0.05f).x, ringPoint(0.05f).y), fill));

    // Any other thumb colour: filled from the start of the range (lower left).
    slider.setColour(juce::Slider::thumbColourId, juce::Colour(0xff9f2f2f));
    slider.setValue(-10.0);
    image = renderRotary(lookAndFeel, slider);
    EXPECT_TRUE(near(image.getPixelAt(ringPoint(-0.35f).x, ringPoint(-0.35f).y), fill));
    EXPECT_TRUE(near(image.getPixelAt(ringPoint(-0.05f).x, ringPoint(-0.05f).y), grey));

    // Thumb colour 1: filled from the end of the range (lower right).
    slider.setColour(juce::Slider::thumbColourId, juce::Colour(1u));
    slider.setValue(10.0);
    image = renderRotary(lookAndFeel, slider);
    EXPECT_TRUE(near(image.getPixelAt(ringPoint(0.35f).x, ringPoint(0.35f).y), fill));
    EXPECT_TRUE(near(image.getPixelAt(ringPoint(0.05f).x, ringPoint(0.05f).y), grey));

    // Disabled: both arcs in half-transparent grey, the value arc over the range.
    slider.setColour(juce::Slider::thumbColourId, juce::Colour());
    slider.setEnabled(false);
    image = renderRotary(lookAndFeel, slider);
    const juce::Colour rangeOnly = image.getPixelAt(ringPoint(-0.05f).x, ringPoint(-0.05f).y);
    const juce::Colour both = image.getPixelAt(ringPoint(0.05f).x, ringPoint(0.05f).y);
    EXPECT_TRUE(near(rangeOnly, juce::Colour(DefaultLookAndFeel::disabledGrey)));
    EXPECT_TRUE(near(both, juce::Colour(0xc0808080))) << both.toString();
}

TEST_F(LookAndFeelTest, AlertIconsAreDrawnInThePalette)
{
    struct Case
    {
        juce::MessageBoxIconType type;
        juce::uint32 colour;
        int buttons;
    } cases[] = {
        {juce::MessageBoxIconType::WarningIcon, DefaultLookAndFeel::red, 1},
        {juce::MessageBoxIconType::QuestionIcon, DefaultLookAndFeel::orange, 2},
        {juce::MessageBoxIconType::InfoIcon, DefaultLookAndFeel::darkBlue, 1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE((int) c.type);
        std::unique_ptr<juce::AlertWindow> window(lookAndFeel.createAlertWindow(
            "KX12 Speaker connected!", "Request all data and lose current settings?", "Connect", "Cancel", {},
            c.type, c.buttons, nullptr));
        EXPECT_EQ(window->findColour(juce::AlertWindow::textColourId), juce::Colour(0xffeaefe3));

        const auto snapshot = window->createComponentSnapshot(window->getLocalBounds());
        const juce::Rectangle<int> iconArea(0, 0, 70, 70);
        EXPECT_GT(countPixelsNear(snapshot, iconArea, juce::Colour(c.colour)), 500);
        for (auto other : {DefaultLookAndFeel::red, DefaultLookAndFeel::orange, DefaultLookAndFeel::darkBlue})
        {
            if (other != c.colour)
            {
                EXPECT_EQ(countPixelsNear(snapshot, iconArea, juce::Colour(other)), 0);
            }
        }
        // Title and message in off-white.
        const juce::Rectangle<int> textArea(85, 0, snapshot.getWidth() - 85, 60);
        EXPECT_GT(countPixelsNear(snapshot, textArea, juce::Colour(DefaultLookAndFeel::offWhite)), 50);
        EXPECT_EQ(countPixelsNear(snapshot, textArea, juce::Colours::black), 0);
        // The box itself is grey.
        EXPECT_TRUE(near(snapshot.getPixelAt(snapshot.getWidth() - 5, snapshot.getHeight() / 2),
                         juce::Colour(DefaultLookAndFeel::grey)));
    }
}

TEST_F(LookAndFeelTest, ShortcutsOfTheConnectQuestion)
{
    std::unique_ptr<juce::AlertWindow> window(lookAndFeel.createAlertWindow(
        "t", "m", "Connect", "Cancel", {}, juce::MessageBoxIconType::QuestionIcon, 2, nullptr));
    ASSERT_EQ(window->getNumButtons(), 2);
    auto findButton = [&](const juce::String& text) -> juce::Button*
    {
        for (auto* child : window->getChildren())
            if (auto* b = dynamic_cast<juce::Button*>(child); b != nullptr && b->getButtonText() == text)
                return b;
        return nullptr;
    };
    auto* connect = findButton("Connect");
    auto* cancel = findButton("Cancel");
    ASSERT_NE(connect, nullptr);
    ASSERT_NE(cancel, nullptr);
    EXPECT_TRUE(connect->isRegisteredForShortcut(juce::KeyPress(juce::KeyPress::returnKey)));
    EXPECT_TRUE(cancel->isRegisteredForShortcut(juce::KeyPress(juce::KeyPress::escapeKey)));
    // "Connect" and "Cancel" share their first letter: only the first keeps it.
    EXPECT_TRUE(connect->isRegisteredForShortcut(juce::KeyPress('c')));
    EXPECT_FALSE(cancel->isRegisteredForShortcut(juce::KeyPress('c')));

    // The pages' buttons are grey; an alert's are white with accent blue text.
    EXPECT_EQ(lookAndFeel.findColour(juce::TextButton::buttonColourId), juce::Colour(0xff666767));
    for (auto* button : {connect, cancel})
    {
        EXPECT_EQ(button->findColour(juce::TextButton::buttonColourId), juce::Colours::white);
        EXPECT_EQ(button->findColour(juce::TextButton::textColourOffId), juce::Colour(0xff00b5f6));
    }
}

TEST_F(LookAndFeelTest, TabNamesAreDrawnInBoldAtSixTenthsOfTheDepth)
{
    // The ink of the front tab's name, measured in a snapshot of a real tab bar:
    // a plain face or another size shows as a name of another width.
    const juce::String name = "Configuration";
    juce::TabbedButtonBar bar(juce::TabbedButtonBar::TabsAtTop);
    bar.setColour(juce::TabbedButtonBar::frontTextColourId, juce::Colours::white);
    bar.addTab(name, juce::Colours::black, -1);
    bar.addTab("EQ", juce::Colours::black, -1);
    bar.setCurrentTabIndex(0);
    bar.setBounds(0, 0, 400, 30);

    const auto snapshot = bar.createComponentSnapshot(bar.getLocalBounds());
    const auto tab = bar.getTabButton(0)->getBounds().reduced(2);
    int left = tab.getRight(), right = -1;
    for (int y = tab.getY(); y < tab.getBottom(); ++y)
        for (int x = tab.getX(); x < tab.getRight(); ++x)
            if (snapshot.getPixelAt(x, y).getBrightness() > 0.8f)
            {
                left = std::min(left, x);
                right = std::max(right, x);
            }

    const auto bold = DefaultLookAndFeel::boldFont(18.0f);
    ASSERT_GE(right, left) << "the name is drawn";
    EXPECT_NEAR(right - left + 1, bold.getStringWidthFloat(name), 4.0f);
    EXPECT_GE(bar.getTabButton(0)->getWidth(), bold.getStringWidth(name)) << "the tab fits its bold name";
}

// Every box's caret used to keep a blink timer running, focused or not: the
// editor's many boxes woke it a few times a second while it idled.
TEST_F(LookAndFeelTest, OnlyTheFocusedTextBoxBlinksItsCaret)
{
    juce::Component content;
    juce::TextEditor first("first"), second("second");
    for (auto* box : {&first, &second})
    {
        box->setText("12.5");
        content.addAndMakeVisible(box);
    }
    first.setBounds(10, 10, 80, 24);
    second.setBounds(10, 50, 80, 24);
    content.setSize(200, 100);
    content.addToDesktop(0);
    content.setVisible(true);

    auto caretOf = [](juce::TextEditor& box) -> FocusedCaret*
    {
        std::function<FocusedCaret*(juce::Component&)> find = [&](juce::Component& c) -> FocusedCaret*
        {
            if (auto* caret = dynamic_cast<FocusedCaret*>(&c))
                return caret;
            for (auto* child : c.getChildren())
                if (auto* caret = find(*child))
                    return caret;
            return nullptr;
        };
        return find(box);
    };
    auto* firstCaret = caretOf(first);
    auto* secondCaret = caretOf(second);
    ASSERT_NE(firstCaret, nullptr);
    ASSERT_NE(secondCaret, nullptr);
    // The window may hand the focus to a box as it shows: only that one blinks.
    testing_support::dispatchPending();
    EXPECT_EQ(firstCaret->isBlinking(), first.hasKeyboardFocus(false));
    EXPECT_EQ(secondCaret->isBlinking(), second.hasKeyboardFocus(false));

    // A box takes the focus only while its window has the system's: another
    // test's window may have it for a moment. The window manager hides the
    // windows behind the newest, where a grab does nothing, so the window is
    // raised through it; each raise moves the focus about while the manager
    // answers, so it is raised only while it lacks the focus, once a second.
    auto lastRaise = juce::Time::getMillisecondCounter() - 1000u;
    const auto focus = [&](juce::TextEditor& box)
    {
        return testing_support::pumpUntil(
            [&]
            {
                if (!box.hasKeyboardFocus(false))
                {
                    if (!content.getPeer()->isFocused() &&
                        juce::Time::getMillisecondCounter() - lastRaise > 1000u)
                    {
                        lastRaise = juce::Time::getMillisecondCounter();
                        content.toFront(true);
                    }
                    box.grabKeyboardFocus();
                }
                return box.hasKeyboardFocus(false);
            },
            5000);
    };

    // Losing it hides and stops the caret as the focus moving on does: a
    // step in which the box lost it is taken again.
    const auto lost = [&] { return !first.hasKeyboardFocus(false); };

    // The focused box's caret goes on and off, as the framework's does.
    bool blinked = false, kept = false;
    for (const auto end = juce::Time::getMillisecondCounter() + 15000u;
         !kept && juce::Time::getMillisecondCounter() < end;)
    {
        ASSERT_TRUE(focus(first));
        EXPECT_TRUE(firstCaret->isBlinking());
        EXPECT_FALSE(secondCaret->isBlinking());
        const bool shown = firstCaret->isVisible();
        const auto turns = [&](bool visible)
        {
            return testing_support::pumpUntil([&] { return lost() || firstCaret->isVisible() == visible; }) &&
                   !lost();
        };
        blinked = turns(!shown) && turns(shown);
        kept = !lost();
    }
    EXPECT_TRUE(blinked) << (kept ? "the caret does not blink" : "the focus never stayed");

    // Focus moves on, from the first box: the caret it leaves is hidden and still.
    bool moved = false;
    for (const auto end = juce::Time::getMillisecondCounter() + 15000u;
         !moved && juce::Time::getMillisecondCounter() < end;)
    {
        ASSERT_TRUE(focus(first));
        second.grabKeyboardFocus();
        moved = second.hasKeyboardFocus(false);
        if (!moved) // the window lost the focus just then: let the box learn of it
            testing_support::pumpUntil(lost, 1000);
    }
    ASSERT_TRUE(moved);
    EXPECT_FALSE(firstCaret->isBlinking());
    EXPECT_FALSE(firstCaret->isVisible());
    EXPECT_TRUE(secondCaret->isBlinking());

    second.giveAwayKeyboardFocus();
    testing_support::dispatchPending();
    EXPECT_FALSE(firstCaret->isBlinking() || secondCaret->isBlinking());
    EXPECT_FALSE(secondCaret->isVisible());
}

// Knobs repaint at every step of a drag, and the parts that do not move with
// the value are drawn from a picture kept per size and state: each state
// looks as a knob drawn afresh does, whatever was drawn before it.
TEST_F(LookAndFeelTest, AKnobLooksTheSameWhateverWasDrawnBeforeIt)
{
    struct Case
    {
        int width, height;
        bool enabled;
        double value;
    };
    std::vector<Case> cases;
    for (const auto size : {juce::Point<int>(40, 40), juce::Point<int>(48, 60)})
        for (const bool enabled : {true, false})
            for (const double value : {-15.0, 2.5, 15.0})
                cases.push_back({size.x, size.y, enabled, value});

    juce::Slider slider(juce::Slider::Rotary, juce::Slider::NoTextBox);
    slider.setRange(-15.0, 15.0);
    slider.setColour(juce::Slider::rotarySliderFillColourId, juce::Colour(0xff00b5f6));
    slider.setColour(juce::Slider::thumbColourId, juce::Colour());
    const auto draw = [&](DefaultLookAndFeel& laf, const Case& c, float scale)
    {
        slider.setEnabled(c.enabled);
        slider.setValue(c.value);
        const auto params = slider.getRotaryParameters();
        // Over the pages' background, as knobs stand.
        juce::Image image(juce::Image::ARGB, c.width, c.height, true);
        image.clear(image.getBounds(), juce::Colour(palette::background));
        juce::Graphics g(image);
        // A scale a hair away from one pixel per unit draws every part anew.
        g.addTransform(juce::AffineTransform::scale(scale));
        laf.drawRotarySlider(g, 0, 0, c.width, c.height, (float) slider.valueToProportionOfLength(c.value),
                             params.startAngleRadians, params.endAngleRadians, slider);
        return image;
    };
    // Twice through: the second round finds every state drawn before.
    for (int round = 0; round < 2; ++round)
        for (const auto& c : cases)
        {
            SCOPED_TRACE(juce::String(c.width) + "x" + juce::String(c.height) +
                         (c.enabled ? " on " : " off ") + juce::String(c.value));
            const juce::Image drawn = draw(lookAndFeel, c, 1.0f);
            const juce::Image afresh = draw(lookAndFeel, c, 1.0001f);
            int differing = 0;
            for (int y = 0; y < c.height; ++y)
                for (int x = 0; x < c.width; ++x)
                    differing += near(drawn.getPixelAt(x, y), afresh.getPixelAt(x, y), 3) ? 0 : 1;
            EXPECT_EQ(differing, 0);
        }
}

// A knob made opaque paints its background itself, so that its turns leave
// what lies behind it alone: it shows what the same knob shows over that
// background, text box, arc and all, on a plain and a scaled screen.
TEST_F(LookAndFeelTest, AnOpaqueKnobLooksAsTheKnobOverItsBackground)
{
    const juce::Colour background{palette::background};
    struct Case
    {
        int width, height;
        bool textBox, enabled;
        juce::uint32 thumb;
        double value;
    };
    std::vector<Case> cases;
    for (const bool textBox : {false, true})
        for (const bool enabled : {true, false})
            for (const juce::uint32 thumb : {palette::arcFromMiddle, palette::arcFromEnd, palette::knobThumb})
                for (const double value : {-15.0, 0.0, 4.3})
                    cases.push_back({textBox ? 48 : 40, textBox ? 60 : 40, textBox, enabled, thumb, value});

    // What stands behind: the background, or (behind the opaque knob) a
    // colour that must not show anywhere.
    struct Behind : juce::Component
    {
        juce::Colour fill;
        void paint(juce::Graphics& g) override { g.fillAll(fill); }
    };
    const auto render = [&](const Case& c, bool opaque, float scale)
    {
        Behind behind;
        behind.fill = opaque ? juce::Colours::magenta : background;
        behind.setSize(c.width + 8, c.height + 8);
        juce::Slider knob(juce::Slider::Rotary,
                          c.textBox ? juce::Slider::TextBoxBelow : juce::Slider::NoTextBox);
        knob.setRange(-15.0, 15.0, 0.1);
        if (c.textBox)
            knob.setTextBoxStyle(juce::Slider::TextBoxBelow, false, 80, 20);
        PageStyle::styleKnobColours(knob, juce::Colour(c.thumb), true);
        knob.setColour(juce::Slider::textBoxTextColourId, PageStyle::labelText);
        knob.setColour(juce::Slider::textBoxBackgroundColourId, juce::Colours::transparentBlack);
        knob.setColour(juce::Slider::textBoxOutlineColourId, juce::Colour(0x50ffffff));
        knob.setValue(c.value, juce::dontSendNotification);
        knob.setEnabled(c.enabled);
        if (opaque)
            PageStyle::setKnobOpaque(knob, background);
        knob.setBounds(4, 4, c.width, c.height);
        behind.addAndMakeVisible(knob);
        juce::Image image(juce::Image::ARGB, juce::roundToInt((float) behind.getWidth() * scale),
                          juce::roundToInt((float) behind.getHeight() * scale), true);
        juce::Graphics g(image);
        g.addTransform(juce::AffineTransform::scale(scale));
        behind.paintEntireComponent(g, false);
        return image;
    };
    const auto differing = [&](const Case& c, float scale)
    {
        const juce::Image over = render(c, false, scale);
        const juce::Image opaque = render(c, true, scale);
        // The knob's own pixels (the border around it is the stand's).
        const auto area =
            (juce::Rectangle<float>(4.0f, 4.0f, (float) c.width, (float) c.height) * scale).toNearestInt();
        int count = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                count += over.getPixelAt(x, y) == opaque.getPixelAt(x, y) ? 0 : 1;
        return count;
    };
    // Twice through: the second round draws from the pictures kept.
    for (int round = 0; round < 2; ++round)
        for (const float scale : {1.0f, 2.0f})
            for (const auto& c : cases)
            {
                SCOPED_TRACE(juce::String(c.width) + "x" + juce::String(c.height) +
                             (c.enabled ? " on" : " off") + " thumb " +
                             juce::String::toHexString((int) c.thumb) + " value " + juce::String(c.value) +
                             " scale " + juce::String(scale));
                EXPECT_EQ(differing(c, scale), 0);
            }
    // A sweep through every step and back, more positions than are kept.
    int sweptDiffering = 0;
    for (int step = -300; step <= 300; ++step)
        sweptDiffering += differing(
            {48, 60, true, true, palette::arcFromMiddle, (300 - std::abs(step)) * 0.1 - 15.0}, 1.0f);
    EXPECT_EQ(sweptDiffering, 0);
}

// A frame around a band's knobs repaints with every knob: what lies wholly
// inside its outline is left alone, and any area repainted alone shows what
// a whole paint shows.
TEST_F(LookAndFeelTest, AGroupsOutlineRepaintsTheSameInAnyPartOfIt)
{
    const juce::Colour background{palette::background};
    for (const juce::String& text : {juce::String(), juce::String("Group")})
    {
        juce::GroupComponent group("group", text);
        group.setColour(juce::GroupComponent::outlineColourId, juce::Colour(palette::buttonOn));
        group.setSize(86, 254);
        const auto paint = [&](juce::Image& image, juce::Rectangle<int> area)
        {
            juce::Graphics g(image);
            g.reduceClipRegion(area);
            g.fillAll(background);
            group.paintEntireComponent(g, false);
        };
        juce::Image whole(juce::Image::ARGB, 86, 254, true);
        paint(whole, whole.getBounds());

        const juce::Rectangle<int> areas[] = {
            {10, 50, 48, 60}, {2, 100, 12, 10}, {76, 100, 10, 10}, {70, 240, 16, 14}, {0, 0, 16, 16},
            {10, 0, 50, 22},  {10, 12, 60, 12}, {10, 240, 60, 14}, {8, 20, 70, 224},  {4, 30, 6, 100},
            {76, 30, 6, 100}, {10, 246, 60, 6}, {4, 11, 10, 10},   {72, 240, 10, 10}};
        for (const auto& area : areas)
        {
            SCOPED_TRACE(text + " " + area.toString());
            juce::Image screen = whole.createCopy();
            screen.clear(area, juce::Colours::magenta);
            paint(screen, area);
            int differing = 0;
            for (int y = 0; y < 254; ++y)
                for (int x = 0; x < 86; ++x)
                    differing += near(screen.getPixelAt(x, y), whole.getPixelAt(x, y), 2) ? 0 : 1;
            EXPECT_EQ(differing, 0);
        }
    }
}

// Labels, slider text boxes among them, look as the framework's version 2
// labels do, to the pixel: enabled or not, with transparent, see-through and
// opaque outlines and backgrounds, over a backdrop that shows any blend, on a
// plain, a doubled and a one-and-a-half screen.
TEST_F(LookAndFeelTest, LabelsLookAsTheFrameworksLabels)
{
    struct Case
    {
        juce::Rectangle<int> size;
        bool enabled;
        juce::Colour outline, background;
        float scale;
    };
    std::vector<Case> cases;
    for (const auto& size : {juce::Rectangle<int>(48, 20), {80, 24}, {3, 1}})
        for (const bool enabled : {true, false})
            for (const juce::uint32 outline : {0x00000000u, 0x50ffffffu, 0xff4a4a4au})
                for (const juce::uint32 background : {0x00000000u, 0x80203040u})
                    for (const float scale : {1.0f, 2.0f, 1.5f})
                        cases.push_back(
                            {size, enabled, juce::Colour(outline), juce::Colour(background), scale});

    const auto render = [&](const Case& c, const std::function<void(juce::Graphics&, juce::Label&)>& draw)
    {
        juce::Label label("label", "-12.3");
        label.setBounds(c.size);
        label.setJustificationType(juce::Justification::centred);
        label.setColour(juce::Label::textColourId, PageStyle::labelText);
        label.setColour(juce::Label::outlineColourId, c.outline);
        label.setColour(juce::Label::backgroundColourId, c.background);
        label.setEnabled(c.enabled);
        juce::Image image(juce::Image::ARGB, juce::roundToInt((float) c.size.getWidth() * c.scale),
                          juce::roundToInt((float) c.size.getHeight() * c.scale), true);
        juce::Graphics g(image);
        for (int x = 0; x < image.getWidth(); x += 2)
        {
            g.setColour(juce::Colour((juce::uint8)(x * 7), 60, 200));
            g.fillRect(x, 0, 1, image.getHeight());
        }
        g.addTransform(juce::AffineTransform::scale(c.scale));
        draw(g, label);
        return image;
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.size.toString() + (c.enabled ? " enabled" : " disabled") + " outline " +
                     c.outline.toString() + " background " + c.background.toString() + " at " +
                     juce::String(c.scale));
        const juce::Image drawn =
            render(c, [&](juce::Graphics& g, juce::Label& l) { lookAndFeel.drawLabel(g, l); });
        const juce::Image framework = render(c, [&](juce::Graphics& g, juce::Label& l)
                                             { lookAndFeel.juce::LookAndFeel_V3::drawLabel(g, l); });
        int differing = 0;
        for (int y = 0; y < drawn.getHeight(); ++y)
            for (int x = 0; x < drawn.getWidth(); ++x)
                differing += drawn.getPixelAt(x, y) == framework.getPixelAt(x, y) ? 0 : 1;
        EXPECT_EQ(differing, 0);
    }
}
