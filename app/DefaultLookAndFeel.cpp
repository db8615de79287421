/*
 * Draws the editor's buttons, sliders, knobs, labels, tabs, group outlines and alert boxes on top
 * of the framework's version 3 look, falling back to version 2 for some parts. The constructor
 * sets shared colours on the look, and the drawing methods mostly ask the component through
 * findColour, so a colour set on a single component wins. Knobs take the longest path:
 * drawRotarySlider either paints directly or goes through two stores of pictures, knobFaces for
 * the part that stays still and knobImages for face and value together. These stores and
 * groupTextTop change during painting and have no lock.
 */
#include "app/DefaultLookAndFeel.h"

#include "app/DialogOwner.h"
#include "app/FocusedCaret.h"
#include "display/PageStyle.h"
#include "display/QuietValue.h"
#include "resources/EmbeddedFonts.h"

#include <algorithm>

using namespace juce;

namespace
{
// The button colour under the mouse, pressed or focused, as the version 2 look shades it.
Colour shadedButtonColour(Colour base, bool hasFocus, bool isOver, bool isDown)
{
    // Keyboard focus shows as stronger colour, so a pure grey base, which has no saturation to
    // multiply, looks the same with and without it. Pressed is tested before hovered because a
    // pressed button is normally under the mouse too, and the stronger shade should win.
    const float saturation = hasFocus ? 1.3f : 0.9f;
    const Colour c = base.withMultipliedSaturation(saturation);
    if (isDown)
        return c.contrasting(0.2f);
    if (isOver)
        return c.contrasting(0.1f);
    return c;
}
} // namespace

DefaultLookAndFeel::DefaultLookAndFeel()
{
    // Alert windows lay their text out while they are built, before
    // createAlertWindow can colour them: the colour must be known by then.
    setColour(AlertWindow::textColourId, Colour(offWhite));

    // Grey level 0.95 as 243: today's Colour::greyLevel rounds it to 242.
    setColour(Slider::thumbColourId, Colour(0xfff3f3f3));
    // The alpha is zero: the framework passes this colour on as the outline of a slider's text
    // box, and drawLabel leaves out a transparent outline.
    setColour(Slider::textBoxOutlineColourId, Colour(0x00ffffff));
    setColour(Slider::rotarySliderFillColourId, Colour(palette::accentBlue));
    setColour(Slider::rotarySliderOutlineColourId, Colours::white);
    // Every page button shares these; an alert's buttons keep their own (below).
    PageStyle::setCommonButtonColours(*this);
    // The menu and the tooltips in the palette, as the alert boxes are.
    setColour(PopupMenu::backgroundColourId, Colour(palette::panel));
    setColour(PopupMenu::textColourId, Colour(offWhite));
    setColour(PopupMenu::headerTextColourId, Colour(offWhite));
    setColour(PopupMenu::highlightedBackgroundColourId, Colour(palette::buttonOn));
    setColour(PopupMenu::highlightedTextColourId, Colours::white);
    setColour(TooltipWindow::backgroundColourId, Colour(palette::background));
    setColour(TooltipWindow::textColourId, Colour(offWhite));
    setColour(TooltipWindow::outlineColourId, Colour(palette::panel));
}

CaretComponent* DefaultLookAndFeel::createCaretComponent(Component* keyFocusOwner)
{
    return new FocusedCaret(keyFocusOwner);
}

// The framework does not take ownership of the look. The typeface cache is emptied because it may
// hold faces found through the previous look, which would keep fonts from reaching
// getTypefaceForFont here.
void DefaultLookAndFeel::makeDefault(LookAndFeel& look)
{
    LookAndFeel::setDefaultLookAndFeel(&look);
    Typeface::clearTypefaceCache();
}

Font DefaultLookAndFeel::boldFont(float height)
{
    return PageStyle::font(height, true);
}

Typeface::Ptr DefaultLookAndFeel::embeddedSans(bool bold)
{
    return EmbeddedFonts::sans(bold);
}

bool DefaultLookAndFeel::isArialInstalled()
{
    return EmbeddedFonts::isArialInstalled();
}

Typeface::Ptr DefaultLookAndFeel::getTypefaceForFont(const Font& font)
{
    // A null face means that there is no embedded substitute for this font, and the framework then
    // makes the choice.
    if (auto face = EmbeddedFonts::substituteFor(font))
        return face;
    return LookAndFeel_V3::getTypefaceForFont(font);
}

void DefaultLookAndFeel::drawScrollbar(Graphics& g, ScrollBar& bar, int x, int y, int width, int height,
                                       bool vertical, int thumbStart, int thumbSize, bool isMouseOver,
                                       bool isMouseDown)
{
    // Named explicitly to pass over the version 3 scroll bar.
    LookAndFeel_V2::drawScrollbar(g, bar, x, y, width, height, vertical, thumbStart, thumbSize, isMouseOver,
                                  isMouseDown);
}

