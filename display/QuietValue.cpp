/*
 * Swaps a juce::Value's source for one that stores new values without sending a change message to
 * listeners.
 */
#include "display/QuietValue.h"

namespace
{
class QuietSource final : public juce::Value::ValueSource
{
public:
    explicit QuietSource(const juce::var& initial) : held(initial) {}

    juce::var getValue() const override { return held; }
    void setValue(const juce::var& newValue) override { held = newValue; }

private:
    juce::var held;
};
} // namespace

namespace QuietValue
{
void quieten(juce::Value& value)
{
    // The new source starts from the value held until now.
    value.referTo(juce::Value(new QuietSource(value.getValue())));
}
} // namespace QuietValue
