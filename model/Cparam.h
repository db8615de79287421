#pragma once

#include "model/Cnode.h"

/** A leaf value of the parameter tree.

    The value is held as an integer step within minValue..maxValue, so that
    equality, clamping and the wire form are exact; floats are computed on
    demand. The logarithmic kind holds thousandths of a step.

    | kind | meaning of value                                      | tag |
    |  64  | integer: the value itself                            |  i  |
    |  65  | choice: index into the name table                    |  s  |
    |  66  | linear: low + (high - low) * value / maxValue        |  f  |
    |  67  | logarithmic: low * (top / low) ^ (value / maxValue)  |  f  |
    |  68  | text: at most 10 characters                          |  s  |

    A parameter's `id` is the group number of the node that owns it. */
class Cparam : public Cnode
{
public:
    enum Kind
    {
        integerKind = 64,
        choiceKind = 65,
        linearKind = 66,
        logKind = 67,
        textKind = 68
    };

    /** Longest text a text parameter holds. */
    static constexpr int maxTextLength = 10;

    /** Integer parameter: value starts at `min`, format "%d". */
    static Cparam* integer(const char* name, int group, int min, int max);
    /** Choice parameter over `count` names (the table must outlive the
        parameter); values 0..count-1, starting at 0. */
    static Cparam* choice(const char* name, int group, int count, const char* const* names);
    /** Linear parameter: `steps` steps from `low` to `high`. */
    static Cparam* linear(const char* name, int group, float low, float high, int steps, const char* format);
    /** Logarithmic parameter: `steps` steps from `low` to `top`, held in
        thousandths of a step (maxValue = steps * 1000). */
    static Cparam* logarithmic(const char* name, int group, float low, float top, int steps,
                               const char* format);
    /** Text parameter, named "speakername", empty at first. */
    static Cparam* text(int group);

    /** Passes the call to the parent. */
    void refresh() override;

    /** Reads the value from the start of `text` and returns the number of
        characters it took; less than 1 means nothing could be read.
        - integer: optional sign and digits; stores the number (0 when no digit
          was read) clamped; 0 when the text is empty or starts otherwise.
        - linear, logarithmic: a number as parseNumber() reads it, stored with
          setFloat(); when no number can be read nothing is stored and 0 is
          returned.
        - choice: the first name of the table that the text starts with; when
          none matches the value is kept and the length of the last name is
          returned.
        - text: up to 10 characters are stored; returns how many it took. */
    int parseText(const char* text) override;

    /** Writes the text form and returns the number of characters written. */
    int writeText(char* buffer, size_t bufferSize = textBufferSize) override;

    /** Moves the value by `steps` steps (the logarithmic kind by steps * 1000)
        and clamps it. */
    virtual void stepBy(int steps);

    /** Stores `steps` (times 1000 for the logarithmic kind), clamped. */
    void setValue(int steps);
    /** The value in steps (the logarithmic kind: value / 1000). */
    int getValue() const noexcept;

    /** Stores a float, quantised to the nearest step and clamped. Integer and
        choice kinds take the integer part. NaN leaves the value unchanged; an
        infinity or any value beyond a range end goes to that end; for the
        logarithmic kind a value at or below zero goes to the low end. The text
        kind ignores it. */
    void setFloat(float x);
    /** The value as a float (linear and logarithmic kinds: the step's value,
        never above the range's end; text kind: 0). */
    float getFloat() const noexcept;

    /** The OSC type tag of this kind: 'i', 's' or 'f'. */
    char typeTag() const noexcept;

    /** The stored text of a text parameter (empty for other kinds). */
    const char* getText() const noexcept { return textBuffer; }

    /** Number of names of a choice parameter. */
    int choiceCount() const noexcept { return kind == choiceKind ? maxValue + 1 : 0; }

    int minValue = 0;
    int maxValue = 0;
    float low = 0.0f;
    /** Linear: value of the last step; logarithmic: ln(top / low) / maxValue. */
    float high = 0.0f;
    float top = 0.0f;
    int value = 0;
    /** Integer, linear and logarithmic kinds: printf-style format of the text. */
    const char* format = nullptr;
    /** Choice kind: the table of names. */
    const char* const* names = nullptr;

private:
    Cparam(const char* name, int kind, int group);

    void store(long long steps) noexcept;

    char textBuffer[maxTextLength + 1] = {};
};