void DefaultLookAndFeel::drawButtonBackground(Graphics& g, Button& button, const Colour& backgroundColour,
                                              bool isHighlighted, bool isDown)
{
    // The outline is stroked along the middle of the edge, so half its thickness is kept free to
    // hold it inside the bounds. A connected side keeps only 0.1, so that neighbours meet. At
    // rest, a button 30 wide and connected on its right is drawn 30 - 0.4 - 0.1 = 29.5 wide.
    const float thickness = button.isEnabled() ? ((isDown || isHighlighted) ? 1.2f : 0.8f) : 0.5f;
    const float half = thickness * 0.5f;
    const float indentL = button.isConnectedOnLeft() ? 0.1f : half;
    const float indentR = button.isConnectedOnRight() ? 0.1f : half;
    const float indentT = button.isConnectedOnTop() ? 0.1f : half;
    const float indentB = button.isConnectedOnBottom() ? 0.1f : half;

    const Colour base =
        shadedButtonColour(backgroundColour, button.hasKeyboardFocus(true), isHighlighted, isDown)
            .withMultipliedAlpha(button.isEnabled() ? 1.0f : 0.5f);

    // A negative corner size asks for fully rounded ends, half the shorter side; the four flags
    // then square off the connected sides.
    drawGlassLozenge(g, indentL, indentT, (float) button.getWidth() - indentL - indentR,
                     (float) button.getHeight() - indentT - indentB, base, thickness, -1.0f,
                     button.isConnectedOnLeft(), button.isConnectedOnRight(), button.isConnectedOnTop(),
                     button.isConnectedOnBottom());
}

Font DefaultLookAndFeel::getTextButtonFont(TextButton&, int buttonHeight)
{
    // Nine tenths of the height up to a limit of 14: a button 15 high gets 13.5, one 16 high
    // already reaches the limit.
    return boldFont(jmin(14.0f, (float) buttonHeight * 0.9f));
}

void DefaultLookAndFeel::drawButtonText(Graphics& g, TextButton& button, bool, bool)
{
    const Font font = getTextButtonFont(button, button.getHeight());
    g.setFont(font);
    g.setColour(
        button.findColour(button.getToggleState() ? TextButton::textColourOnId : TextButton::textColourOffId)
            .withMultipliedAlpha(button.isEnabled() ? 1.0f : 0.5f));

    // The side indents keep the text clear of the rounded ends, and a connected side, being
    // square, needs less. For a button of 30 by 24 connected on its right, the font is 14 high,
    // fontHeight is 8 and cornerSize 12: the left indent is min(8, 2 + 6) = 8, the right one
    // min(8, 2 + 3) = 5, and 17 pixels remain for the text.
    const int yIndent = jmin(4, button.proportionOfHeight(0.3f));
    const int cornerSize = jmin(button.getHeight(), button.getWidth()) / 2;
    const int fontHeight = roundToInt(font.getHeight() * 0.6f);
    const int leftIndent = jmin(fontHeight, 2 + cornerSize / (button.isConnectedOnLeft() ? 4 : 2));
    const int rightIndent = jmin(fontHeight, 2 + cornerSize / (button.isConnectedOnRight() ? 4 : 2));
    const int textWidth = button.getWidth() - leftIndent - rightIndent;

    // On a very narrow button the indents use up the whole width, and the text is left out.
    if (textWidth > 0)
        g.drawFittedText(button.getButtonText(), leftIndent, yIndent, textWidth,
                         button.getHeight() - yIndent * 2, Justification::centred, 2);
}

void DefaultLookAndFeel::drawToggleButton(Graphics& g, ToggleButton& button, bool isHighlighted, bool isDown)
{
    // Everything follows from the height. At 16 pixels the font is 12, the sphere 8.4 across and
    // 3.8 from the top, and the text starts at 13 + 5 = 18, clear of the sphere's right edge at
    // 12.4. On and off differ only in the sphere's colour.
    const float fontSize = jmin(15.0f, (float) button.getHeight() * 0.75f);
    const float diameter = fontSize * 0.7f;
    const bool enabled = button.isEnabled();

    const Colour tick =
        Colour(button.getToggleState() ? darkBlue : grey).withMultipliedAlpha(enabled ? 1.0f : 0.5f);
    const float outline = enabled ? ((isDown || isHighlighted) ? 1.1f : 0.5f) : 0.3f;
    drawGlassSphere(g, 4.0f, ((float) button.getHeight() - diameter) * 0.5f, diameter, tick, outline);

    g.setColour(button.findColour(ToggleButton::textColourId).withMultipliedAlpha(enabled ? 1.0f : 0.5f));
    g.setFont(boldFont(fontSize));
    g.drawFittedText(
        button.getButtonText(),
        button.getLocalBounds().withTrimmedLeft(roundToInt(fontSize * 1.1f) + 5).withTrimmedRight(2),
        Justification::centredLeft, 10);
}

