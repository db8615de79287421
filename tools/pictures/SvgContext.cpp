/*
 * Turns JUCE drawing calls into SVG text instead of pixels. Transform and fill live on a stack of
 * states, whose last entry is the current one and which must not become empty. Rectangles and
 * lines are converted to paths and pass through fillPath, which writes finished picture
 * coordinates into the body, while gradients met on the way go into separate definitions. toSvg
 * joins both once drawing is done.
 */
#include "SvgContext.h"

namespace pictures
{
namespace
{
// Keeps numbers short: 1.250 becomes "1.25" and 2.000 becomes "2". Zeros are trimmed before the
// point, in two steps, since trimming both characters together would turn 10.000 into "1". A tiny
// negative value rounds to "-0" and is written as "0".
juce::String number(double value)
{
    auto text = juce::String(value, 3);
    if (text.containsChar('.'))
        text = text.trimCharactersAtEnd("0").trimCharactersAtEnd(".");
    return text == "-0" ? juce::String("0") : text;
}

// The coefficients go out column by column, so a shift by 5 and 7 reads "matrix(1 0 0 1 5 7)".
juce::String matrix(const juce::AffineTransform& t)
{
    // SVG's matrix(a b c d e f) maps x to a x + c y + e and y to b x + d y + f.
    return "matrix(" + number(t.mat00) + " " + number(t.mat10) + " " + number(t.mat01) + " " +
           number(t.mat11) + " " + number(t.mat02) + " " + number(t.mat12) + ")";
}

// Each point ends with a space that separates it from what follows, and the last one is trimmed. A
// closed triangle reads like "M0 0 L10 0 L5 8 Z".
juce::String pathData(const juce::Path& path)
{
    juce::String d;
    juce::Path::Iterator it(path);
    const auto point = [](float x, float y) { return number(x) + " " + number(y) + " "; };
    while (it.next())
    {
        switch (it.elementType)
        {
        case juce::Path::Iterator::startNewSubPath:
            d << "M" << point(it.x1, it.y1);
            break;
        case juce::Path::Iterator::lineTo:
            d << "L" << point(it.x1, it.y1);
            break;
        case juce::Path::Iterator::quadraticTo:
            d << "Q" << point(it.x1, it.y1) << point(it.x2, it.y2);
            break;
        case juce::Path::Iterator::cubicTo:
            d << "C" << point(it.x1, it.y1) << point(it.x2, it.y2) << point(it.x3, it.y3);
            break;
        case juce::Path::Iterator::closePath:
            d << "Z ";
            break;
        default:
            break;
        }
    }
    return d.trimEnd();
}

// The alpha is left out of the six hex digits, so callers have to write it as a separate opacity
// attribute.
juce::String colourText(juce::Colour c)
{
    return "#" + c.toDisplayString(false).toLowerCase();
}
} // namespace

SvgContext::SvgContext(int pictureWidth, int pictureHeight) : width(pictureWidth), height(pictureHeight) {}

// Only reads the collected text, so it can be called repeatedly. Each transparency layer must have
// been ended first, or its group would stay open in the result.
juce::String SvgContext::toSvg() const
{
    juce::String svg;
    svg << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << width << "\" height=\"" << height
        << "\" viewBox=\"0 0 " << width << " " << height << "\">\n";
    if (definitions.isNotEmpty())
        svg << "<defs>\n" << definitions << "</defs>\n";
    svg << body << "</svg>\n";
    return svg;
}

void SvgContext::setOrigin(juce::Point<int> origin)
{
    addTransform(juce::AffineTransform::translation((float) origin.x, (float) origin.y));
}

void SvgContext::addTransform(const juce::AffineTransform& transform)
{
    // The new transform applies before the existing ones. After a shift by 10, adding a scale of 2
    // sends x = 1 to 2 and then to 12.
    states.back().transform = transform.followedBy(states.back().transform);
}

// Maps the whole picture back into the current coordinates: under a scale of 2, a 140 x 130
// picture reports 70 x 65. The result is rounded outwards, so no visible part is lost.
juce::Rectangle<int> SvgContext::getClipBounds() const
{
    return juce::Rectangle<float>((float) width, (float) height)
        .transformedBy(states.back().transform.inverted())
        .getSmallestIntegerContainer();
}

void SvgContext::saveState()
{
    states.push_back(states.back());
}

void SvgContext::restoreState()
{
    // The first state is kept even when restores outnumber saves, because the other methods read
    // states.back() unchecked.
    if (states.size() > 1)
        states.pop_back();
}

// The opacity sits on a group, so overlapping shapes inside it fade as one. The state saved here
// is restored by endTransparencyLayer, and the two calls must be paired and properly nested.
void SvgContext::beginTransparencyLayer(float opacity)
{
    saveState();
    body << "<g opacity=\"" << number(opacity) << "\">\n";
}

void SvgContext::endTransparencyLayer()
{
    body << "</g>\n";
    restoreState();
}

void SvgContext::setFill(const juce::FillType& fill)
{
    states.back().fill = fill;
}

void SvgContext::setOpacity(float opacity)
{
    states.back().fill.setOpacity(opacity);
}

// Returns the attributes for the current fill, but a gradient also has a side effect: each call
// adds a new numbered definition, even for a gradient used before.
juce::String SvgContext::fillAttributes()
{
    const auto& state = states.back();
    const auto& fill = state.fill;
    if (!fill.isGradient())
        return "fill=\"" + colourText(fill.colour) + "\" fill-opacity=\"" +
               number(fill.colour.getFloatAlpha()) + "\"";

    const auto& gradient = *fill.gradient;
    const auto id = "g" + juce::String(++gradientCount);
    // Paths are written with their transform already applied, so the gradient needs the state's
    // transform too, or it would stay behind when the shape moves. A transform passed to fillPath
    // itself does not reach it.
    const auto transform = matrix(fill.transform.followedBy(state.transform));
    if (gradient.isRadial)
        definitions << "<radialGradient id=\"" << id << "\" gradientUnits=\"userSpaceOnUse\" cx=\""
                    << number(gradient.point1.x) << "\" cy=\"" << number(gradient.point1.y) << "\" r=\""
                    << number(gradient.point1.getDistanceFrom(gradient.point2)) << "\" gradientTransform=\""
                    << transform << "\">\n";
    else
        definitions << "<linearGradient id=\"" << id << "\" gradientUnits=\"userSpaceOnUse\" x1=\""
                    << number(gradient.point1.x) << "\" y1=\"" << number(gradient.point1.y) << "\" x2=\""
                    << number(gradient.point2.x) << "\" y2=\"" << number(gradient.point2.y)
                    << "\" gradientTransform=\"" << transform << "\">\n";
    for (int i = 0; i < gradient.getNumColours(); ++i)
    {
        const auto c = gradient.getColour(i);
        definitions << "  <stop offset=\"" << number(gradient.getColourPosition(i)) << "\" stop-color=\""
                    << colourText(c) << "\" stop-opacity=\"" << number(c.getFloatAlpha()) << "\"/>\n";
    }
    definitions << (gradient.isRadial ? "</radialGradient>\n" : "</linearGradient>\n");
    // A gradient's opacity is kept in the fill's colour alpha.
    return "fill=\"url(#" + id + ")\" fill-opacity=\"" + number(fill.getOpacity()) + "\"";
}

// The flag for replacing existing contents is ignored, so a translucent fill blends with what lies
// below.
void SvgContext::fillRect(const juce::Rectangle<int>& area, bool)
{
    fillRect(area.toFloat());
}

void SvgContext::fillRect(const juce::Rectangle<float>& area)
{
    juce::Path path;
    path.addRectangle(area);
    fillPath(path, {});
}

// One path for the whole list gives a single element, so a translucent fill is not applied twice
// where rectangles overlap.
void SvgContext::fillRectList(const juce::RectangleList<float>& list)
{
    juce::Path path;
    for (const auto& area : list)
        path.addRectangle(area);
    fillPath(path, {});
}

void SvgContext::fillPath(const juce::Path& path, const juce::AffineTransform& transform)
{
    // The copy is needed because applyTransform changes the path in place. The caller's transform
    // acts first, then the state's.
    auto placed = path;
    placed.applyTransform(transform.followedBy(states.back().transform));
    const auto rule = placed.isUsingNonZeroWinding() ? "nonzero" : "evenodd";
    body << "<path d=\"" << pathData(placed) << "\" fill-rule=\"" << rule << "\" " << fillAttributes()
         << "/>\n";
}

void SvgContext::drawLine(const juce::Line<float>& line)
{
    juce::Path path;
    // The line becomes an outline 1 unit thick that can be filled like any other shape. The
    // thickness therefore scales with the current transform.
    path.addLineSegment(line, 1.0f);
    fillPath(path, {});
}

} // namespace pictures
