/*
 * Turns every parameter of a preset tree into a label and a value in words, and compares two such
 * lists entry by entry. settingsOf walks the message nodes, looks each parameter up in one of two
 * tables and has valueText write its value. differences then pairs the entries of two lists by
 * position alone, which works because both come from the same walk over trees of the same type.
 */
#include "tools/preset/SettingWords.h"

#include "model/Croot.h"

#include <cstring>

namespace SettingWords
{
namespace
{
struct Words
{
    const char* node;  ///< the node's name ("01" for a band: its section decides)
    const char* param; ///< the parameter's name
    const char* label;
    const char* unit;                   ///< right after the value (" Hz"), or null
    const char* const* names = nullptr; ///< words for the values 0 .. nameCount - 1 of an integer
    int nameCount = 0;
};

const char* const offOn[] = {"Off", "On"};
// The value is the index, so 2 reads "Limiter"; nameCount in the table row must match the array's
// length.
const char* const logoWords[] = {"Off", "On", "Limiter"};

// The label of a band's parameter follows the band's own label ("EQ band 2").
const Words bandWords[] = {
    {"", "type", "type", nullptr},
    {"", "freq", "frequency", " Hz"},
    {"", "gain", "gain", " dB"},
    {"", "qual", "Q", nullptr},
};

// Node and parameter name are both needed here, since "type", "freq", "gain" and "mode" occur
// under more than one node.
const Words settingWords[] = {
    {"delay", "del", "Delay", " ms"},
    {"delay", "pol", "Delay polarity", "\xc2\xb0"},
    {"limiter", "thres", "Limiter threshold", " dB"},
    {"xover", "type", "Crossover type", nullptr},
    {"xover", "freq", "Crossover frequency", " Hz"},
    {"xover", "pol", "Crossover phase", "\xc2\xb0"},
    {"input", "source", "Input source", nullptr},
    {"input", "gain", "Input trim", " dB"},
    {"input", "remote", "Remote control", nullptr, offOn, 2},
    {"position", "spkpos", "Position", nullptr},
    {"eqmode", "mode", "EQ mode", nullptr},
    {"hwlmode", "mode", "Feedback mode", nullptr},
    {"setup", "screen", "LCD screen", nullptr, offOn, 2},
    {"setup", "logo", "Front logo", nullptr, logoWords, 3},
    {"lanecast", "input", "Lanecast input", nullptr},
    {"lanecast", "channel", "Lanecast channel", nullptr},
    {"model", "model", "Voicing", nullptr},
    {"devname", "speakername", "Device name", nullptr},
};

// Returns the first matching row, or null when the table has none. A null `node` matches on the
// parameter name alone, as the band table needs.
const Words* find(const Words* table, size_t count, const char* node, const char* param)
{
    for (size_t i = 0; i < count; ++i)
        if ((node == nullptr || std::strcmp(table[i].node, node) == 0) &&
            std::strcmp(table[i].param, param) == 0)
            return &table[i];
    return nullptr;
}

juce::String valueText(Cparam& p, const Words* words)
{
    if (p.kind == Cparam::textKind)
        return "\"" + juce::String::fromUTF8(p.getText()) + "\"";
    if (words != nullptr && words->names != nullptr)
    {
        // A value outside the words falls through and is shown as written by writeText.
        const int v = p.getValue();
        if (v >= 0 && v < words->nameCount)
            return words->names[v];
    }
    char text[Cnode::textBufferSize];
    p.writeText(text, sizeof(text));
    auto value = juce::String::fromUTF8(text).trim();
    if (words != nullptr && words->unit != nullptr)
        value << juce::String::fromUTF8(words->unit);
    return value;
}
} // namespace

std::vector<Setting> settingsOf(const Croot& root)
{
    std::vector<Setting> all;
    root.forEachMessageNode(
        [&](Cnode& node)
        {
            // The parent node tells the section, because a band's own name is only its number.
            const bool band = node.parent == &root.peq || node.parent == &root.hwl;
            const juce::String bandLabel = node.parent == &root.peq   ? "EQ band "
                                           : node.parent == &root.hwl ? "Feedback filter "
                                                                      : "";
            node.forEachChild(
                [&](Cnode& child)
                {
                    if (!child.isParameter())
                        return;
                    auto& p = static_cast<Cparam&>(child);
                    const Words* words = band
                                             ? find(bandWords, std::size(bandWords), nullptr, p.name)
                                             : find(settingWords, std::size(settingWords), node.name, p.name);
                    juce::String label;
                    // getIntValue drops the leading zero: node "01" under peq with "gain" becomes
                    // "EQ band 1 gain".
                    if (band)
                        label << bandLabel << juce::String(node.name).getIntValue() << " ";
                    // A parameter without a table row is still listed, under its node's address
                    // and its own name.
                    label << (words != nullptr ? words->label : juce::String(node.address) + " " + p.name);
                    const bool reportedOnly = &node == &root.input && &p == &root.input.source;
                    all.push_back({label, valueText(p, words), reportedOnly});
                });
        });
    return all;
}

juce::StringArray differences(const std::vector<Setting>& a, const std::vector<Setting>& b)
{
    juce::StringArray lines;
    // Values are compared as formatted text, so a difference too small to show in that text does
    // not count. Lists of unequal length are compared only as far as the shorter one goes.
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        if (a[i].value != b[i].value && !a[i].reportedOnly)
            lines.add(a[i].label + ": " + a[i].value + juce::String::fromUTF8(" \xe2\x86\x92 ") + b[i].value);
    return lines;
}
} // namespace SettingWords