// The framework builds the window and its buttons first, and the buttons are then found among the
// children. A button added to the window later is not reached by this loop. The caller takes over
// the window that is returned.
AlertWindow* DefaultLookAndFeel::createAlertWindow(const String& title, const String& message,
                                                   const String& button1, const String& button2,
                                                   const String& button3, MessageBoxIconType iconType,
                                                   int numButtons, Component* associatedComponent)
{
    // The version 2 window assigns Return, Escape and the first letters as shortcuts.
    auto* window = LookAndFeel_V2::createAlertWindow(title, message, button1, button2, button3, iconType,
                                                     numButtons, associatedComponent);
    window->setColour(AlertWindow::textColourId, Colour(offWhite));
    // The alert's buttons: white with accent blue text, the reverse when on.
    for (auto* child : window->getChildren())
        if (auto* button = dynamic_cast<TextButton*>(child))
        {
            // Set on the button itself, these win over the shared button colours that the
            // constructor put on the look.
            button->setColour(TextButton::buttonColourId, Colours::white);
            button->setColour(TextButton::textColourOffId, Colour(palette::accentBlue));
            button->setColour(TextButton::buttonOnColourId, Colour(palette::accentBlue));
            button->setColour(TextButton::textColourOnId, Colours::white);
        }
    // Every alert of the editor and the learn progress window are made here,
    // on the desktop but not shown yet: the moment to tell the window system
    // whose dialog it is.
    if (associatedComponent != nullptr)
        DialogOwner::tie(*window, *associatedComponent);
    return window;
}

// Paints the background, then the icon, the text and last the frame. The icon is deliberately
// larger than the space the text makes for it: the text moves right by 80 pixels at most, and is
// drawn later, so it lies on top where the two meet.
void DefaultLookAndFeel::drawAlertBox(Graphics& g, AlertWindow& alert, const Rectangle<int>& textArea,
                                      TextLayout& textLayout)
{
    g.fillAll(Colour(grey));

    int iconSpaceUsed = 0;
    const int iconWidth = 80;
    // An alert 200 high gets an icon of min(130, 220) = 130 pixels. Its rectangle then starts at
    // -13, so it is cut off by the top left corner of the box.
    int iconSize = jmin(iconWidth + 50, alert.getHeight() + 20);
    // With fields or more than two buttons, the icon is also held to the height of the text plus
    // 50, so that it does not spread far down behind them.
    if (alert.containsAnyExtraComponents() || alert.getNumButtons() > 2)
        iconSize = jmin(iconSize, textArea.getHeight() + 50);

    const Rectangle<float> iconRect((float) (iconSize / -10), (float) (iconSize / -10), (float) iconSize,
                                    (float) iconSize);
    const auto type = alert.getAlertType();

    // Without an icon iconSpaceUsed stays 0, and the text keeps its whole area.
    if (type != MessageBoxIconType::NoIcon)
    {
        Path icon;
        Colour colour;
        juce_wchar character;

        if (type == MessageBoxIconType::WarningIcon)
        {
            colour = Colour(red);
            character = '!';
            icon.addTriangle(iconRect.getCentreX(), iconRect.getY(), iconRect.getRight(),
                             iconRect.getBottom(), iconRect.getX(), iconRect.getBottom());
            icon = icon.createPathWithRoundedCorners(5.0f);
        }
        else
        {
            // Warnings and alerts without an icon are dealt with above; whatever is not an info
            // box gets the question mark.
            const bool info = type == MessageBoxIconType::InfoIcon;
            colour = Colour(info ? darkBlue : orange);
            character = info ? 'i' : '?';
            icon.addEllipse(iconRect);
        }

        // The character is cut out of the shape, so the box shows through it.
        GlyphArrangement glyphs;
        glyphs.addFittedText(Font(iconRect.getHeight() * 0.9f, Font::bold), String::charToString(character),
                             iconRect.getX(), iconRect.getY(), iconRect.getWidth(), iconRect.getHeight(),
                             Justification::centred, false);
        glyphs.createPath(icon);
        // Even-odd filling does the cutting: the character's outlines are in the same path as the
        // shape, so the area inside both counts twice and stays unfilled. With non-zero winding
        // the character could vanish into the shape.
        icon.setUsingNonZeroWinding(false);
        g.setColour(colour);
        g.fillPath(icon);
        iconSpaceUsed = iconWidth;
    }

    g.setColour(alert.findColour(AlertWindow::textColourId));
    textLayout.draw(g, textArea.withTrimmedLeft(iconSpaceUsed).toFloat());

    g.setColour(alert.findColour(AlertWindow::outlineColourId));
    g.drawRect(alert.getLocalBounds());
}

