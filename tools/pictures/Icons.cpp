/*
 * Paints the editor's icons, emblem and wordmarks from fixed coordinates, measured from the top
 * left of the caller's Graphics. drawEqModeIcon frames a tile, picks one of the motif helpers
 * inside a saved, shifted state, and then adds the rule and caption without the shift. The other
 * public painters stand alone. Captions and wordmarks take their faces from Fonts, so Fonts::load
 * has to succeed first.
 */
#include "Icons.h"

namespace pictures
{
namespace
{
const juce::PathStrokeType roundStroke(float w)
{
    // Curved joints and rounded ends, shared by the outlines that should look soft.
    return juce::PathStrokeType(w, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);
}

void drawMicrophone(juce::Graphics& g)
{
    // The corner radius of 10 is half the width, which turns the rectangle into a capsule.
    const juce::Rectangle<float> head(32.0f, 14.0f, 20.0f, 26.0f);
    g.setColour(colours::lightBlue);
    g.drawRoundedRectangle(head, 10.0f, 2.0f);
    g.setColour(colours::lightBlue.withAlpha(0.5f));
    // Gives five grille lines, at y 20, 24, 28, 32 and 36.
    for (float y = head.getY() + 6.0f; y < head.getBottom() - 3.0f; y += 4.0f)
        g.drawLine(head.getX() + 3.0f, y, head.getRight() - 3.0f, y, 1.0f);
    juce::Path handle;
    handle.startNewSubPath(34.0f, 42.0f);
    handle.lineTo(50.0f, 42.0f);
    handle.lineTo(45.0f, 70.0f);
    handle.lineTo(39.0f, 70.0f);
    handle.closeSubPath();
    g.setColour(colours::lightBlue);
    g.strokePath(handle, roundStroke(2.0f));
    // Four pixels wide from x 40, so it is centred on 42, the middle of the 84 pixel tile, like
    // the head and handle.
    g.fillRect(40.0f, 70.0f, 4.0f, 6.0f);

    // Two beamed notes.
    g.setColour(colours::orange);
    g.fillEllipse(58.0f, 30.0f, 6.0f, 5.0f);
    g.fillEllipse(68.0f, 26.0f, 6.0f, 5.0f);
    // The stems stand just inside the right edges of the note heads, and the beam that follows
    // joins their upper ends.
    g.drawLine(63.5f, 32.0f, 63.5f, 16.0f, 1.5f);
    g.drawLine(73.5f, 28.0f, 73.5f, 12.0f, 1.5f);
    g.drawLine(63.5f, 16.5f, 73.5f, 12.5f, 3.0f);
    g.fillEllipse(12.0f, 44.0f, 5.0f, 4.0f);
    g.drawLine(16.3f, 46.0f, 16.3f, 34.0f, 1.2f);
    g.drawLine(16.3f, 34.0f, 20.0f, 37.0f, 1.2f);
}

void drawSpeechBubble(juce::Graphics& g)
{
    juce::Path bubble;
    bubble.addRoundedRectangle(12.0f, 14.0f, 60.0f, 40.0f, 8.0f);
    juce::Path tail;
    // Left open at the top, so the stroke draws only the two legs. They start one pixel above the
    // bubble's lower edge at y 54 and so meet its outline.
    tail.startNewSubPath(24.0f, 53.0f);
    tail.lineTo(18.0f, 68.0f);
    tail.lineTo(36.0f, 53.0f);
    g.setColour(colours::lightBlue.withAlpha(0.12f));
    g.fillPath(bubble);
    g.setColour(colours::lightBlue);
    g.strokePath(bubble, roundStroke(2.0f));
    g.strokePath(tail, roundStroke(2.0f));
    g.setColour(colours::darkBlue.brighter(0.1f).withAlpha(1.0f));
    // Lies over the bubble's outline between the two legs, so that the tail reads as part of the
    // bubble. It has to come after the strokes, or they would cover it.
    g.drawLine(25.0f, 53.0f, 35.0f, 53.0f, 2.5f);
    g.setColour(colours::buttonText.withAlpha(0.85f));
    // Three lines of 40, 34 and 24 pixels look like ragged text.
    g.drawLine(22.0f, 26.0f, 62.0f, 26.0f, 2.5f);
    g.drawLine(22.0f, 34.0f, 56.0f, 34.0f, 2.5f);
    g.drawLine(22.0f, 42.0f, 46.0f, 42.0f, 2.5f);
}

void drawPlay(juce::Graphics& g)
{
    const juce::Point<float> c{42.0f, 42.0f};
    g.setColour(colours::lightBlue);
    g.drawEllipse(juce::Rectangle<float>(52.0f, 52.0f).withCentre(c), 2.0f);
    juce::Path tri;
    // The triangle reaches 8 pixels left but 13 right of the centre. That puts its centroid only
    // one pixel left of the centre, so it looks balanced in the ring.
    tri.addTriangle(c.x - 8.0f, c.y - 12.0f, c.x - 8.0f, c.y + 12.0f, c.x + 13.0f, c.y);
    g.setColour(colours::accent);
    g.fillPath(tri);
    g.setColour(colours::orange);
    g.fillEllipse(64.0f, 66.0f, 6.0f, 5.0f);
    g.drawLine(69.5f, 68.0f, 69.5f, 54.0f, 1.5f);
    g.drawLine(69.5f, 54.0f, 74.0f, 58.0f, 1.5f);
}

void drawLips(juce::Graphics& g)
{
    const float cx = 42.0f, cy = 42.0f;
    juce::Path upper;
    // Runs from the left corner over the two peaks to the right corner, then back along a slightly
    // raised curve. The lower lip starts with a slightly sagging curve between the same corners,
    // which leaves a narrow opening.
    upper.startNewSubPath(cx - 28.0f, cy);
    upper.cubicTo(cx - 18.0f, cy - 10.0f, cx - 10.0f, cy - 16.0f, cx - 5.0f, cy - 13.0f);
    upper.quadraticTo(cx, cy - 10.0f, cx + 5.0f, cy - 13.0f);
    upper.cubicTo(cx + 10.0f, cy - 16.0f, cx + 18.0f, cy - 10.0f, cx + 28.0f, cy);
    upper.quadraticTo(cx, cy - 3.0f, cx - 28.0f, cy);
    upper.closeSubPath();
    juce::Path lower;
    lower.startNewSubPath(cx - 28.0f, cy);
    lower.quadraticTo(cx, cy + 2.0f, cx + 28.0f, cy);
    lower.cubicTo(cx + 18.0f, cy + 18.0f, cx - 18.0f, cy + 18.0f, cx - 28.0f, cy);
    lower.closeSubPath();

    // The upper lip darkens towards the mouth and the lower one away from it, which makes both
    // look rounded.
    g.setGradientFill(juce::ColourGradient(colours::red.brighter(0.2f), cx, cy - 14.0f,
                                           colours::red.darker(0.4f), cx, cy, false));
    g.fillPath(upper);
    g.setGradientFill(
        juce::ColourGradient(colours::red, cx, cy, colours::red.darker(0.5f), cx, cy + 14.0f, false));
    g.fillPath(lower);
    g.setColour(juce::Colours::white.withAlpha(0.35f));
    g.fillEllipse(cx - 8.0f, cy + 6.0f, 12.0f, 3.0f);
    g.setColour(colours::red.darker(0.7f));
    // Drawn after both fills, so it marks the mouth on top of their edges.
    g.drawLine(cx - 27.0f, cy, cx + 27.0f, cy, 1.2f);

    // A quarter turn points the arcs down. The radii are 22, 29 and 36 from y 46, so the lowest
    // point is 82, or 90 after the tile's shift, just above the rule at 94.
    drawSoundArcs(g, {cx, cy + 4.0f}, juce::MathConstants<float>::halfPi, 0.45f, 22.0f, 7.0f, 3,
                  colours::lightBlue, 1.5f);
}

void drawCabinetGlyph(juce::Graphics& g, juce::Point<float> centre, float angle, float w, float h)
{
    // Restores the transform on return, so that cabinets drawn in a loop don't add up their
    // rotations.
    juce::Graphics::ScopedSaveState state(g);
    // Rotates about the cabinet's own centre first and then moves it into place. In the other
    // order the cabinet would swing around the tile's corner.
    g.addTransform(juce::AffineTransform::rotation(angle, 0, 0).translated(centre));
    const juce::Rectangle<float> box(-w * 0.5f, -h * 0.5f, w, h);
    g.setColour(juce::Colour(0xff262727));
    g.fillRoundedRectangle(box, 2.0f);
    g.setColour(colours::lightBlue);
    g.drawRoundedRectangle(box, 2.0f, 1.5f);
    // Sizes are fractions of the cabinet, with y running down: the cone sits below the centre and
    // the horn above it. A 16 x 26 cabinet gets a cone 10.24 wide.
    g.drawEllipse(juce::Rectangle<float>(w * 0.64f, w * 0.64f).withCentre({0.0f, h * 0.18f}), 1.2f);
    g.drawRoundedRectangle(juce::Rectangle<float>(w * 0.6f, h * 0.18f).withCentre({0.0f, -h * 0.3f}), 1.5f,
                           1.2f);
}

void drawFannedArray(juce::Graphics& g, int count)
{
    // Cabinets side by side, angled apart from a common pivot behind them, covering one wide arc.
    const juce::Point<float> pivot{42.0f, 98.0f};
    const float step = count == 2 ? 0.36f : 0.4f;
    for (int i = 0; i < count; ++i)
    {
        // Spreads the angles evenly around straight up: two cabinets get -0.18 and 0.18 radians,
        // three get -0.4, 0 and 0.4.
        const float a = ((float) i - (float) (count - 1) * 0.5f) * step;
        const float radius = 50.0f;
        // The angle is measured clockwise from straight up, hence sine for x and minus cosine for
        // y. An angle of 0 gives the point 42, 48. The same angle turns the cabinet, so its top
        // end faces away from the pivot.
        const juce::Point<float> centre{pivot.x + std::sin(a) * radius, pivot.y - std::cos(a) * radius};
        drawCabinetGlyph(g, centre, a, 16.0f, 26.0f);
    }
    // Half the arc's opening grows with the array but stops at 0.5: two cabinets give 0.36, and
    // three would give 0.6 and are capped.
    const float spread = juce::jmin(0.5f, (float) count * 0.5f * step);
    // The cabinets reach about 63 pixels from the pivot, so arcs at 71 and 78 clear them.
    drawSoundArcs(g, pivot, -juce::MathConstants<float>::halfPi, spread, 71.0f, 7.0f, 2, colours::accent,
                  2.0f);
}

void drawHungArray(juce::Graphics& g, int count)
{
    // Line-array elements seen from the side, hung from a bumper.
    g.setColour(colours::panel);
    g.fillRect(18.0f, 10.0f, 38.0f, 3.0f);
    // The upper right corner of the next element, about which it is tilted.
    juce::Point<float> hinge{52.0f, 15.0f};
    float angle = 0.05f;
    for (int i = 0; i < count; ++i)
    {
        juce::Path body;
        // The outline is in the element's own coordinates with the hinge at 0, 0. The right side
        // is 16 high and the left one 11, and this wedge shape lets neighbours tilt without
        // colliding at the back.
        body.startNewSubPath(0.0f, 0.0f);
        body.lineTo(0.0f, 16.0f);
        body.lineTo(-34.0f, 13.0f);
        body.lineTo(-34.0f, 2.0f);
        body.closeSubPath();
        // Positive angles turn clockwise on screen, so the right side aims further down as the
        // angle grows.
        const auto toWorld = juce::AffineTransform::rotation(angle).translated(hinge);
        body.applyTransform(toWorld);
        g.setColour(juce::Colour(0xff262727));
        g.fillPath(body);
        g.setColour(colours::lightBlue);
        g.strokePath(body, juce::PathStrokeType(1.5f));
        // Points on the right side, taken through the same transform as the body: one starts the
        // beam and the other finds the next hinge.
        juce::Point<float> mid{0.0f, 8.0f}, bottom{0.0f, 16.0f};
        mid.applyTransform(toWorld);
        bottom.applyTransform(toWorld);
        g.setColour(colours::accent.withAlpha(0.7f));
        g.drawLine(
            {mid.translated(3.0f, 0.0f), mid + juce::Point<float>(std::cos(angle), std::sin(angle)) * 26.0f},
            1.5f);
        // Hangs the next element one pixel below the lower right corner of this one. With the
        // added 0.12 radians the elements tilt by 0.05, 0.17 and 0.29, so the array curves.
        hinge = bottom.translated(0.0f, 1.0f);
        angle += 0.12f;
    }
}
} // namespace

void drawEqModeIcon(juce::Graphics& g, EqModeIcon icon)
{
    // The half pixel offset lets the one pixel outline fill whole pixels at the border of an 84 x
    // 120 tile.
    const juce::Rectangle<float> frame(0.5f, 0.5f, 83.0f, 119.0f);
    g.setColour(juce::Colour(0xff1d1e1e));
    g.fillRoundedRectangle(frame, 6.0f);
    g.setColour(colours::panel);
    g.drawRoundedRectangle(frame, 6.0f, 1.0f);

    juce::String caption;
    {
        // Keeps the 8 pixel shift to the motif. The rule and caption below use unshifted
        // coordinates.
        juce::Graphics::ScopedSaveState state(g);
        g.addTransform(juce::AffineTransform::translation(0.0f, 8.0f));
        switch (icon)
        {
        case EqModeIcon::live:
            drawMicrophone(g);
            caption = "LIVE";
            break;
        case EqModeIcon::speech:
            drawSpeechBubble(g);
            caption = "SPEECH";
            break;
        case EqModeIcon::playback:
            drawPlay(g);
            caption = "PLAYBACK";
            break;
        case EqModeIcon::vocal:
            drawLips(g);
            caption = "VOCAL";
            break;
        case EqModeIcon::array2:
            drawFannedArray(g, 2);
            // Builds the multiplication sign from its code point, so the caption doesn't depend on
            // the encoding of the source.
            caption = "ARRAY " + juce::String::charToString(0x00d7) + " 2";
            break;
        case EqModeIcon::array3:
            drawFannedArray(g, 3);
            caption = "ARRAY " + juce::String::charToString(0x00d7) + " 3";
            break;
        case EqModeIcon::lineArray2:
            drawHungArray(g, 2);
            // The hung arrays carry the same captions as the fanned ones, so only the motif tells
            // them apart.
            caption = "ARRAY " + juce::String::charToString(0x00d7) + " 2";
            break;
        case EqModeIcon::lineArray3:
            drawHungArray(g, 3);
            caption = "ARRAY " + juce::String::charToString(0x00d7) + " 3";
            break;
        }
    }
    g.setColour(colours::panel);
    g.drawLine(10.0f, 94.0f, 74.0f, 94.0f, 1.0f);
    // The box spans the full tile width, which centres the caption whatever its length.
    drawCentredText(g, caption, {0.0f, 97.0f, 84.0f, 18.0f}, Fonts::bold(12.0f), colours::label);
}

void drawEnable(juce::Graphics& g, bool on)
{
    const juce::Point<float> c{12.0f, 12.0f};
    if (on)
    {
        // The glow goes first, because the disc of 20 covers all but a 1.5 pixel ring of it.
        g.setColour(colours::accent.withAlpha(0.25f));
        g.fillEllipse(juce::Rectangle<float>(23.0f, 23.0f).withCentre(c));
    }
    g.setColour(on ? colours::darkBlue : juce::Colour(0xff2a2b2b));
    g.fillEllipse(juce::Rectangle<float>(20.0f, 20.0f).withCentre(c));
    g.setColour(on ? colours::accent : colours::panel);
    // With its one pixel stroke, a diameter of 19 ends flush with the disc of 20.
    g.drawEllipse(juce::Rectangle<float>(19.0f, 19.0f).withCentre(c), 1.0f);

    // Power glyph: an open ring and its bar.
    const auto glyph = on ? colours::buttonText : colours::label.withAlpha(0.7f);
    juce::Path ring;
    // Starts 0.7 radians after 12 o'clock and stops 0.7 before it, which leaves the opening at the
    // top where the bar goes.
    ring.addCentredArc(c.x, c.y + 0.5f, 5.5f, 5.5f, 0.0f, 0.7f, juce::MathConstants<float>::twoPi - 0.7f,
                       true);
    g.setColour(glyph);
    g.strokePath(ring, roundStroke(1.8f));
    g.drawLine(c.x, c.y - 6.5f, c.x, c.y - 0.5f, 1.8f);
}

void drawHandle(juce::Graphics& g, const juce::String& mark)
{
    // Fits a 16 x 16 picture, with the half pixel offset keeping the outline inside it.
    const juce::Rectangle<float> disc(0.5f, 0.5f, 15.0f, 15.0f);
    g.setColour(colours::orange);
    g.fillEllipse(disc);
    g.setColour(colours::background);
    g.drawEllipse(disc, 1.0f);
    drawCentredText(g, mark, disc.translated(0.0f, 0.5f), Fonts::bold(12.0f), colours::background);
}

void drawEmblem(juce::Graphics& g)
{
    const juce::Point<float> c{49.0f, 49.5f};
    auto circle = [c](float r) { return juce::Rectangle<float>(r * 2.0f, r * 2.0f).withCentre(c); };

    // The disc of 44 painted next covers the middle, so just a 4 pixel ring of this gradient
    // remains.
    g.setGradientFill(
        juce::ColourGradient(colours::accent, c.x, c.y - 48.0f, colours::darkBlue, c.x, c.y + 48.0f, false));
    g.fillEllipse(circle(48.0f));
    g.setGradientFill(juce::ColourGradient(juce::Colour(0xff1d2630), c.x, c.y - 40.0f, colours::background,
                                           c.x, c.y + 40.0f, false));
    g.fillEllipse(circle(44.0f));
    g.setColour(colours::panel.withAlpha(0.6f));
    g.drawEllipse(circle(40.0f), 1.0f);

    // A K whose arms open into sound waves.
    const float stemX = c.x - 17.0f;
    g.setColour(colours::buttonText);
    g.fillRoundedRectangle(stemX - 4.0f, c.y - 22.0f, 8.0f, 44.0f, 2.0f);
    juce::Path arms;
    arms.startNewSubPath(stemX + 18.0f, c.y - 22.0f);
    arms.lineTo(stemX + 4.0f, c.y);
    arms.lineTo(stemX + 18.0f, c.y + 22.0f);
    // The mitred joint gives the arms a sharp point where they meet the stem, and the butt ends
    // cut them off square.
    g.strokePath(arms, juce::PathStrokeType(7.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
    // An angle of 0 opens the arcs to the right. Their radii of 20, 28 and 36 from x 40 reach x
    // 76, inside the thin ring.
    drawSoundArcs(g, {stemX + 8.0f, c.y}, 0.0f, 0.62f, 20.0f, 8.0f, 3, colours::accent, 3.0f);
}

void drawMakerWordmark(juce::Graphics& g)
{
    const juce::String text = "KORVANE";
    const auto font = Fonts::bold(16.0f);
    const float tracking = 4.0f;
    juce::GlyphArrangement glyphs;
    float x = 0.0f;
    // Letters are placed one by one, so that the tracking can be added to each advance.
    for (auto ch : text)
    {
        glyphs.addLineOfText(font, juce::String::charToString(ch), x, 0.0f);
        x += font.getStringWidthFloat(juce::String::charToString(ch)) + tracking;
    }
    // Takes off the gap added after the last letter, which would otherwise push the word left of
    // centre.
    const float width = x - tracking;
    auto path = juce::Path();
    glyphs.createPath(path);
    const auto ink = path.getBounds();
    // Centred across by the advance width and vertically by the ink itself, so the letters line up
    // with the rules at y 7 to 9.
    path.applyTransform(juce::AffineTransform::translation(157.5f - width * 0.5f, 8.0f - ink.getCentreY()));
    g.setColour(colours::buttonText);
    g.fillPath(path);

    // The rules stop 10 pixels short of the word. A width of 115 gives 90 and 225, so both rules
    // are 86 long.
    const float gapLeft = 157.5f - width * 0.5f - 10.0f, gapRight = 157.5f + width * 0.5f + 10.0f;
    g.setColour(colours::accent);
    g.fillRect(juce::Rectangle<float>(4.0f, 7.0f, gapLeft - 4.0f, 2.0f));
    g.fillRect(juce::Rectangle<float>(gapRight, 7.0f, 311.0f - gapRight, 2.0f));
}

void drawSeriesWordmark(juce::Graphics& g, const juce::String& series)
{
    const auto big = Fonts::bold(44.0f);
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText(big, series, 0.0f, 0.0f);
    juce::Path letters;
    glyphs.createPath(letters);
    const auto ink = letters.getBounds();
    // Places the ink rather than the text origin, so the first letter's side bearing doesn't shift
    // the left edge from x 6.
    letters.applyTransform(juce::AffineTransform::translation(6.0f - ink.getX(), 23.5f - ink.getCentreY()));
    g.setColour(colours::buttonText);
    g.fillPath(letters);
    const float right = 6.0f + ink.getWidth();

    g.setColour(colours::accent);
    g.fillRect(right + 7.0f, 8.0f, 2.0f, 31.0f);
    g.setColour(colours::lightBlue);
    g.setFont(Fonts::bold(15.0f));
    // The text gets what is left up to x 146: ink 60 wide puts right at 66, so the box starts at
    // 81 and is 65 wide. The series name must stay well under 125 pixels, where nothing would be
    // left.
    g.drawText("SERIES", juce::Rectangle<float>(right + 15.0f, 8.0f, 146.0f - right - 15.0f, 17.0f),
               juce::Justification::centredLeft, false);
    g.setColour(colours::label);
    g.setFont(Fonts::sans(11.0f));
    g.drawText("KORVANE", juce::Rectangle<float>(right + 15.0f, 25.0f, 146.0f - right - 15.0f, 14.0f),
               juce::Justification::centredLeft, false);
}

} // namespace pictures
