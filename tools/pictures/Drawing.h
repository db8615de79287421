#pragma once

#include <juce_graphics/juce_graphics.h>

namespace pictures
{

/** The editor's palette, so that the pictures sit in the same colours as the pages. */
namespace colours
{
const juce::Colour background{0xff161616};
const juce::Colour panel{0xff666767};
const juce::Colour label{0xffb8b8b8};
const juce::Colour buttonText{0xffeaefe3};
const juce::Colour darkBlue{0xff104879};
const juce::Colour lightBlue{0xff6ebedd};
const juce::Colour accent{0xff00b5f6};
const juce::Colour orange{0xfff37c21};
const juce::Colour red{0xffef464e};
} // namespace colours

/** The editor's faces loaded from their files, so that every machine renders the same pixels. */
class Fonts
{
public:
    /** Loads the regular and bold faces from the folder (KorvaneSans-*.ttf, else LiberationSans-*.ttf);
        false when a file is missing. */
    static bool load(const juce::File& folder);
    static juce::Font sans(float height);
    static juce::Font bold(float height);
};

/** Finish of a cabinet: black or the light twin. */
enum class Finish
{
    black,
    white
};

/** Colours of a cabinet's faces for one finish. */
struct CabinetColours
{
    juce::Colour frontTop, frontBottom, side, top, edge, baffleLine;
};

CabinetColours cabinetColours(Finish finish);

/** A box seen from a little to the left and above: its front face, with a side face to the right and a
    top face, both receding by depth (half of it upwards). Returns the front face. */
juce::Rectangle<float> drawBox(juce::Graphics& g, juce::Rectangle<float> front, float depth, Finish finish,
                               float corner = 3.0f);

/** A cone driver of the given outer radius. */
void drawWoofer(juce::Graphics& g, juce::Point<float> centre, float radius, Finish finish);

/** A rectangular horn mouth with its throat. */
void drawHorn(juce::Graphics& g, juce::Rectangle<float> mouth, Finish finish);

/** A small dome tweeter. */
void drawDome(juce::Graphics& g, juce::Point<float> centre, float radius, Finish finish);

/** A perforated grille over the given face. */
void drawGrille(juce::Graphics& g, juce::Rectangle<float> face, Finish finish);

/** Bass-reflex slots along the bottom of a face. */
void drawPorts(juce::Graphics& g, juce::Rectangle<float> face, int count, Finish finish);

/** Text centred in the box, in the given font and colour. */
void drawCentredText(juce::Graphics& g, const juce::String& text, juce::Rectangle<float> box,
                     const juce::Font& font, juce::Colour colour);

/** Concentric sound arcs opening towards the angle (radians, 0 = right, clockwise). */
void drawSoundArcs(juce::Graphics& g, juce::Point<float> origin, float angle, float spread, float firstRadius,
                   float step, int count, juce::Colour colour, float thickness = 1.5f);

/** An arrow from one point to another with a filled head. */
void drawArrow(juce::Graphics& g, juce::Point<float> from, juce::Point<float> to, juce::Colour colour,
               float thickness, float headSize);

} // namespace pictures