int DefaultLookAndFeel::getAlertBoxWindowFlags()
{
    // No title bar is asked of the window system, so the only frame is the one that drawAlertBox
    // draws.
    return ComponentPeer::windowAppearsOnTaskbar | ComponentPeer::windowHasDropShadow;
}

int DefaultLookAndFeel::getAlertWindowButtonHeight()
{
    return 28;
}

Font DefaultLookAndFeel::getAlertWindowMessageFont()
{
    return Font(15.0f);
}

Font DefaultLookAndFeel::getAlertWindowFont()
{
    return Font(12.0f);
}

// Vertical bars are drawn as level columns, and horizontal bars with a transparent background as a
// wedge. Other sliders go to the version 3 look, which calls back into drawLinearSliderBackground
// and drawLinearSliderThumb for the styles that are not bars.
void DefaultLookAndFeel::drawLinearSlider(Graphics& g, int x, int y, int width, int height, float sliderPos,
                                          float minSliderPos, float maxSliderPos, Slider::SliderStyle style,
                                          Slider& slider)
{
    const Colour background = slider.findColour(Slider::backgroundColourId);

    if (style == Slider::LinearBarVertical)
    {
        g.fillAll(background);
        const float fx = (float) x, fw = (float) width;
        const float bottom = (float) (y + height);
        // The thumb colour works as a switch here, since a bar has no thumb: exactly this red
        // makes the whole column red, and another colour gives the two-colour one.
        const bool plainRed = slider.findColour(Slider::thumbColourId) == Colour(red);
        const float alpha = slider.isEnabled() ? 1.0f : 0.5f;

        if (plainRed)
        {
            g.setColour(Colour(red).withMultipliedAlpha(alpha));
            g.fillRect(fx, sliderPos, fw, bottom - sliderPos);
            return;
        }

        // Light blue up to 95 % of the height, red above it.
        const float boundary = (float) y + (float) height * 0.05f;
        g.setColour(Colour(lightBlue).withMultipliedAlpha(alpha));
        // Positions grow downwards, so a smaller sliderPos is a higher level. With y 0 and height
        // 200 the boundary is at 10: a sliderPos of 60 fills blue from 60 to 200, while 4 fills
        // blue from 10 to 200 and red from 4 to 10.
        const float blueTop = jmax(sliderPos, boundary);
        g.fillRect(fx, blueTop, fw, bottom - blueTop);
        if (sliderPos < boundary)
        {
            g.setColour(Colour(red).withMultipliedAlpha(alpha));
            g.fillRect(fx, sliderPos, fw, boundary - sliderPos);
        }
        return;
    }

    if (style == Slider::LinearBar && background.isTransparent())
    {
        // A wedge: lines growing from left to right over the grey track.
        const float alpha = slider.isEnabled() ? 1.0f : 0.5f;
        const int right = x + width;
        for (int lx = x; lx < right; lx += 3)
        {
            // For a wedge 90 wide and 12 high, the first line would be 0.13 high and is raised to
            // 1 pixel so that it can be seen; the last, at 87, is 88 / 90 * 12, about 11.7.
            const float proportion = (float) (lx - x + 1) / (float) jmax(1, width);
            const float lineHeight = jmax(1.0f, proportion * (float) height);
            const bool lit = (float) lx < sliderPos;
            g.setColour((lit ? Colour(lightBlue) : Colour(grey)).withMultipliedAlpha(alpha));
            g.fillRect((float) lx, (float) (y + height) - lineHeight, 1.0f, lineHeight);
        }
        return;
    }

    LookAndFeel_V3::drawLinearSlider(g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos, style,
                                     slider);
}

void DefaultLookAndFeel::drawLinearSliderBackground(Graphics& g, int x, int y, int width, int height,
                                                    float sliderPos, float, float, Slider::SliderStyle,
                                                    Slider& slider)
{
    // The groove runs half a radius past both ends of the travel, and the filled part must end
    // with it. With a thumb radius of 8 this is 6: for x 10 and width 100 the groove covers 7 to
    // 113, and at the far position 110 the filled width is 110 - 10 + 6 = 106, the same as the
    // groove's.
    const float radius = (float) (getSliderThumbRadius(slider) - 2);
    const Colour track = slider.findColour(Slider::trackColourId);
    const float alpha = slider.isEnabled() ? 1.0f : 0.5f;
    Path groove, filled;

    if (slider.isHorizontal())
    {
        const float iy = (float) y + (float) height * 0.5f - radius * 0.5f;
        groove.addRoundedRectangle((float) x - radius * 0.5f, iy, (float) width + radius, radius, 5.0f);
        filled.addRoundedRectangle((float) x - radius * 0.5f, iy, jmax(0.0f, sliderPos - (float) x + radius),
                                   radius, 5.0f);
    }
    else
    {
        const float ix = (float) x + (float) width * 0.5f - radius * 0.5f;
        groove.addRoundedRectangle(ix, (float) y - radius * 0.5f, radius, (float) height + radius, 5.0f);
        // Vertical sliders fill from the thumb down, ending half a radius below the travel, where
        // the groove ends too.
        filled.addRoundedRectangle(ix, sliderPos, radius,
                                   jmax(0.0f, (float) (y + height) - sliderPos + radius * 0.5f), 5.0f);
    }

    g.setColour(Colour(grey).withMultipliedAlpha(alpha));
    g.fillPath(groove);
    g.setColour(track.withMultipliedAlpha(alpha));
    g.fillPath(filled);
    g.setColour(track.contrasting(0.5f).withMultipliedAlpha(0.5f));
    g.strokePath(groove, PathStrokeType(0.5f));
}

