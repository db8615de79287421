/*
 * Reads the lines of a preset into a scratch tree a second time and reports each value that could
 * not be stored as written. The lines between the two data markers are matched to a node by
 * address, and their values are then handed one by one to that node's parameters. Each parameter
 * reads its value first; the text is compared with the limits afterwards, so the message can quote
 * what the tree now holds. Messages come out in a fixed order: preset name, model code, then the
 * node lines from top to bottom.
 */
#include "tools/preset/PresetAudit.h"

#include "model/Cparam.h"
#include "model/Croot.h"
#include "model/ModelCatalogue.h"
#include "model/NumberText.h"
#include "presets/SimplePresetHost.h"
#include "presets/presetDocument.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace
{
// Returns an index counted from 0, so the line number in a message is one more. The first match
// wins, and -1 means there is none.
int firstLineStartingWith(const juce::StringArray& lines, const char* prefix)
{
    // As the reader does: line 1 is always the name.
    for (int i = 1; i < lines.size(); ++i)
        if (lines[i].startsWith(prefix))
            return i;
    return -1;
}

// Asks the parameter itself to write its value, so a message shows what the tree holds after
// reading, not what the file said.
juce::String textOf(Cparam& p)
{
    char text[Cnode::textBufferSize];
    p.writeText(text, sizeof(text));
    return juce::String::fromUTF8(text);
}

/** Why `p` did not take `token` as written, empty when it did. `p` has just
    read `token`; `rest` is the line from the token on. */
juce::String whyReplaced(Cparam& p, const std::string& token, const char* rest)
{
    switch (p.kind)
    {
    case Cparam::integerKind:
    {
        const bool signed_ = !token.empty() && (token[0] == '-' || token[0] == '+');
        const auto digits = token.substr(signed_ ? 1 : 0);
        // A lone "-" or "+" leaves no digits behind and is reported here.
        if (digits.empty())
            return "is not a number";
        // The running value is held at 10000000000, so a token of any length cannot overflow: the
        // next step reaches at most ten times that plus 9, which a long long holds.
        long long number = 0;
        for (const char d : digits)
            number = std::min(number * 10 + (d - '0'), 10000000000LL);
        if (token[0] == '-')
            number = -number;
        if (number < p.minValue || number > p.maxValue)
            return "is beyond " + juce::String(p.minValue) + " to " + juce::String(p.maxValue);
        return {};
    }
    case Cparam::linearKind:
    case Cparam::logKind:
    {
        double number = 0.0;
        parseNumber(token.c_str(), number);
        // With low 0, high 10 and maxValue 100, one step is 0.1 and the slack 0.05: 10.04 passes
        // without a message, 10.06 gets one. On a log scale the upper end is `top`, and a top of
        // 20000 allows 0.02.
        const double low = p.low;
        const double high = p.kind == Cparam::linearKind ? p.high : p.top;
        // Half a step past an end still rounds to that end: no value is lost.
        const double slack = p.kind == Cparam::linearKind ? (high - low) / p.maxValue / 2.0 : high * 1.0e-6;
        // NaN needs its own test, because both comparisons are false for it.
        if (std::isnan(number) || number < low - slack || number > high + slack)
        {
            char lowText[64], highText[64];
            formatText(lowText, sizeof(lowText), p.format, low);
            formatText(highText, sizeof(highText), p.format, high);
            return juce::String("is beyond ") + juce::String(lowText).trim() + " to " +
                   juce::String(highText).trim();
        }
        return {};
    }
    // Compares the names with the rest of the line, not with the token, so a name containing
    // spaces can match too.
    case Cparam::choiceKind:
        for (int i = 0; i < p.choiceCount(); ++i)
            if (std::strncmp(rest, p.names[i], std::strlen(p.names[i])) == 0)
                return {};
        return "is none of its choices";
    // Text that is left over after the bytes taken means the value was cut; trailing spaces alone
    // do not count.
    case Cparam::textKind:
        if (juce::String::fromUTF8(rest + token.size()).trim().isNotEmpty())
            return "is longer than " + juce::String(Cparam::maxTextLength) + " bytes";
        return {};
    default:
        return {};
    }
}

/** Reads one node line into `tree` as the document does, and adds a message
    per value replaced. Lines the document refuses are its own to report. */
void auditNodeLine(const juce::String& line, int lineNumber, Croot& tree,
                   const std::vector<Cnode*>& messageNodes, juce::StringArray& messages)
{
    // The line is cut at its comma and spaces. In "/ab,if 3 2.5" the comma is at 3, so the address
    // is "ab", the tags run from 4 to 6 and the values start at 7. A part that is not found passes
    // npos on to the next search, so one test at the end covers them all.
    const std::string s = line.toStdString();
    const auto comma = s.find(',');
    if (comma == std::string::npos)
        return;
    const auto tagsStart = s.find_first_not_of(' ', comma + 1);
    const auto tagsEnd = tagsStart == std::string::npos ? tagsStart : s.find(' ', tagsStart);
    const auto valuesStart = tagsEnd == std::string::npos ? tagsEnd : s.find_first_not_of(' ', tagsEnd);
    if (valuesStart == std::string::npos)
        return;
    // The first character is skipped. A comma at 0 or 1 leaves an empty address, and the test
    // keeps `comma - 1` from wrapping round.
    const std::string address = comma > 1 ? s.substr(1, comma - 1) : std::string();
    Cnode* node = tree.findNode(address.c_str(), (int) address.size());
    // This also stops a null node, since the list holds addresses of existing nodes.
    if (std::find(messageNodes.begin(), messageNodes.end(), node) == messageNodes.end())
        return;

    const char* p = s.c_str() + valuesStart;
    // Values belong to parameters by position. The walk ends at a null sibling or when the chain
    // comes back to the node itself.
    for (Cnode* c = node->firstChild; c != node && c != nullptr; c = c->nextSibling)
    {
        if (!c->isParameter())
            continue;
        while (*p == ' ')
            ++p;
        if (*p == 0)
            return;
        auto& param = static_cast<Cparam&>(*c);
        // Reading changes the scratch tree, so this has to come before the check and before
        // `textOf`. A line that runs out or cannot be read ends the audit of that line; the values
        // before it are already reported.
        const int used = param.parseText(p);
        if (used < 1)
            return;
        const std::string token(p, (size_t) used);
        const auto why = whyReplaced(param, token, p);
        if (why.isNotEmpty())
        {
            // For text the token is just the part that was taken, so the message quotes the whole
            // rest of the line.
            const auto written =
                param.kind == Cparam::textKind ? juce::String::fromUTF8(p) : juce::String(token);
            const auto verb = param.kind == Cparam::choiceKind ? "kept " : "read as ";
            const auto stored =
                param.kind == Cparam::textKind ? textOf(param).quoted() : textOf(param).trim();
            messages.add("line " + juce::String(lineNumber) + ": " + juce::String(node->address) + " " +
                         juce::String(param.name) + " \"" + written.trimEnd() + "\" " + why + "; " + verb +
                         stored);
        }
        // Exactly one space is stepped over after a value; further ones are skipped at the top of
        // the loop.
        p += used;
        if (*p != ' ')
            return;
        ++p;
    }
}
} // namespace

