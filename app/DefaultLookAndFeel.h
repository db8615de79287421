#pragma once

#include "display/Palette.h"
#include <juce_gui_basics/juce_gui_basics.h>

#include <map>
#include <tuple>

/** The editor's one look and feel: the framework's version 3 look, with
    buttons, toggle buttons, scroll bars, sliders, tab texts and alert boxes
    restyled in the editor's palette and bold Arial text.

    Pages steer individual sliders through these conventions:
    - rotary slider, thumb colour 0x00000000: the value arc starts at the middle
      of the range (gains); thumb colour 0x00000001: it starts at the end;
      any other thumb colour: at the start. An opaque rotary slider fills
      itself with its background colour first, so that whatever lies behind
      it need not be painted again when it turns (see PageStyle::setKnobOpaque).
    - linear slider named "knob": its thumb is always drawn; other linear
      sliders show a thumb only while the mouse is over or dragging them.
    - vertical bar slider: a light blue level bar turning red above 95 % of its
      height; plain red when its thumb colour is `red`.
    - horizontal bar slider with a fully transparent background: a wedge of
      short vertical lines over its track.

    Where "Arial" or the default sans-serif face is asked for and Arial is not
    installed, the embedded Korvane Sans (Liberation Sans cut to Latin;
    metric-compatible) is used. */
class DefaultLookAndFeel : public juce::LookAndFeel_V3
{
public:
    static constexpr juce::uint32 darkBlue = palette::buttonOn;
    static constexpr juce::uint32 grey = palette::panel;
    static constexpr juce::uint32 disabledGrey = palette::disabledArc;
    static constexpr juce::uint32 lightBlue = palette::lightBlue;
    static constexpr juce::uint32 red = palette::red;
    static constexpr juce::uint32 orange = palette::orange;
    static constexpr juce::uint32 offWhite = palette::buttonText;
    static constexpr juce::uint32 knobGrey = palette::knob;

    DefaultLookAndFeel();

    /** Makes `look` the default look and feel, and lets go of the faces
        found before it, which were resolved without the embedded ones. */
    static void makeDefault(juce::LookAndFeel& look);

    /** Arial Bold at the given height: the face of every text this class draws. */
    static juce::Font boldFont(float height);

    /** The embedded sans-serif face (regular or bold), created once. */
    static juce::Typeface::Ptr embeddedSans(bool bold);

    /** True when the system has a face named "Arial" (looked up once). */
    static bool isArialInstalled();

    juce::Typeface::Ptr getTypefaceForFont(const juce::Font&) override;

    void drawScrollbar(juce::Graphics&, juce::ScrollBar&, int x, int y, int width, int height,
                       bool isScrollbarVertical, int thumbStartPosition, int thumbSize, bool isMouseOver,
                       bool isMouseDown) override;

    void drawButtonBackground(juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                              bool isHighlighted, bool isDown) override;
    juce::Font getTextButtonFont(juce::TextButton&, int buttonHeight) override;
    void drawButtonText(juce::Graphics&, juce::TextButton&, bool isHighlighted, bool isDown) override;
    void drawToggleButton(juce::Graphics&, juce::ToggleButton&, bool isHighlighted, bool isDown) override;

    juce::AlertWindow* createAlertWindow(const juce::String& title, const juce::String& message,
                                         const juce::String& button1, const juce::String& button2,
                                         const juce::String& button3, juce::MessageBoxIconType iconType,
                                         int numButtons, juce::Component* associatedComponent) override;
    void drawAlertBox(juce::Graphics&, juce::AlertWindow&, const juce::Rectangle<int>& textArea,
                      juce::TextLayout&) override;
    int getAlertBoxWindowFlags() override;
    int getAlertWindowButtonHeight() override;
    juce::Font getAlertWindowMessageFont() override;
    juce::Font getAlertWindowFont() override;

    void drawLinearSlider(juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                          float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle,
                          juce::Slider&) override;
    void drawLinearSliderBackground(juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                                    float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle,
                                    juce::Slider&) override;
    void drawLinearSliderThumb(juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                               float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle,
                               juce::Slider&) override;
    void drawRotarySlider(juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                          float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;
    /** The version 2 text box, its text quiet (QuietValue): a knob turned
        writes it at every step. */
    juce::Label* createSliderTextBox(juce::Slider&) override;
    /** The version 2 label, its outline drawn as whole pixels
        (PageStyle::drawOutline) and not at all where it is transparent. */
    void drawLabel(juce::Graphics&, juce::Label&) override;

    /** The tab as the version 3 look draws it, with its text from drawTabButtonText
        (the version 3 look lays its text out itself and never calls that). */
    void drawTabButton(juce::TabBarButton&, juce::Graphics&, bool isMouseOver, bool isMouseDown) override;
    void drawTabButtonText(juce::TabBarButton&, juce::Graphics&, bool isMouseOver, bool isMouseDown) override;
    /** Wide enough for the name in the bold font it is drawn in, with a margin. */
    int getTabButtonBestWidth(juce::TabBarButton&, int tabDepth) override;

    /** A caret that blinks only in the focused box (see FocusedCaret). */
    juce::CaretComponent* createCaretComponent(juce::Component* keyFocusOwner) override;

    /** The framework's outline; a repaint that lies wholly inside it (the
        knobs a frame surrounds) draws nothing. */
    void drawGroupComponentOutline(juce::Graphics&, int width, int height, const juce::String& text,
                                   const juce::Justification&, juce::GroupComponent&) override;

    /** Where a rotary slider's value arc starts, chosen by its thumb colour. */
    static float rotaryArcOrigin(juce::Colour thumbColour, float startAngle, float endAngle);

private:
    /** What of a rotary slider does not move with its value: the grey range
        ring and the knob. */
    struct KnobFace
    {
        int width, height;
        float startAngle, endAngle;
        bool enabled, dragging;
        /** The opaque colour the face is drawn on, or 0 for none (a face with
            transparent corners). */
        juce::uint32 background;
        auto tied() const
        {
            return std::tie(width, height, startAngle, endAngle, enabled, dragging, background);
        }
        bool operator<(const KnobFace& other) const { return tied() < other.tied(); }
    };
    /** A knob's face with its value on it: where the arc starts and ends, in
        what colour. */
    struct KnobPosition
    {
        KnobFace face;
        float origin, angle;
        juce::uint32 arc;
        auto tied() const { return std::tie(face, origin, angle, arc); }
        bool operator<(const KnobPosition& other) const { return tied() < other.tied(); }
    };
    struct KnobImage
    {
        juce::Image image;
        juce::uint64 lastUse;
    };
    static void drawKnobFace(juce::Graphics&, const KnobFace&, float cx, float cy, float radius);
    /** The value arc from `origin` to `angle` and the pointer at `angle`. */
    static void drawKnobValue(juce::Graphics&, const KnobFace&, float origin, float angle, juce::Colour arc,
                              float cx, float cy, float radius);
    /** The face drawn once into an image of the slider's size (knobs repaint
        at every step of a drag; their face stays). */
    const juce::Image& knobFaceImage(const KnobFace&, float cx, float cy, float radius);
    /** An opaque knob at one position, drawn once into an image of its size. */
    const juce::Image& knobImage(const KnobPosition&, float cx, float cy, float radius);

    std::map<KnobFace, juce::Image> knobFaces;
    std::map<KnobPosition, KnobImage> knobImages;
    juce::uint64 knobUses = 0;
    /** Where a group's top line may start at the earliest: the text's ascent
        less 3, measured once (a font made at every paint takes the typeface
        cache's lock). */
    float groupTextTop = -1.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(DefaultLookAndFeel)
};