void DefaultLookAndFeel::drawLinearSliderThumb(Graphics& g, int x, int y, int width, int height,
                                               float sliderPos, float minSliderPos, float maxSliderPos,
                                               Slider::SliderStyle style, Slider& slider)
{
    // The component's name decides: a slider called "knob" keeps its thumb on show, others show it
    // only while the mouse is over them or drags them. Renaming a slider can therefore change how
    // it looks.
    if (slider.getName() != "knob" && !slider.isMouseOverOrDragging())
        return;
    LookAndFeel_V2::drawLinearSliderThumb(g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos,
                                          style, slider);
}

// A knob's thumb colour is read as a mark for where its value arc begins, compared exactly, alpha
// included. For angles 1 to 5, arcFromMiddle gives 3 and arcFromEnd gives 5; other colours start
// the arc at 1.
float DefaultLookAndFeel::rotaryArcOrigin(Colour thumbColour, float startAngle, float endAngle)
{
    if (thumbColour.getARGB() == palette::arcFromMiddle)
        return (startAngle + endAngle) * 0.5f;
    if (thumbColour.getARGB() == palette::arcFromEnd)
        return endAngle;
    return startAngle;
}

void DefaultLookAndFeel::drawRotarySlider(Graphics& g, int x, int y, int width, int height, float sliderPos,
                                          float startAngle, float endAngle, Slider& slider)
{
    // An opaque knob answers for every pixel of its bounds, the text box's
    // place included; its face comes with the background drawn in.
    const bool opaque = slider.isOpaque();
    const Colour background =
        opaque ? slider.findColour(Slider::backgroundColourId).withAlpha(1.0f) : Colour();
    const float radius = jmin((float) width * 0.5f, (float) height * 0.5f) - 2.0f;
    // Two pixels are kept free around the knob, so nothing is left to draw when a side is 4 pixels
    // or less. An opaque slider must still fill its bounds, since the framework paints nothing
    // behind it.
    if (radius <= 0.0f)
    {
        if (opaque)
            g.fillAll(background);
        return;
    }

    const float cx = (float) x + (float) width * 0.5f;
    const float cy = (float) y + (float) height * 0.5f;
    const float angle = startAngle + sliderPos * (endAngle - startAngle);
    const bool enabled = slider.isEnabled();
    const bool dragging = slider.isMouseButtonDown();

    // The face is the key under which its picture is stored, so whatever changes its look has to
    // be in it. A background of 0 stands for a knob that is not opaque; an opaque one cannot give
    // 0, because its alpha was forced to full above.
    const KnobFace face{width, height, startAngle, endAngle, enabled, dragging, background.getARGB()};
    const float origin = rotaryArcOrigin(slider.findColour(Slider::thumbColourId), startAngle, endAngle);
    const Colour arc =
        enabled
            ? slider.findColour(Slider::rotarySliderFillColourId).withMultipliedAlpha(dragging ? 0.8f : 1.0f)
            : Colour(disabledGrey);
    // The stored pictures have one pixel per unit. At another scale they would be stretched and
    // blurred, so the knob is then drawn from its paths.
    const bool unscaled = g.getInternalContext().getPhysicalPixelScaleFactor() == 1.0f;

    if (opaque && unscaled)
    {
        // The picture covers only the knob's own rectangle, so the rest of the bounds is filled
        // separately.
        RectangleList<int> around(slider.getLocalBounds());
        around.subtract({x, y, width, height});
        g.setColour(background);
        g.fillRectList(around);
        // Knobs repaint at every step of a drag: each position is drawn once.
        const KnobPosition position{face, origin, angle, arc.getARGB()};
        // The centre is passed relative to the picture, so a knob's place on its page has no part
        // in the key and knobs of equal size and state share pictures. Centre and radius need no
        // place in the key either, as both follow from width and height.
        g.drawImageAt(knobImage(position, cx - (float) x, cy - (float) y, radius), x, y);
        return;
    }

    // The face does not overlap the value arc or the pointer drawn over it.
    if (unscaled)
        g.drawImageAt(knobFaceImage(face, cx - (float) x, cy - (float) y, radius), x, y);
    else
    {
        if (opaque)
            g.fillAll(background);
        drawKnobFace(g, face, cx, cy, radius);
    }
    drawKnobValue(g, face, origin, angle, arc, cx, cy, radius);
}

