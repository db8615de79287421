/*
 * Builds a SpeakerLook from a model name or voicing label and paints it as a small cabinet
 * picture. Data runs one way: lookOfModel or lookOfVoicing fills the look, drawSpeakerPicture adds
 * shadow and caption, and drawCabinet picks a painter by kind. The painters work in local
 * coordinates with the floor at y = 0 and negative y upwards, and drawCabinet alone moves and
 * scales them into place. Nothing is kept between calls. Painting goes back to front, so the order
 * of the drawing calls decides what covers what.
 */
#include "Speakers.h"

namespace pictures
{
namespace
{
using Kind = SpeakerLook::Kind;
using Style = SpeakerLook::Style;

// Yields 0 when the text does not begin with a digit, which inchesOf uses as its sign that there
// is no number.
int leadingNumber(const juce::String& s)
{
    return s.initialSectionContainingOnly("0123456789").getIntValue();
}

/** 8, 10, 12 or 15 inch from the digits of a name: "82" is an 8 with a 2-inch driver, "118" an 18. */
int inchesOf(const juce::String& digits)
{
    // The prefixes are tried in order and the first match wins. The rest of the digits is ignored,
    // so "122" and "123" both give 12 through the plain "12" test.
    if (digits.startsWith("218") || digits.startsWith("118"))
        return 18;
    if (digits.startsWith("115") || digits.startsWith("15") || digits.startsWith("152"))
        return 15;
    if (digits.startsWith("12") || digits.startsWith("122") || digits.startsWith("123"))
        return 12;
    if (digits.startsWith("10"))
        return 10;
    if (digits.startsWith("8"))
        return 8;
    // Reached by digits that no prefix above matches: "6" gives 6, while an empty string gives the
    // default of 12.
    return leadingNumber(digits) > 0 ? leadingNumber(digits) : 12;
}

// The badge spans 34% of the front's width and is centred 5 units above its bottom edge. Callers
// move it by passing a trimmed rectangle.
void drawLogoLight(juce::Graphics& g, juce::Rectangle<float> front, Finish finish)
{
    const auto badge = juce::Rectangle<float>(front.getWidth() * 0.34f, 3.0f)
                           .withCentre({front.getCentreX(), front.getBottom() - 5.0f});
    // The faint, slightly larger halo goes down first, so that the solid badge covers its middle
    // and only a glowing rim remains.
    g.setColour(colours::accent.withAlpha(0.25f));
    g.fillRoundedRectangle(badge.expanded(2.0f, 1.5f), 2.5f);
    g.setColour(finish == Finish::white ? colours::accent.darker(0.2f) : colours::accent);
    g.fillRoundedRectangle(badge, 1.5f);
}

void drawYoke(juce::Graphics& g, juce::Rectangle<float> front, float depth, Finish finish)
{
    // The U-bracket of an installation speaker, over the top and down both sides to pivots at mid-height.
    const auto c = cabinetColours(finish);
    // Half the depth is how far the bracket is lifted to sit over the middle of the receding top.
    // The right arm also ends half a rise higher than the left one, which keeps the bracket in the
    // box's perspective.
    const float rise = depth * 0.5f;
    const float pivotY = front.getCentreY() - rise * 0.5f;
    const float barY = front.getY() - rise - 5.0f;
    const float leftX = front.getX() - 4.0f, rightX = front.getRight() + depth + 3.0f;
    juce::Path yoke;
    yoke.startNewSubPath(leftX, pivotY);
    yoke.lineTo(leftX, barY);
    yoke.lineTo(rightX, barY);
    yoke.lineTo(rightX, pivotY - rise * 0.5f);
    // The bracket needs its own two greys, apart from the cabinet colours, to stand out against
    // the box behind it.
    g.setColour(finish == Finish::white ? juce::Colour(0xffd6d8d2) : juce::Colour(0xff353636));
    g.strokePath(yoke, juce::PathStrokeType(2.5f, juce::PathStrokeType::curved, juce::PathStrokeType::butt));
    g.setColour(c.edge);
    g.fillEllipse(leftX - 2.5f, pivotY - 2.5f, 5.0f, 5.0f);
    g.fillEllipse(rightX - 2.5f, pivotY - rise * 0.5f - 2.5f, 5.0f, 5.0f);
    g.fillRect(front.getCentreX() + depth * 0.5f - 4.0f, barY - 3.0f, 8.0f, 3.0f);
}

// The woofer is placed first, up from the bottom edge, and the horn area is what remains above it.
// For a 12-inch top with W = 53.2 and H = 82 the radius is 22.3, which leaves a horn area about
// 44.7 wide and 26 high. Grille, dome and coaxial styles return early, so the logo light at the
// end is reached only by fronts with an open horn.
void drawTwoWayFront(juce::Graphics& g, const SpeakerLook& look, juce::Rectangle<float> front)
{
    const float W = front.getWidth();
    const float wooferR = W * 0.42f;
    const juce::Point<float> wooferCentre{front.getCentreX(), front.getBottom() - wooferR - W * 0.1f};
    auto hornArea = front.withBottom(wooferCentre.y - wooferR).reduced(W * 0.08f, 3.0f);

    if (look.style == Style::gd || look.style == Style::grilleFront)
    {
        drawGrille(g, front, look.finish);
        // Drivers show faintly through the grille.
        g.setColour(juce::Colours::black.withAlpha(look.finish == Finish::white ? 0.12f : 0.35f));
        g.drawEllipse(juce::Rectangle<float>(wooferR * 2.0f, wooferR * 2.0f).withCentre(wooferCentre), 1.2f);
        // Dividing by 0.7, the default hornWidth, makes a default horn outline exactly as wide as
        // the horn area. Wider or narrower horns scale from there.
        g.drawRoundedRectangle(hornArea.withSizeKeepingCentre(hornArea.getWidth() * look.hornWidth / 0.7f,
                                                              hornArea.getHeight() * 0.8f),
                               3.0f, 1.2f);
        if (look.style == Style::gd)
        {
            g.setColour(look.finish == Finish::white ? colours::panel : colours::label);
            g.setFont(Fonts::bold(6.5f));
            g.drawText("KORVANE", front.withTop(front.getBottom() - 9.0f).withTrimmedRight(3.0f),
                       juce::Justification::centredRight, false);
        }
        return;
    }

    if (look.style == Style::domeMonitor || look.style == Style::slim)
    {
        drawWoofer(g, wooferCentre, wooferR, look.finish);
        // The slim style has a second, smaller woofer at the top, so its dome moves down to the
        // gap between the two woofers instead of the middle of the horn area.
        if (look.style == Style::slim)
            drawWoofer(g, {wooferCentre.x, hornArea.getY() + wooferR * 0.8f}, wooferR * 0.8f, look.finish);
        drawDome(g,
                 {front.getCentreX(),
                  look.style == Style::slim ? hornArea.getBottom() - W * 0.12f : hornArea.getCentreY()},
                 W * 0.11f, look.finish);
        return;
    }
    if (look.style == Style::coaxial)
    {
        drawWoofer(g, {front.getCentreX(), front.getCentreY()}, W * 0.44f, look.finish);
        // The horn must follow the woofer here, because it sits on the woofer's centre and would
        // otherwise be painted over.
        drawHorn(g, juce::Rectangle<float>(W * 0.28f, W * 0.28f).withCentre(front.getCentre()), look.finish);
        return;
    }

    drawWoofer(g, wooferCentre, wooferR, look.finish);
    // The mouth takes its width from the front but its height is capped by the horn area, so that
    // it cannot run into the woofer. With W = 53.2 and the default 0.7 x 0.3 it is 37.2 wide and
    // 20.7 high, below the cap of 26.
    const auto mouth = hornArea.withSizeKeepingCentre(
        W * look.hornWidth, juce::jmin(hornArea.getHeight(), W * look.hornHeight * 1.3f));
    drawHorn(g, mouth, look.finish);

    // The remaining styles share the plain woofer and horn and only add details on top. A style
    // not named below, such as classicHorn, stays plain.
    if (look.style == Style::ringed)
    {
        g.setColour(colours::orange);
        g.drawEllipse(juce::Rectangle<float>(wooferR * 2.1f, wooferR * 2.1f).withCentre(wooferCentre), 1.2f);
    }
    if (look.style == Style::trapezoid)
        drawPorts(g, front, 2, look.finish);
    if (look.style == Style::mr)
    {
        // Side handles.
        g.setColour(juce::Colour(0xff080808));
        g.fillRoundedRectangle(front.getX() + 2.5f, front.getY() + 6.0f, 2.5f, 9.0f, 1.0f);
    }
    if (look.logoLight)
        drawLogoLight(g, front, look.finish);
}

// Sizes grow linearly from the 8-inch cabinet of 40 x 62: each inch adds 3.3 to the width and 5 to
// the height. The style corrections come before the depth, which depends on the final width, and
// the height cap comes last because it needs that depth.
void drawTop(juce::Graphics& g, const SpeakerLook& look)
{
    const float inch = (float) look.inches;
    float H = 62.0f + (inch - 8.0f) * 5.0f;
    float W = 40.0f + (inch - 8.0f) * 3.3f;
    if (look.style == Style::slim)
    {
        H += 8.0f;
        W *= 0.85f;
    }
    if (look.style == Style::bigHorn)
        H += 10.0f;
    const float depth = W * 0.32f;
    // Keep the top face inside the picture.
    H = juce::jmin(H, 106.0f - depth * 0.5f - (look.style == Style::pl ? 9.0f : 0.0f));
    // Front and depth together are centred on x = 0, so the front itself sits half a depth to the
    // left. Its bottom edge is on the floor line.
    const juce::Rectangle<float> face(-(W + depth) * 0.5f, -H, W, H);

    if (look.style == Style::trapezoid)
    {
        // A cabinet narrowing towards the back: the side face is a short trapezoid.
        drawBox(g, face, depth * 0.7f, look.finish, 4.0f);
    }
    else
    {
        drawBox(g, face, depth, look.finish, look.style == Style::domeMonitor ? 7.0f : 3.0f);
    }
    // The yoke follows the box because its left arm and pivot overlap the cabinet's outline.
    if (look.style == Style::pl)
        drawYoke(g, face, depth, look.finish);

    if (look.style == Style::bigHorn)
    {
        // This style lays out its own front: the woofer stands 4 units above the bottom and the
        // horn fills nearly all the height left over. It returns before drawTwoWayFront, so no
        // logo light or other detail is added.
        const float wooferR = W * 0.42f;
        drawWoofer(g, {face.getCentreX(), face.getBottom() - wooferR - 4.0f}, wooferR, look.finish);
        drawHorn(g, face.withHeight(H - wooferR * 2.0f - 8.0f).reduced(3.0f, 3.0f), look.finish);
        return;
    }
    drawTwoWayFront(g, look, face);
}

// Size is settled first, then one front is chosen by the first matching branch: line-array sub,
// grille, slot, two drivers, and last the single woofer with ports. The order matters, as a
// two-driver look with a grille style gets the tall box but the grille front. The subPorts style
// has no branch and ends in the last case.
void drawSub(juce::Graphics& g, const SpeakerLook& look)
{
    const float inch = (float) look.inches;
    const bool dbl = look.drivers > 1;
    // A single 18 gives W = 62 + 6 x 4.4 = 88.4 and H = 94.4. Two drivers use a fixed tall box,
    // whatever the inches.
    float W = dbl ? 60.0f : 62.0f + (inch - 12.0f) * 4.4f;
    float H = dbl ? 100.0f : W + 6.0f;
    if (look.kind == Kind::lineArraySub)
    {
        // The line-array sub replaces both sizes, so neither inches nor driver count affects it.
        // With its depth of 30 it spans 130 of the picture's 140 units.
        W = 100.0f;
        H = 54.0f;
    }
    const float depth = W * 0.3f;
    const juce::Rectangle<float> face(-(W + depth) * 0.5f, -H, W, H);
    drawBox(g, face, depth, look.finish, 3.0f);

    if (look.kind == Kind::lineArraySub)
    {
        // A wide woofer left of a port.
        g.setColour(colours::panel);
        // Rigging lugs standing on the middle of the top face.
        const float lugY = face.getY() - depth * 0.25f - 3.0f;
        g.fillRect(face.getX() + depth * 0.5f + 4.0f, lugY, 8.0f, 3.0f);
        g.fillRect(face.getRight() + depth * 0.5f - 12.0f, lugY, 8.0f, 3.0f);
        // With H = 54 the radius is 22.7. The woofer starts 8 units from the left edge and the
        // port 10 units after it ends, from about 63 to 85 of the 100 wide front.
        const float r = H * 0.42f;
        drawWoofer(g, {face.getX() + r + 8.0f, face.getCentreY()}, r, look.finish);
        const juce::Rectangle<float> port(face.getX() + 2.0f * r + 18.0f, face.getY() + 8.0f, 22.0f,
                                          H - 16.0f);
        g.setColour(juce::Colour(0xff050505));
        g.fillRoundedRectangle(port, 3.0f);
        g.setColour(colours::panel);
        g.drawRoundedRectangle(port, 3.0f, 0.8f);
        return;
    }

    if (look.style == Style::gd || look.style == Style::subGrille)
    {
        drawGrille(g, face, look.finish);
        g.setColour(juce::Colours::black.withAlpha(look.finish == Finish::white ? 0.12f : 0.35f));
        g.drawEllipse(juce::Rectangle<float>(W * 0.8f, W * 0.8f).withCentre(face.getCentre()), 1.2f);
        return;
    }
    if (look.style == Style::subSlot)
    {
        // A band-pass box: the driver hides inside, only the slot shows.
        const auto slot = face.reduced(W * 0.14f, H * 0.36f);
        g.setColour(juce::Colour(0xff050505));
        g.fillRoundedRectangle(slot, 4.0f);
        g.setColour(cabinetColours(look.finish).edge);
        g.drawRoundedRectangle(slot, 4.0f, 1.0f);
        return;
    }

    if (dbl || look.style == Style::subDouble)
    {
        // Here dbl means two drivers above each other in the tall box. The subDouble style alone
        // keeps the wide box, puts them side by side and adds a port.
        const float r = dbl ? W * 0.39f : W * 0.3f;
        if (dbl)
        {
            drawWoofer(g, {face.getCentreX(), face.getY() + H * 0.27f}, r, look.finish);
            drawWoofer(g, {face.getCentreX(), face.getY() + H * 0.73f}, r, look.finish);
        }
        else
        {
            drawWoofer(g, {face.getX() + W * 0.3f, face.getCentreY() - 4.0f}, r, look.finish);
            drawWoofer(g, {face.getX() + W * 0.7f, face.getCentreY() - 4.0f}, r, look.finish);
            drawPorts(g, face, 1, look.finish);
        }
        return;
    }

    // The woofer hangs from the top edge, with 0.08 W above it, so the space for the ports stays
    // at the bottom: 0.12 W + 6, or about 16.6 units for an 18.
    const float r = W * 0.4f;
    drawWoofer(g, {face.getCentreX(), face.getY() + r + W * 0.08f}, r, look.finish);
    drawPorts(g, face, look.style == Style::pl ? 1 : 2, look.finish);
    // Trimming 8 units off the bottom lifts the badge's centre to 13 units above the floor instead
    // of 5.
    if (look.logoLight)
        drawLogoLight(g, face.withTrimmedBottom(8.0f), look.finish);
}

// Four fixed-size elements hang from a bumper; only the finish is taken from the look. Everything
// is measured from top, which is -(16 x 4 + 18) = -82, and the last element then ends at y = -1.
void drawLineArray(juce::Graphics& g, const SpeakerLook& look)
{
    const float W = 80.0f, H = 16.0f, depth = 20.0f;
    const int elements = 4;
    const float top = -(H * (float) elements + 18.0f);

    // Bumper and its two chains.
    g.setColour(colours::panel);
    const float bumperLeft = -(W + depth) * 0.5f - 4.0f;
    g.drawLine(bumperLeft + 12.0f, top + 2.0f, bumperLeft + (W + depth) * 0.5f, top - 16.0f, 1.0f);
    g.drawLine(bumperLeft + W + depth - 12.0f, top + 2.0f, bumperLeft + (W + depth) * 0.5f, top - 16.0f,
               1.0f);
    g.fillEllipse(bumperLeft + (W + depth) * 0.5f - 2.0f, top - 19.0f, 4.0f, 4.0f);
    g.fillRect(bumperLeft, top + 1.0f, W + depth, 4.0f);

    for (int i = 0; i < elements; ++i)
    {
        // The offset grows with the square of the index, 0, 1.6, 6.4 and 14.4, which bends the
        // column into a curve. The further 4 units left match the bumper's.
        const float x = -(W + depth) * 0.5f + 1.6f * (float) (i * i) - 4.0f;
        const juce::Rectangle<float> face(x, top + 14.0f + (float) i * (H + 1.0f), W, H);
        drawBox(g, face, depth, look.finish, 2.0f);
        const float r = H * 0.4f;
        drawWoofer(g, {face.getX() + r + 4.0f, face.getCentreY()}, r, look.finish);
        drawWoofer(g, {face.getRight() - r - 4.0f, face.getCentreY()}, r, look.finish);
        drawHorn(g, face.withSizeKeepingCentre(W * 0.42f, H * 0.55f), look.finish);
    }
}

// Builds the wedge from two paths, since a leaning front is not a rectangle that drawBox could
// take. A 12-inch monitor has W = 80, H = 41.6 and depth 28.8, and each further inch adds 6 to the
// width.
void drawMonitor(juce::Graphics& g, const SpeakerLook& look)
{
    const float W = 80.0f + ((float) look.inches - 12.0f) * 6.0f;
    const float H = W * 0.52f;
    const float depth = W * 0.36f;
    const float lean = 6.0f; // the front leans back, so its top edge looks shorter
    const auto c = cabinetColours(look.finish);
    const float left = -(W + depth) * 0.5f, right = left + W;

    // A wedge: the side falls from the front's top edge to a low back.
    juce::Path side;
    // The side starts at the front's top right corner, which the lean has moved inwards, and
    // shares the bottom right corner, so the two faces meet without a gap.
    side.startNewSubPath(right - lean, -H);
    side.lineTo(right + depth, -H * 0.42f - depth * 0.3f);
    side.lineTo(right + depth, -depth * 0.3f);
    side.lineTo(right, 0.0f);
    side.closeSubPath();
    g.setColour(c.side);
    g.fillPath(side);
    g.setColour(c.edge);
    g.strokePath(side, juce::PathStrokeType(1.0f, juce::PathStrokeType::curved));

    juce::Path front;
    front.startNewSubPath(left, 0.0f);
    front.lineTo(right, 0.0f);
    front.lineTo(right - lean, -H);
    front.lineTo(left + lean, -H);
    front.closeSubPath();
    g.setGradientFill(juce::ColourGradient(c.frontTop, 0.0f, -H, c.frontBottom, 0.0f, 0.0f, false));
    g.fillPath(front);
    g.setColour(c.edge);
    g.strokePath(front, juce::PathStrokeType(1.0f, juce::PathStrokeType::curved));

    // Drivers foreshortened with the leaning front.
    const juce::Rectangle<float> face(left + lean, -H, W - 2.0f * lean, H);
    juce::Graphics::ScopedSaveState state(g);
    // Scaling about the face's middle flattens circles to 80% of their height without moving their
    // centres. It must come after the wedge is painted, as it affects everything drawn from here
    // on.
    g.addTransform(juce::AffineTransform::scale(1.0f, 0.8f, 0.0f, face.getCentreY()));
    const float r = H * 0.46f;
    if (look.style == Style::yv)
    {
        // Coaxial: the horn sits in the woofer's centre.
        drawWoofer(g, face.getCentre(), r, look.finish);
        drawHorn(g, juce::Rectangle<float>(r * 0.7f, r * 0.7f).withCentre(face.getCentre()), look.finish);
        g.setColour(colours::accent);
        g.fillRoundedRectangle(face.getRight() - 12.0f, face.getBottom() - 4.0f, 9.0f, 2.5f, 1.0f);
    }
    else
    {
        drawWoofer(g, {face.getX() + r + 3.0f, face.getCentreY()}, r, look.finish);
        // The horn fills what the woofer leaves: with the 68 wide face of a 12-inch monitor it
        // begins 47.3 units in and is 15.7 wide.
        const float hornLeft = face.getX() + 2.0f * r + 9.0f;
        drawHorn(g,
                 juce::Rectangle<float>(hornLeft, face.getY() + H * 0.22f, face.getRight() - 5.0f - hornLeft,
                                        H * 0.56f),
                 look.finish);
    }
}
} // namespace

// Splits the name by position: two series letters, the run of digits after them, and the part
// after the first dash. "PL12-64-W" becomes style pl, 12 inches, one driver, pattern 64 and white
// finish. Whether it is a subwoofer comes from the caller and is not read from the name.
SpeakerLook lookOfModel(const juce::String& name, bool subwoofer, bool frontLogo)
{
    SpeakerLook look;
    look.name = name;
    look.logoLight = frontLogo;
    look.finish = name.endsWith("-W") ? Finish::white : Finish::black;
    const auto series = name.substring(0, 2);
    const auto digits = name.substring(2).initialSectionContainingOnly("0123456789");
    look.inches = inchesOf(digits);
    // A leading 2 counts the drivers: "218" means two 18s, while "118" and "12" mean one driver.
    look.drivers = digits.startsWith("2") ? 2 : 1;

    if (series == "KX")
        look.style = Style::kx;
    else if (series == "MR")
        look.style = Style::mr;
    else if (series == "GD")
        look.style = Style::gd;
    else if (series == "PL")
        look.style = Style::pl;
    else if (series == "LW")
        look.style = Style::lw;
    else if (series == "YZ")
        look.style = Style::yz;
    else
        look.style = Style::yv;

    // The lw test has to come first, since that series has its own kinds for both cases. Series
    // letters that match nothing fall back to yv and so become monitors unless they are
    // subwoofers.
    if (look.style == Style::lw)
        look.kind = subwoofer ? Kind::lineArraySub : Kind::lineArray;
    else if (subwoofer)
        look.kind = Kind::sub;
    else if (look.style == Style::yz || look.style == Style::yv)
        look.kind = Kind::monitor;
    else
        look.kind = Kind::top;

    if (look.style == Style::mr)
    {
        look.hornWidth = 0.78f;
        look.hornHeight = 0.26f;
    }
    if (look.style == Style::pl)
    {
        // Dispersion after the first dash: 64 is 60 x 40 degrees, 96 is 90 x 60, 94 is 90 x 40.
        const auto pattern =
            name.fromFirstOccurrenceOf("-", false, false).upToFirstOccurrenceOf("-", false, false);
        if (pattern == "64")
        {
            look.hornWidth = 0.8f;
            look.hornHeight = 0.42f;
        }
        else if (pattern == "96")
        {
            look.hornWidth = 0.6f;
            look.hornHeight = 0.3f;
        }
        else if (pattern == "94")
        {
            look.hornWidth = 0.62f;
            look.hornHeight = 0.42f;
        }
    }
    return look;
}

// Reads fixed positions, so the label needs a three-letter prefix, then the style letter, then the
// number: "RefM8" gives "M" and 8. Finish, driver count, logo light and horn size keep their
// defaults.
SpeakerLook lookOfVoicing(const juce::String& label, bool subwoofer)
{
    SpeakerLook look;
    look.name = label;
    const auto letter = label.substring(3, 4);
    look.inches = label.substring(4).getIntValue();
    look.kind = subwoofer ? Kind::sub : Kind::top;
    if (subwoofer)
    {
        if (letter == "M" || letter == "V")
            look.style = Style::subPorts;
        else if (letter == "R")
            look.style = Style::subGrille;
        else if (letter == "Z")
            look.style = Style::subSlot;
        else
            look.style = Style::subDouble;
        return look;
    }
    const juce::String letters = "MKTWAHCYV";
    // The entries run parallel to the letters above and must be changed together with them. "H" is
    // at index 5 and picks bigHorn; an unknown letter gives -1, which jmax turns into 0, so it
    // becomes a domeMonitor.
    const Style styles[] = {Style::domeMonitor, Style::classicHorn, Style::slim,
                            Style::grilleFront, Style::trapezoid,   Style::bigHorn,
                            Style::coaxial,     Style::ringed,      Style::grilleFront};
    look.style = styles[juce::jmax(0, letters.indexOf(letter))];
    return look;
}

void drawCabinet(juce::Graphics& g, const SpeakerLook& look, juce::Point<float> bottomCentre, float scale)
{
    juce::Graphics::ScopedSaveState state(g);
    // Scaling comes before the move, so the local origin on the floor line lands exactly on
    // bottomCentre at any scale. The saved state undoes the transform on return.
    g.addTransform(juce::AffineTransform::scale(scale).translated(bottomCentre));
    switch (look.kind)
    {
    case Kind::top:
        drawTop(g, look);
        break;
    case Kind::sub:
    case Kind::lineArraySub:
        drawSub(g, look);
        break;
    case Kind::lineArray:
        drawLineArray(g, look);
        break;
    case Kind::monitor:
        drawMonitor(g, look);
        break;
    }
}

void drawSpeakerPicture(juce::Graphics& g, const SpeakerLook& look)
{
    // The floor point is in the middle of the 140 wide picture, 4 units above the caption. The
    // painters' height limits are chosen against this 111.
    const juce::Point<float> foot{70.0f, 111.0f};
    // A line array hangs, so it gets no floor shadow. For the others the shadow goes first, to lie
    // under the cabinet.
    if (look.kind != Kind::lineArray)
    {
        g.setColour(juce::Colours::black.withAlpha(0.45f));
        g.fillEllipse(juce::Rectangle<float>(104.0f, 7.0f).withCentre(foot.translated(4.0f, -1.0f)));
    }
    drawCabinet(g, look, foot, 1.0f);
    drawCentredText(g, look.name, {0.0f, 115.0f, 140.0f, 14.0f}, Fonts::bold(12.0f), colours::label);
}

} // namespace pictures
