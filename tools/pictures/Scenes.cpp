/*
 * Paints the editor's scenery: an empty room, the speaker placements laid over it, the throw of a
 * line array, a spotlight and a stack of subwoofers. Each public function paints with fixed
 * coordinates into the Graphics it is given and keeps nothing between calls. Room and placements
 * are separate pictures that must line up, so both take their geometry from the back wall
 * constants, the placements mostly through the small depth functions. Within a function the order
 * of calls is the stacking order: light and shadow first, solid bodies later.
 */
#include "Scenes.h"
#include "Speakers.h"

namespace pictures
{
namespace
{
// The room: the back wall spans (30, 38) to (110, 140); depth t runs from 0 at the open front to 1 at the
// back.
constexpr float backLeft = 30.0f, backRight = 110.0f, backTop = 38.0f, backBottom = 140.0f;

// Floor height at depth t, in a straight line from 180 at the front to 140 at the back wall. At t
// = 0.45 the floor is at 180 - 18 = 162.
float floorY(float t)
{
    return 180.0f + (backBottom - 180.0f) * t;
}
// The ceiling line falls from 0 at the front to 38 at the back wall, so t = 0.5 gives 19.
float ceilingY(float t)
{
    return backTop * t;
}
// The left wall moves in from 0 to 30 with depth. The room is symmetrical, so the right wall at
// the same depth is at 140 minus this value.
float leftWallX(float t)
{
    return backLeft * t;
}

SpeakerLook genericTop()
{
    auto look = lookOfModel("KX12", false, false);
    return look;
}

SpeakerLook genericSub()
{
    return lookOfModel("KX18B", true, false);
}

/** A soft light behind the placed speaker, so that it stands out from the dark room. */
void drawHalo(juce::Graphics& g, juce::Point<float> centre, float radius)
{
    // A radial gradient whose second point lies one radius to the right. It reaches zero alpha
    // exactly at the edge of the ellipse filled below, so no rim shows.
    g.setGradientFill(juce::ColourGradient(colours::lightBlue.withAlpha(0.30f), centre.x, centre.y,
                                           colours::lightBlue.withAlpha(0.0f), centre.x + radius, centre.y,
                                           true));
    g.fillEllipse(juce::Rectangle<float>(radius * 2.0f, radius * 2.0f).withCentre(centre));
}

// A flat ellipse centred on the foot point, its height 16 percent of its width to suggest the
// floor's slant: 34 wide is about 5.4 high.
void drawFootShadow(juce::Graphics& g, juce::Point<float> foot, float width)
{
    g.setColour(juce::Colours::black.withAlpha(0.5f));
    g.fillEllipse(juce::Rectangle<float>(width, width * 0.16f).withCentre(foot));
}
} // namespace

// Fills the five surfaces first and draws the boards and edges over them, so neighbouring fills
// cannot cover a line.
void drawRoom(juce::Graphics& g)
{
    const juce::Point<float> tl{0, 0}, tr{140, 0}, bl{0, 180}, br{140, 180};
    const juce::Point<float> btl{backLeft, backTop}, btr{backRight, backTop}, bbl{backLeft, backBottom},
        bbr{backRight, backBottom};

    // The corners must be given in order around the outline; swapping two neighbours would make
    // the shape cross itself.
    auto quad = [&g](juce::Point<float> a, juce::Point<float> b, juce::Point<float> c, juce::Point<float> d,
                     juce::Colour fill)
    {
        juce::Path p;
        p.addQuadrilateral(a.x, a.y, b.x, b.y, c.x, c.y, d.x, d.y);
        g.setColour(fill);
        g.fillPath(p);
    };
    quad(tl, tr, btr, btl, juce::Colour(0xff1d1e1e));   // ceiling
    quad(tl, btl, bbl, bl, juce::Colour(0xff1a1b1b));   // left wall
    quad(tr, br, bbr, btr, juce::Colour(0xff1a1b1b));   // right wall
    quad(btl, btr, bbr, bbl, juce::Colour(0xff1f2020)); // back wall
    // The floor is filled on its own because it needs a gradient, lighter at the back wall and
    // darker towards the viewer. Both points share x = 70, so the shade changes only with height.
    g.setGradientFill(juce::ColourGradient(juce::Colour(0xff262727), 70, backBottom, juce::Colour(0xff1b1c1c),
                                           70, 180, false));
    juce::Path floor;
    floor.addQuadrilateral(bbl.x, bbl.y, bbr.x, bbr.y, br.x, br.y, bl.x, bl.y);
    g.fillPath(floor);

    // Floor boards converge on the vanishing point.
    g.setColour(colours::panel.withAlpha(0.22f));
    // Each board line joins the same fraction of the back edge and the front edge. Since these are
    // 80 and 140 wide, the lines extended upwards would meet at x = 70, y of about 87. The
    // fractions 0 and 1 are left out, being the edges of the side walls.
    for (int i = 1; i < 6; ++i)
    {
        const float u = (float) i / 6.0f;
        g.drawLine(backLeft + (backRight - backLeft) * u, backBottom, 140.0f * u, 180.0f, 0.8f);
    }
    // Cross lines at three depths. At t = 0.25 the line lies at y = 170 and runs from 7.5 to
    // 132.5, meeting both walls.
    for (float t : {0.25f, 0.5f, 0.75f})
        g.drawLine(leftWallX(t), floorY(t), 140.0f - leftWallX(t), floorY(t), 0.8f);

    g.setColour(colours::panel);
    g.drawRect(juce::Rectangle<float>(btl, bbr), 1.0f);
    g.drawLine({tl, btl}, 1.0f);
    g.drawLine({tr, btr}, 1.0f);
    g.drawLine({bl, bbl}, 1.0f);
    g.drawLine({br, bbr}, 1.0f);
}

// Paints only the speaker with its light, shadow and mounting, so the result can be laid over the
// room. Speakers further back get a smaller scale: the front subwoofer uses 0.4, those at the back
// wall 0.34.
void drawPlacement(juce::Graphics& g, Placement placement)
{
    const auto top = genericTop();
    const auto sub = genericSub();
    const float s = 0.42f;

    switch (placement)
    {
    case Placement::stand:
    {
        // The ground is at 162 here and the speaker's lower end 46 above it, at 116. Pole, legs
        // and halo all hang on these two values, so moving t shifts the whole group.
        const float t = 0.45f, x = 70.0f, ground = floorY(t);
        const float speakerBottom = ground - 46.0f;
        drawHalo(g, {x + 2.0f, speakerBottom - 16.0f}, 30.0f);
        drawFootShadow(g, {x, ground}, 34.0f);
        g.setColour(colours::label);
        g.drawLine(x, speakerBottom, x, ground - 12.0f, 2.0f);
        g.drawLine(x, ground - 14.0f, x - 13.0f, ground, 1.5f);
        g.drawLine(x, ground - 14.0f, x + 13.0f, ground, 1.5f);
        g.drawLine(x, ground - 14.0f, x + 2.0f, ground - 3.0f, 1.5f);
        drawCabinet(g, top, {x + 2.0f, speakerBottom}, s);
        break;
    }
    case Placement::free:
    {
        const float t = 0.45f, x = 70.0f, ceiling = ceilingY(t);
        const float speakerBottom = 86.0f;
        drawHalo(g, {x + 2.0f, speakerBottom - 16.0f}, 30.0f);
        g.setColour(colours::label);
        // The two suspension lines start at the ceiling of the same depth, about y = 17. The
        // cabinet is drawn after them and hides whatever part of them it overlaps.
        g.drawLine(x - 12.0f, ceiling, x - 7.0f, speakerBottom - 34.0f, 1.0f);
        g.drawLine(x + 16.0f, ceiling, x + 10.0f, speakerBottom - 38.0f, 1.0f);
        drawCabinet(g, top, {x + 2.0f, speakerBottom}, s);
        // The shadow stays on the floor at 162 although the speaker ends at 86; this gap is what
        // makes the speaker look hung.
        drawFootShadow(g, {x + 2.0f, floorY(t)}, 30.0f);
        break;
    }
    case Placement::wall:
    {
        // At half depth the wall is at x = 15. The bracket starts there, and the cabinet is drawn
        // last so that it lies in front of the arm.
        const float t = 0.5f, wall = leftWallX(t);
        drawHalo(g, {wall + 28.0f, 68.0f}, 30.0f);
        g.setColour(colours::label);
        g.fillRect(wall, 58.0f, 3.0f, 14.0f);
        g.drawLine(wall + 2.0f, 65.0f, wall + 14.0f, 67.0f, 2.0f);
        drawCabinet(g, top, {wall + 28.0f, 84.0f}, s);
        break;
    }
    case Placement::ceiling:
    {
        // Lying on its side against the ceiling; the same picture drawn lower shows it lying on the floor.
        juce::Graphics::ScopedSaveState state(g);
        const float halfWidth = 15.0f;
        // Drawn before the transform is added, because its position is in room coordinates.
        drawHalo(g, {57.0f, ceilingY(0.6f) + halfWidth}, 28.0f);
        // A quarter turn maps (x, y) to (-y, x), so what pointed up from the cabinet's anchor now
        // points right. The anchor then moves to (40, 37.8), which is 15 below the ceiling at
        // depth 0.6. The saved state removes the transform when the case ends.
        g.addTransform(juce::AffineTransform::rotation(juce::MathConstants<float>::halfPi)
                           .translated(40.0f, ceilingY(0.6f) + halfWidth));
        drawCabinet(g, top, {0.0f, 0.0f}, s);
        break;
    }
    case Placement::corner:
    {
        drawHalo(g, {backLeft + 12.0f, backTop + 18.0f}, 24.0f);
        drawCabinet(g, top, {backLeft + 11.0f, backTop + 32.0f}, 0.34f);
        g.setColour(colours::label);
        g.drawLine(backLeft, backTop + 14.0f, backLeft + 4.0f, backTop + 16.0f, 2.0f);
        break;
    }
    case Placement::subFront:
    {
        const float ground = floorY(0.35f);
        drawHalo(g, {70.0f, ground - 18.0f}, 34.0f);
        drawFootShadow(g, {72.0f, ground}, 48.0f);
        drawCabinet(g, sub, {70.0f, ground}, 0.4f);
        break;
    }
    case Placement::subWall:
    {
        drawHalo(g, {70.0f, backBottom - 14.0f}, 28.0f);
        drawFootShadow(g, {72.0f, backBottom + 1.0f}, 40.0f);
        drawCabinet(g, sub, {70.0f, backBottom + 1.0f}, 0.34f);
        break;
    }
    case Placement::subCorner:
    {
        drawHalo(g, {backLeft + 16.0f, backBottom - 14.0f}, 28.0f);
        drawFootShadow(g, {backLeft + 18.0f, backBottom + 1.0f}, 40.0f);
        drawCabinet(g, sub, {backLeft + 16.0f, backBottom + 1.0f}, 0.34f);
        break;
    }
    }
}

// Builds the array element by element, then paints the beams, and the bodies last so that they
// cover the points where the beams start.
void drawThrow(juce::Graphics& g, bool shortThrow)
{
    const float floor = 166.0f;
    const int elements = 6;
    const float h = 13.0f, depth = 30.0f;

    // Audience on the floor.
    g.setColour(colours::panel.withAlpha(0.9f));
    g.drawLine(0.0f, floor + 0.5f, 285.0f, floor + 0.5f, 1.0f);
    for (float x = 84.0f; x < 280.0f; x += 13.0f)
    {
        g.setColour(colours::panel.withAlpha(0.6f));
        g.fillEllipse(x - 3.0f, floor - 13.0f, 6.0f, 6.0f);
        g.fillRoundedRectangle(x - 4.0f, floor - 7.0f, 8.0f, 7.0f, 2.0f);
    }

    // Truss and bumper.
    g.setColour(colours::panel);
    g.fillRect(0.0f, 4.0f, 285.0f, 2.0f);
    g.drawLine(46.0f, 6.0f, 46.0f, 16.0f, 1.5f);
    g.fillRect(24.0f, 16.0f, 40.0f, 4.0f);

    // The top front corner of the next element. Each element is attached to the bottom front
    // corner of the one above, so the chain bends without gaps.
    juce::Point<float> hinge{62.0f, 21.0f};
    // A short throw curves the array down onto the near seats; a long throw keeps it straight to reach the
    // back.
    float angle = shortThrow ? 0.22f : 0.06f;
    const float splay = shortThrow ? 0.12f : 0.012f;

    struct Beam
    {
        juce::Point<float> origin;
        float angle;
    };
    std::vector<Beam> beams;
    std::vector<juce::Path> bodies;
    for (int i = 0; i < elements; ++i)
    {
        // Element in its own frame: front face at x = 0 from y = 0 to h, body tapering to the back.
        juce::Path body;
        body.startNewSubPath(0.0f, 0.0f);
        body.lineTo(0.0f, h);
        body.lineTo(-depth, h * 0.85f);
        body.lineTo(-depth, h * 0.1f);
        body.closeSubPath();
        const auto toWorld = juce::AffineTransform::rotation(angle).translated(hinge);
        body.applyTransform(toWorld);
        bodies.push_back(body);

        // The beam starts at the middle of the front face. That point and the bottom corner go
        // through the same transform as the body, so they stay on it when it tilts.
        juce::Point<float> mid{0.0f, h * 0.5f}, bottom{0.0f, h};
        mid.applyTransform(toWorld);
        bottom.applyTransform(toWorld);
        beams.push_back({mid, angle});
        hinge = bottom;
        // The step grows with each element, so the lower ones bend more. A short throw runs 0.22,
        // 0.28, 0.40, 0.58, 0.82, 1.12; a long throw only goes from 0.06 to 0.15.
        angle += splay * (float) (i + 1) / 2.0f;
    }

    // Coverage: each element throws a narrow vertical beam to where it meets the floor.
    for (const auto& beam : beams)
    {
        const float spreadAngle = 0.05f;
        juce::Path wedge;
        wedge.startNewSubPath(beam.origin);
        for (float a : {beam.angle - spreadAngle, beam.angle + spreadAngle})
        {
            const float dx = std::cos(a), dy = std::sin(a);
            // The ray ends at the floor or at the right edge, whichever comes first. The lowest
            // short-throw beam meets the floor after about 95, the top long-throw beam the edge
            // after about 224. A ray that is level or rising never meets the floor, so it takes
            // the edge alone, which also avoids dividing by almost zero. Dividing by dx needs
            // angles below a quarter turn; the steepest here is 1.17.
            const float reach = dy > 0.001f
                                    ? juce::jmin((floor - beam.origin.y) / dy, (285.0f - beam.origin.x) / dx)
                                    : (285.0f - beam.origin.x) / dx;
            wedge.lineTo(beam.origin + juce::Point<float>(dx, dy) * reach);
        }
        wedge.closeSubPath();
        // The fill is faint on purpose of overlap: where several wedges cross, their alpha adds up
        // and the area looks brighter.
        g.setColour(colours::accent.withAlpha(0.13f));
        g.fillPath(wedge);
        const float dx = std::cos(beam.angle), dy = std::sin(beam.angle);
        const float reach = dy > 0.001f
                                ? juce::jmin((floor - beam.origin.y) / dy, (285.0f - beam.origin.x) / dx)
                                : (285.0f - beam.origin.x) / dx;
        g.setColour(colours::lightBlue.withAlpha(0.55f));
        g.drawLine({beam.origin, beam.origin + juce::Point<float>(dx, dy) * reach}, 0.8f);
    }

    for (const auto& body : bodies)
    {
        g.setColour(juce::Colour(0xff2a2b2b));
        g.fillPath(body);
        g.setColour(colours::label);
        g.strokePath(body, juce::PathStrokeType(1.0f));
    }

    g.setColour(colours::label);
    g.setFont(Fonts::bold(11.0f));
    g.drawText(shortThrow ? "SHORT THROW" : "LONG THROW",
               juce::Rectangle<float>(140.0f, 168.0f, 142.0f, 13.0f), juce::Justification::centredRight,
               false);
    g.setColour(colours::lightBlue);
    g.setFont(Fonts::sans(11.0f));
    g.drawText(shortThrow ? "wide and near" : "narrow and far",
               juce::Rectangle<float>(4.0f, 168.0f, 130.0f, 13.0f), juce::Justification::centredLeft, false);
}

// centreX is the axis of lamp, cone and pool alike. The cone opens to 70 on either side at the
// floor, so a centre of 74 covers x from 4 to 144. The tint's own alpha has no effect, as each use
// sets a new one.
void drawSpotlight(juce::Graphics& g, float centreX, juce::Colour tint)
{
    const float floor = 168.0f;
    juce::Path cone;
    cone.startNewSubPath(centreX - 9.0f, 8.0f);
    cone.lineTo(centreX + 9.0f, 8.0f);
    cone.lineTo(centreX + 70.0f, floor);
    cone.lineTo(centreX - 70.0f, floor);
    cone.closeSubPath();
    g.setGradientFill(juce::ColourGradient(tint.withAlpha(0.16f), centreX, 8.0f, tint.withAlpha(0.05f),
                                           centreX, floor, false));
    g.fillPath(cone);

    // The glow reaches zero at 74, just inside the ellipse's half width of 75, so its left and
    // right ends fade out without an edge.
    juce::ColourGradient pool(tint.withAlpha(0.22f), centreX, floor, tint.withAlpha(0.0f), centreX + 74.0f,
                              floor, true);
    g.setGradientFill(pool);
    g.fillEllipse(juce::Rectangle<float>(150.0f, 20.0f).withCentre({centreX, floor}));

    // The lamp.
    juce::Path lamp;
    lamp.addQuadrilateral(centreX - 7.0f, 0.0f, centreX + 7.0f, 0.0f, centreX + 10.0f, 8.0f, centreX - 10.0f,
                          8.0f);
    g.setColour(juce::Colour(0xff2a2b2b));
    g.fillPath(lamp);
    g.setColour(colours::panel);
    g.strokePath(lamp, juce::PathStrokeType(1.0f));
    g.setColour(tint.withAlpha(0.9f));
    g.fillRect(centreX - 8.0f, 7.0f, 16.0f, 1.5f);
}

void drawSubStack(juce::Graphics& g, bool cardioid)
{
    const float boxW = 74.0f, boxH = 34.0f, left = 56.0f, floor = 150.0f;
    g.setColour(colours::panel);
    g.drawLine(10.0f, floor + 0.5f, 210.0f, floor + 0.5f, 1.0f);

    for (int i = 0; i < 3; ++i)
    {
        // Only the middle of the three boxes turns round, and only in the cardioid picture.
        const bool rear = cardioid && i == 1;
        // Box 0 is the top one, starting at 150 - 3 * 34 = 48. Taking 1 off the height leaves a
        // thin gap between boxes.
        const juce::Rectangle<float> box(left, floor - boxH * (float) (3 - i), boxW, boxH - 1.0f);
        g.setColour(juce::Colour(0xff262727));
        g.fillRoundedRectangle(box, 2.0f);
        g.setColour(colours::label);
        g.drawRoundedRectangle(box.reduced(0.5f), 2.0f, 1.0f);

        // The driver in section: cone widening towards the baffle it fires through.
        const float baffle = rear ? box.getX() + 3.0f : box.getRight() - 3.0f;
        // Points from the baffle into the box, so one set of cone coordinates serves both
        // directions. The path is left open on the baffle side.
        const float dir = rear ? 1.0f : -1.0f;
        juce::Path cone;
        cone.startNewSubPath(baffle, box.getY() + 4.0f);
        cone.lineTo(baffle + dir * 16.0f, box.getCentreY() - 4.0f);
        cone.lineTo(baffle + dir * 16.0f, box.getCentreY() + 4.0f);
        cone.lineTo(baffle, box.getBottom() - 4.0f);
        g.setColour(rear ? colours::orange : colours::lightBlue);
        g.strokePath(cone, juce::PathStrokeType(1.5f));
        // The magnet is 7 wide, so a centre at 19.5 puts its near side at 16, exactly where the
        // cone ends.
        g.fillRect(juce::Rectangle<float>(7.0f, 10.0f).withCentre({baffle + dir * 19.5f, box.getCentreY()}));
        g.fillRect(rear ? box.getX() : box.getRight() - 2.0f, box.getY() + 2.0f, 2.0f,
                   box.getHeight() - 4.0f);
    }

    // One and a half box heights above the floor is the middle of the stack, y = 99. The arcs
    // behind the stack and the cross use the same height.
    const juce::Point<float> front{left + boxW + 6.0f, floor - boxH * 1.5f};
    drawSoundArcs(g, front, 0.0f, 0.75f, 12.0f, 12.0f, 4, colours::accent, 2.0f);
    drawCentredText(g, "front", {left + boxW + 20.0f, floor + 2.0f, 60.0f, 12.0f}, Fonts::sans(11.0f),
                    colours::label);
    drawCentredText(g, "rear", {left - 60.0f, floor + 2.0f, 60.0f, 12.0f}, Fonts::sans(11.0f),
                    colours::label);
    if (cardioid)
    {
        // Behind the stack the turned-round driver cancels the others.
        const juce::Point<float> back{left - 6.0f, floor - boxH * 1.5f};
        // An angle of pi turns the arcs to the left. They are fewer, thinner and paler than those
        // in front, and the red cross is drawn after them to stay on top.
        drawSoundArcs(g, back, juce::MathConstants<float>::pi, 0.6f, 10.0f, 8.0f, 2,
                      colours::orange.withAlpha(0.6f), 1.2f);
        g.setColour(colours::red);
        const juce::Point<float> mark{left - 34.0f, floor - boxH * 1.5f};
        g.drawLine(mark.x - 6.0f, mark.y - 6.0f, mark.x + 6.0f, mark.y + 6.0f, 2.0f);
        g.drawLine(mark.x - 6.0f, mark.y + 6.0f, mark.x + 6.0f, mark.y - 6.0f, 2.0f);
    }
}

} // namespace pictures