Label* DefaultLookAndFeel::createSliderTextBox(Slider& slider)
{
    auto* box = LookAndFeel_V3::createSliderTextBox(slider);
    QuietValue::quieten(box->getTextValue());
    return box;
}

void DefaultLookAndFeel::drawLabel(Graphics& g, Label& label)
{
    g.fillAll(label.findColour(Label::backgroundColourId));
    Colour outline;
    // While the label is being edited its text is left out, because the editor lying over it shows
    // the text.
    if (!label.isBeingEdited())
    {
        const float alpha = label.isEnabled() ? 1.0f : 0.5f;
        const Font font(getLabelFont(label));
        g.setColour(label.findColour(Label::textColourId).withMultipliedAlpha(alpha));
        g.setFont(font);
        const auto textArea = getLabelBorderSize(label).subtractedFrom(label.getLocalBounds());
        // Allows as many lines as fit whole, but at least one: an area 32 high with a font of 15
        // gives two.
        g.drawFittedText(label.getText(), textArea, label.getJustificationType(),
                         jmax(1, (int) ((float) textArea.getHeight() / font.getHeight())),
                         label.getMinimumHorizontalScale());
        outline = label.findColour(Label::outlineColourId).withMultipliedAlpha(alpha);
    }
    else if (label.isEnabled())
        outline = label.findColour(Label::outlineColourId);
    else
    {
        // The version 2 label draws this outline in whatever colour is current.
        g.drawRect(label.getLocalBounds());
        return;
    }
    // Most labels have a transparent outline, which changes no pixel.
    if (outline.isTransparent())
        return;
    g.setColour(outline);
    PageStyle::drawOutline(g, label.getLocalBounds());
}

void DefaultLookAndFeel::drawKnobValue(Graphics& g, const KnobFace& face, float origin, float angle,
                                       Colour arc, float cx, float cy, float radius)
{
    // When the value stands at the origin there is no arc. Otherwise the two angles are put in
    // order, since a knob whose arc starts in the middle or at the end can have its value before
    // the origin.
    if (origin != angle)
    {
        Path value;
        value.addPieSegment(cx - radius, cy - radius, radius * 2.0f, radius * 2.0f, jmin(origin, angle),
                            jmax(origin, angle), 0.8f);
        g.setColour(arc);
        g.fillPath(value);
    }

    // This must stay the same size as the knob in drawKnobFace, or the pointer no longer fits it.
    // For radius 25 the knob is 32 across, reaching 16 from the centre, while the ring, with its
    // inner edge at 0.8, covers 20 to 25.
    const float knob = 0.8f * 1.6f * radius;
    Path pointer;
    const float pointerWidth = jmax(1.5f, knob * 0.08f);
    pointer.addRoundedRectangle(-pointerWidth * 0.5f, -knob * 0.5f + 1.0f, pointerWidth, knob * 0.35f,
                                pointerWidth * 0.5f);
    g.setColour(Colours::white.withMultipliedAlpha(face.enabled ? 1.0f : 0.5f));
    // The pointer is built upright around the point 0, 0, so it must be turned before it is moved
    // to the centre; the other way round it would swing about the corner of the drawing area.
    g.fillPath(pointer, AffineTransform::rotation(angle).translated(cx, cy));
}

// Returns the finished picture of a knob at one position, drawing it on first use. knobUses goes
// up with each call and serves as the clock for lastUse. The reference points into the store,
// where a later call may remove the entry, so it should be used at once.
const Image& DefaultLookAndFeel::knobImage(const KnobPosition& position, float cx, float cy, float radius)
{
    ++knobUses;
    auto found = knobImages.find(position);
    if (found != knobImages.end())
    {
        found->second.lastUse = knobUses;
        return found->second.image;
    }
    // A sweep through every step of a knob keeps no more than this many
    // pictures: the one used longest ago goes.
    if (knobImages.size() >= 256)
        knobImages.erase(std::min_element(knobImages.begin(), knobImages.end(),
                                          [](const auto& a, const auto& b)
                                          { return a.second.lastUse < b.second.lastUse; }));
    const KnobFace& face = position.face;
    // The picture is neither cleared nor given an alpha channel, because the face drawn first
    // covers every pixel. That holds only for faces with a background, and drawRotarySlider comes
    // here only for opaque knobs.
    Image image(Image::RGB, face.width, face.height, false);
    {
        Graphics g(image);
        const Image faceImage = knobFaceImage(face, cx, cy, radius);
        g.drawImageAt(faceImage, 0, 0);
        drawKnobValue(g, face, position.origin, position.angle, Colour(position.arc), cx, cy, radius);
    }
    // The new entry carries the current count, which makes it the most recently used and the last
    // in line to be dropped.
    return knobImages.emplace(position, KnobImage{image, knobUses}).first->second.image;
}