namespace PresetAudit
{
juce::StringArray replacedValues(const juce::StringArray& lines, Croot& tree)
{
    juce::StringArray messages;
    const int begin = firstLineStartingWith(lines, "BEGIN_OSC_DATA");
    const int end = firstLineStartingWith(lines, "END_OSC_DATA");
    // A missing end marker gives -1, which is below any valid `begin`, so the second test covers
    // it as well.
    if (begin < 0 || end < begin)
        return messages;

    auto name = lines[0];
    while (name.startsWithChar(0xFEFF)) // byte-order marks are no part of it
        name = name.substring(1);
    if (name.length() > presetDocument::maxNameLength)
        messages.add("line 1: the preset name is longer than " + juce::String(presetDocument::maxNameLength) +
                     " characters; cut to \"" + name.substring(0, presetDocument::maxNameLength) + "\"");

    const int modelLine = firstLineStartingWith(lines, "KVMODELCODE");
    if (modelLine >= 0)
    {
        // The prefix has 11 characters; 12 also drops the separator after it.
        const auto code = lines[modelLine].substring(12);
        const int index = SimplePresetHost::parseModelIndex(code);
        if (!ModelCatalogue::isModel(index) && index != ModelCatalogue::noModel)
            messages.add("line " + juce::String(modelLine + 1) + ": model code \"" + code +
                         "\" is not a known model (0 to 42, " + juce::String(ModelCatalogue::noModel) +
                         " for none); the model stays as it was");
    }

    std::vector<Cnode*> messageNodes;
    tree.forEachMessageNode([&](Cnode& node) { messageNodes.push_back(&node); });
    // Lines are read in file order into the same tree, so when an address occurs twice, a kept
    // choice in the second line is the value the first one left.
    for (int i = begin + 1; i < end; ++i)
        auditNodeLine(lines[i], i + 1, tree, messageNodes, messages);
    return messages;
}
} // namespace PresetAudit
