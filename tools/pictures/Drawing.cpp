/*
 * Paints the building blocks of the pictures (cabinets, drivers, grilles, text, arcs and arrows)
 * straight into the caller's Graphics. Fonts::load fills two shared typeface pointers, and sans
 * and bold build fonts from them, so it has to succeed before text is drawn. The cabinet parts
 * take their shared colours from cabinetColours and paint from back to front, so the order of the
 * calls decides what stays visible. The painters don't save the context, so the colour, gradient
 * or font they set last is still active when they return.
 */
#include "Drawing.h"

namespace pictures
{
namespace
{
// Null until Fonts::load runs. The Ptr is reference counted, so fonts built from a face share it.
juce::Typeface::Ptr regularFace, boldFace;

juce::Typeface::Ptr loadFace(const juce::File& file)
{
    juce::MemoryBlock bytes;
    // An unreadable file gives null, which makes Fonts::load go on to the next family.
    if (!file.loadFileAsData(bytes))
        return nullptr;
    // The face comes from the bytes in memory, so the font needn't be installed on the machine.
    return juce::Typeface::createSystemTypefaceFor(bytes.getData(), bytes.getSize());
}
} // namespace

bool Fonts::load(const juce::File& folder)
{
    // The editor's own subset where the folder has it, else the faces it is cut from: the same outlines.
    for (const char* family : {"KorvaneSans", "LiberationSans"})
    {
        // Both pointers are overwritten on each pass, so a family with just one of its two files
        // is never mixed with the other family.
        regularFace = loadFace(folder.getChildFile(juce::String(family) + "-Regular.ttf"));
        boldFace = loadFace(folder.getChildFile(juce::String(family) + "-Bold.ttf"));
        if (regularFace != nullptr && boldFace != nullptr)
            return true;
    }
    // After false the pointers hold the last family's results, and one of them may still be set.
    return false;
}

juce::Font Fonts::sans(float height)
{
    return juce::Font(regularFace).withHeight(height);
}

juce::Font Fonts::bold(float height)
{
    return juce::Font(boldFace).withHeight(height);
}

CabinetColours cabinetColours(Finish finish)
{
    // The values follow the field order of CabinetColours. The white set has an edge darker than
    // its faces and the black set has one lighter than its faces, so outlines show on both.
    if (finish == Finish::white)
        return {juce::Colour(0xfff2f3ef), juce::Colour(0xffd9dbd5), juce::Colour(0xffb9bcb6),
                juce::Colour(0xfffafbf8), juce::Colour(0xff8d8f8a), juce::Colour(0xffc9cbc5)};
    return {juce::Colour(0xff2e2f2f), juce::Colour(0xff1f2020), juce::Colour(0xff141414),
            juce::Colour(0xff3a3b3b), colours::panel,           juce::Colour(0xff3c3d3d)};
}

juce::Rectangle<float> drawBox(juce::Graphics& g, juce::Rectangle<float> front, float depth, Finish finish,
                               float corner)
{
    const auto c = cabinetColours(finish);
    // A depth of 20 moves the back edges 20 pixels right and 10 up. The drawing therefore reaches
    // outside the front rectangle, and the caller has to leave that room.
    const float rise = depth * 0.5f;

    juce::Path side;
    // Starts one pixel inside the front, which is painted later and covers the overlap, so no
    // background shows along the joint. The top face does the same with its one pixel downwards.
    side.startNewSubPath(front.getRight() - 1.0f, front.getY());
    side.lineTo(front.getRight() + depth, front.getY() - rise);
    side.lineTo(front.getRight() + depth, front.getBottom() - rise);
    side.lineTo(front.getRight() - 1.0f, front.getBottom());
    side.closeSubPath();
    g.setColour(c.side);
    g.fillPath(side);

    juce::Path top;
    top.startNewSubPath(front.getX(), front.getY() + 1.0f);
    top.lineTo(front.getX() + depth, front.getY() - rise);
    top.lineTo(front.getRight() + depth, front.getY() - rise);
    top.lineTo(front.getRight(), front.getY() + 1.0f);
    top.closeSubPath();
    g.setColour(c.top);
    g.fillPath(top);

    g.setColour(c.edge);
    // Stroked before the front is filled, so the front hides the inner halves of these outlines.
    g.strokePath(side, juce::PathStrokeType(1.0f, juce::PathStrokeType::curved));
    g.strokePath(top, juce::PathStrokeType(1.0f, juce::PathStrokeType::curved));

    g.setGradientFill(juce::ColourGradient(c.frontTop, front.getX(), front.getY(), c.frontBottom,
                                           front.getX(), front.getBottom(), false));
    g.fillRoundedRectangle(front, corner);
    g.setColour(c.edge);
    // A stroke is centred on its path, so insetting by half its width keeps the line inside the
    // front.
    g.drawRoundedRectangle(front.reduced(0.5f), corner, 1.0f);
    return front;
}

// Stacks ever smaller discs, each leaving a ring of the one below. A radius of 50 gives a surround
// of 45, a cone of 38 and a dust cap of 13.
void drawWoofer(juce::Graphics& g, juce::Point<float> centre, float radius, Finish finish)
{
    const auto c = cabinetColours(finish);
    auto circle = [centre](float r) { return juce::Rectangle<float>(r * 2.0f, r * 2.0f).withCentre(centre); };

    // Mounting ring, surround, cone, dust cap.
    g.setColour(finish == Finish::white ? juce::Colour(0xffa9aca6) : juce::Colour(0xff0c0c0c));
    g.fillEllipse(circle(radius));
    g.setColour(c.edge.withAlpha(0.8f));
    g.drawEllipse(circle(radius - 0.5f), 1.0f);

    const float surround = radius * 0.9f;
    // Runs from light at the upper left to dark at the lower right, so the surround looks lit from
    // that side. The dust cap repeats this direction.
    g.setGradientFill(juce::ColourGradient(juce::Colour(0xff3a3b3b), centre.x - surround * 0.5f,
                                           centre.y - surround * 0.5f, juce::Colour(0xff0e0e0e),
                                           centre.x + surround * 0.6f, centre.y + surround * 0.6f, false));
    g.fillEllipse(circle(surround));

    const float cone = radius * 0.76f;
    // The last argument makes this gradient radial: darkest in the centre and lighter at the rim,
    // which makes the cone look hollow. The second point only sets its radius.
    juce::ColourGradient coneFill(juce::Colour(0xff121212), centre.x, centre.y, juce::Colour(0xff2f3030),
                                  centre.x + cone, centre.y, true);
    g.setGradientFill(coneFill);
    g.fillEllipse(circle(cone));
    g.setColour(juce::Colour(0xff4a4b4b).withAlpha(0.6f));
    g.drawEllipse(circle(cone), 0.8f);
    g.setColour(juce::Colour(0xff000000).withAlpha(0.35f));
    g.drawEllipse(circle(cone * 0.62f), 0.8f);

    const float cap = radius * 0.26f;
    g.setGradientFill(juce::ColourGradient(juce::Colour(0xff5a5b5b), centre.x - cap * 0.5f,
                                           centre.y - cap * 0.6f, juce::Colour(0xff151515),
                                           centre.x + cap * 0.7f, centre.y + cap * 0.8f, false));
    g.fillEllipse(circle(cap));
    g.setColour(juce::Colours::white.withAlpha(0.18f));
    g.drawEllipse(circle(cap), 0.6f);
}

void drawHorn(juce::Graphics& g, juce::Rectangle<float> mouth, Finish finish)
{
    const auto c = cabinetColours(finish);
    // Taken from the shorter side, so a wide, flat mouth keeps modest corners: 60 x 30 gives 5.4.
    const float corner = juce::jmin(mouth.getWidth(), mouth.getHeight()) * 0.18f;
    g.setColour(finish == Finish::white ? juce::Colour(0xff9fa29c) : juce::Colour(0xff0b0b0b));
    g.fillRoundedRectangle(mouth, corner);

    const auto throat = mouth.withSizeKeepingCentre(mouth.getWidth() * 0.26f, mouth.getHeight() * 0.32f);
    juce::ColourGradient depth(juce::Colour(0xff303131), mouth.getCentreX(), mouth.getY(),
                               juce::Colour(0xff080808), mouth.getCentreX(), mouth.getBottom(), false);
    g.setGradientFill(depth);
    // The 1.5 pixel inset leaves a rim of the finish-dependent colour around the dark flare.
    g.fillRoundedRectangle(mouth.reduced(1.5f), corner * 0.8f);

    g.setColour(juce::Colour(0xff4f5050).withAlpha(0.7f));
    const auto inner = mouth.reduced(1.5f);
    // Four lines join the corners of the flare to those of the throat and suggest depth. The
    // throat is filled after them, so it covers their inner ends.
    g.drawLine({inner.getTopLeft(), throat.getTopLeft()}, 0.8f);
    g.drawLine({inner.getTopRight(), throat.getTopRight()}, 0.8f);
    g.drawLine({inner.getBottomLeft(), throat.getBottomLeft()}, 0.8f);
    g.drawLine({inner.getBottomRight(), throat.getBottomRight()}, 0.8f);
    g.setColour(juce::Colour(0xff030303));
    g.fillRect(throat);
    g.setColour(c.edge.withAlpha(0.9f));
    g.drawRoundedRectangle(mouth.reduced(0.5f), corner, 1.0f);
}

void drawDome(juce::Graphics& g, juce::Point<float> centre, float radius, Finish finish)
{
    const auto c = cabinetColours(finish);
    auto circle = [centre](float r) { return juce::Rectangle<float>(r * 2.0f, r * 2.0f).withCentre(centre); };
    g.setColour(juce::Colour(0xff0c0c0c));
    g.fillEllipse(circle(radius));
    g.setColour(c.edge);
    g.drawEllipse(circle(radius - 0.5f), 1.0f);
    // The highlight sits up and to the left, as on the woofer: for radius 10 the gradient starts 3
    // left and 3.5 above the centre, on a dome of radius 5.5.
    g.setGradientFill(juce::ColourGradient(juce::Colour(0xff8a8b8b), centre.x - radius * 0.3f,
                                           centre.y - radius * 0.35f, juce::Colour(0xff202020),
                                           centre.x + radius * 0.4f, centre.y + radius * 0.5f, false));
    g.fillEllipse(circle(radius * 0.55f));
}

void drawGrille(juce::Graphics& g, juce::Rectangle<float> face, Finish finish)
{
    const auto area = face.reduced(3.0f);
    g.setColour(finish == Finish::white ? juce::Colour(0xffe4e6e1) : juce::Colour(0xff222323));
    g.fillRoundedRectangle(area, 2.0f);
    g.setColour(finish == Finish::white ? juce::Colour(0xffa6a8a3) : juce::Colour(0xff0e0e0e));
    // Rows are 3 pixels apart, and fmod over 6 shifts alternate rows by half a hole spacing. For a
    // face at y 0 the rows fall at 5, 8 and 11, giving remainders 5, 2 and 5, so the first and
    // third are shifted by 1.5.
    for (float y = area.getY() + 2.0f; y < area.getBottom() - 1.0f; y += 3.0f)
        for (float x = area.getX() + 2.0f + (std::fmod(y, 6.0f) < 3.0f ? 0.0f : 1.5f);
             x < area.getRight() - 1.0f; x += 3.0f)
            g.fillEllipse(x - 0.7f, y - 0.7f, 1.4f, 1.4f);
    g.setColour(cabinetColours(finish).edge.withAlpha(0.7f));
    g.drawRoundedRectangle(area, 2.0f, 0.8f);
}

void drawPorts(juce::Graphics& g, juce::Rectangle<float> face, int count, Finish finish)
{
    // The slots share 70% of the width and the rest is split into count + 1 equal gaps. A face 100
    // wide with 2 slots gets slots of 35 and gaps of 10, starting at 10 and 55.
    const float slotW = face.getWidth() * 0.7f / (float) count;
    const float gap = (face.getWidth() - slotW * (float) count) / (float) (count + 1);
    for (int i = 0; i < count; ++i)
    {
        const juce::Rectangle<float> slot(face.getX() + gap + (float) i * (slotW + gap),
                                          face.getBottom() - 9.0f, slotW, 4.5f);
        g.setColour(juce::Colour(0xff050505));
        g.fillRoundedRectangle(slot, 2.0f);
        g.setColour(cabinetColours(finish).edge.withAlpha(0.7f));
        g.drawRoundedRectangle(slot, 2.0f, 0.7f);
    }
}

void drawCentredText(juce::Graphics& g, const juce::String& text, juce::Rectangle<float> box,
                     const juce::Font& font, juce::Colour colour)
{
    g.setColour(colour);
    g.setFont(font);
    // The false turns off the ellipsis, so the box must be wide enough for the whole text.
    g.drawText(text, box, juce::Justification::centred, false);
}

void drawSoundArcs(juce::Graphics& g, juce::Point<float> origin, float angle, float spread, float firstRadius,
                   float step, int count, juce::Colour colour, float thickness)
{
    for (int i = 0; i < count; ++i)
    {
        const float r = firstRadius + step * (float) i;
        juce::Path arc;
        // Path arcs measure angles clockwise from 12 o'clock.
        const float a = angle + juce::MathConstants<float>::halfPi;
        // The spread is applied on both sides, so the arc covers twice that angle. An angle of 0
        // becomes a quarter turn from 12 o'clock, which points right.
        arc.addCentredArc(origin.x, origin.y, r, r, 0.0f, a - spread, a + spread, true);
        // Outer arcs fade: 1, 0.78, 0.56 and so on. The factor is still 0.12 for the fifth arc and
        // negative after it, so keep count at 5 or below.
        g.setColour(colour.withMultipliedAlpha(1.0f - 0.22f * (float) i));
        g.strokePath(arc, juce::PathStrokeType(thickness, juce::PathStrokeType::curved,
                                               juce::PathStrokeType::rounded));
    }
}

void drawArrow(juce::Graphics& g, juce::Point<float> from, juce::Point<float> to, juce::Colour colour,
               float thickness, float headSize)
{
    juce::Path p;
    // One headSize serves as both width and length of the head. The path is a closed outline, so
    // it is filled rather than stroked.
    p.addArrow({from, to}, thickness, headSize, headSize);
    g.setColour(colour);
    g.fillPath(p);
}

} // namespace pictures