void DefaultLookAndFeel::drawGroupComponentOutline(Graphics& g, int width, int height, const String& text,
                                                   const Justification& position, GroupComponent& group)
{
    // The outline and its text run along the edges (the framework's geometry:
    // 3 pixels in, the top line at the text's ascent less 3, corners of 5, a
    // 2-pixel line, the text in the top 15 pixels).
    constexpr float textHeight = 15.0f, indent = 3.0f, clearance = 5.0f;
    // A negative value means that the ascent has not been measured yet; it is looked up once and
    // then kept.
    if (groupTextTop < 0.0f)
        groupTextTop = Font(textHeight).getAscent() - 3.0f;
    const float top = juce::jmax(groupTextTop, textHeight);
    // For a group of 200 by 100 with top at 15, this is the area from 8, 20 to 192, 92. A repaint
    // that lies wholly inside it cannot touch the outline or the text, so drawing can be skipped,
    // which helps when only a control within the group changes.
    const auto inside =
        Rectangle<float>::leftTopRightBottom(indent, top, (float) width - indent, (float) height - indent)
            .reduced(clearance);
    if (!inside.isEmpty() && inside.contains(g.getClipBounds().toFloat()))
        return;
    LookAndFeel_V3::drawGroupComponentOutline(g, width, height, text, position, group);
}

// Draws what does not move with the value: the ring over the whole range and the sphere in its
// middle. Both depend only on the fields of `face` and on the size, which is what allows
// knobFaceImage to keep the result.
void DefaultLookAndFeel::drawKnobFace(Graphics& g, const KnobFace& face, float cx, float cy, float radius)
{
    Path range;
    range.addPieSegment(cx - radius, cy - radius, radius * 2.0f, radius * 2.0f, face.startAngle,
                        face.endAngle, 0.8f);
    g.setColour(face.enabled ? Colour(grey) : Colour(disabledGrey));
    g.fillPath(range);

    const float knob = 0.8f * 1.6f * radius;
    drawGlassSphere(g, cx - knob * 0.5f, cy - knob * 0.5f, knob, Colour(knobGrey),
                    face.dragging ? 1.0f : 0.6f);
}

const Image& DefaultLookAndFeel::knobFaceImage(const KnobFace& face, float cx, float cy, float radius)
{
    auto found = knobFaces.find(face);
    if (found != knobFaces.end())
        return found->second;
    // A handful of knob sizes and states; a look that drew ever new sizes
    // would start over rather than grow.
    if (knobFaces.size() >= 64)
        knobFaces.clear();
    // Without a background the picture needs an alpha channel and must start out cleared, so that
    // the page shows through wherever the face draws nothing.
    Image image(face.background != 0 ? Image::RGB : Image::ARGB, face.width, face.height, true);
    {
        Graphics g(image);
        if (face.background != 0)
        {
            // The transparent face laid on the background, as it would be
            // drawn over a background painted behind the knob.
            g.fillAll(Colour(face.background));
            // The call to itself goes one level deep only, since the copy has a background of 0
            // and takes the other branch. It may add to or clear knobFaces, so no reference into
            // the store is held across it, and the result is kept as an Image of its own.
            KnobFace plain = face;
            plain.background = 0;
            const Image plainImage = knobFaceImage(plain, cx, cy, radius);
            g.drawImageAt(plainImage, 0, 0);
        }
        else
            drawKnobFace(g, face, cx, cy, radius);
    }
    return knobFaces.emplace(face, image).first->second;
}

void DefaultLookAndFeel::drawTabButton(TabBarButton& button, Graphics& g, bool isMouseOver, bool isMouseDown)
{
    const auto area = button.getActiveArea();
    const auto orientation = button.getTabbedButtonBar().getOrientation();
    const Colour background = button.getTabBackgroundColour();

    // The selected tab is filled flat; the others get a gradient from their outer edge to the page
    // side.
    if (button.getToggleState())
    {
        g.setColour(background);
    }
    else
    {
        // Brighter at the tab's outer edge, as the version 3 look has it.
        Point<int> outer = area.getTopLeft(), inner = area.getBottomLeft();
        // The starting points already suit tabs at the top. On the left only the inner point
        // moves, because the top left corner lies on the outer edge there as well.
        switch (orientation)
        {
        case TabbedButtonBar::TabsAtBottom:
            std::swap(outer, inner);
            break;
        case TabbedButtonBar::TabsAtRight:
            outer = area.getTopRight();
            inner = area.getTopLeft();
            break;
        case TabbedButtonBar::TabsAtLeft:
            inner = area.getTopRight();
            break;
        case TabbedButtonBar::TabsAtTop:
            break;
        }
        g.setGradientFill(ColourGradient(background.brighter(0.2f), outer.toFloat(), background.darker(0.1f),
                                         inner.toFloat(), false));
    }
    g.fillRect(area);

    g.setColour(button.findColour(TabbedButtonBar::tabOutlineColourId));
    // Each strip is cut off what is left of the area, so no corner pixel is painted twice, which
    // would show with a translucent colour. The side towards the page gets no line: tabs at the
    // top have none at their bottom.
    auto edge = area;
    if (orientation != TabbedButtonBar::TabsAtBottom)
        g.fillRect(edge.removeFromTop(1));
    if (orientation != TabbedButtonBar::TabsAtTop)
        g.fillRect(edge.removeFromBottom(1));
    if (orientation != TabbedButtonBar::TabsAtRight)
        g.fillRect(edge.removeFromLeft(1));
    if (orientation != TabbedButtonBar::TabsAtLeft)
        g.fillRect(edge.removeFromRight(1));

    // Comes last because drawTabButtonText leaves its transform on the Graphics, and anything
    // drawn afterwards would be moved or turned with it.
    drawTabButtonText(button, g, isMouseOver, isMouseDown);
}

int DefaultLookAndFeel::getTabButtonBestWidth(TabBarButton& button, int tabDepth)
{
    // A fifth of the depth clear on either side of the name.
    int width = boldFont((float) tabDepth * 0.6f).getStringWidth(button.getButtonText().trim()) +
                juce::roundToInt((float) tabDepth * 0.4f) + getTabButtonOverlap(tabDepth) * 2;
    // In a vertical bar the tab's length runs downwards, so there the extra component's height is
    // what adds to it.
    if (auto* extra = button.getExtraComponent())
        width += button.getTabbedButtonBar().isVertical() ? extra->getHeight() : extra->getWidth();
    // For a depth of 30 and a name 50 pixels wide, the sum is 50 + 12 = 62 plus twice the overlap,
    // held between 60 and 240.
    return jlimit(tabDepth * 2, tabDepth * 8, width);
}

void DefaultLookAndFeel::drawTabButtonText(TabBarButton& button, Graphics& g, bool isMouseOver,
                                           bool isMouseDown)
{
    auto area = button.getTextArea().toFloat();
    float length = area.getWidth();
    float depth = area.getHeight();
    auto& bar = button.getTabbedButtonBar();
    // From here on length runs along the bar and depth across it, so that the text can be laid out
    // as if the tab were horizontal and turned afterwards.
    if (bar.isVertical())
        std::swap(length, depth);

    AffineTransform t;
    switch (bar.getOrientation())
    {
    case TabbedButtonBar::TabsAtLeft:
        // A quarter turn anticlockwise from the bottom left corner, so the name reads upwards;
        // tabs on the right turn clockwise from the top right corner and read downwards.
        t = t.rotated(MathConstants<float>::pi * -0.5f).translated(area.getX(), area.getBottom());
        break;
    case TabbedButtonBar::TabsAtRight:
        t = t.rotated(MathConstants<float>::pi * 0.5f).translated(area.getRight(), area.getY());
        break;
    case TabbedButtonBar::TabsAtTop:
    case TabbedButtonBar::TabsAtBottom:
        t = t.translated(area.getX(), area.getY());
        break;
    }

    const bool front = button.isFrontTab();
    const int colourId = front ? TabbedButtonBar::frontTextColourId : TabbedButtonBar::tabTextColourId;
    // Unset text colours fall back to whatever contrasts with the tab.
    const Colour colour = (bar.isColourSpecified(colourId) || isColourSpecified(colourId))
                              ? bar.findColour(colourId)
                              : button.getTabBackgroundColour().contrasting();
    // Names of tabs at the back are slightly faded until the mouse is over them.
    const float alpha = (front || isMouseOver || isMouseDown) ? 1.0f : 0.8f;

    g.setColour(colour.withMultipliedAlpha(alpha));
    // The factor 0.6 is also the one getTabButtonBestWidth measures the name with; changed in one
    // place only, names would no longer match the widths given to their tabs.
    g.setFont(boldFont((float) bar.getThickness() * 0.6f));
    g.addTransform(t);
    // One line for each full 12 pixels of depth and at least one: a depth of 30 allows two.
    g.drawFittedText(button.getButtonText().trim(), 0, 0, (int) length, (int) depth, Justification::centred,
                     jmax(1, ((int) depth) / 12));
}
