#include "presets/presetDocument.h"

#include "model/Croot.h"
#include "model/LineText.h"
#include "model/SpeakerText.h"
#include "model/Utf8.h"
#include "presets/AppSettings.h"
#include "presets/PresetFileIO.h"

#include <algorithm>
#include <string>
#include <vector>

presetDocument* thePresetDocument = nullptr;

namespace
{
const char* const fileExtension = ".vpr";
const char* const modelKeyword = "KVMODELCODE";
const char* const beginMarker = "BEGIN_OSC_DATA";
const char* const endMarker = "END_OSC_DATA";

const char* const mismatchMessage = "Preset doesn't match to current speaker model!";
const char* const invalidFileMessage = "Not a valid Preset (.vpr) file";
const char* const missingFileMessage = "The file doesn't exist";
const char* const writeFailedMessage = "Couldn't write to the file.";
const char* const unreadableMessage = "Couldn't read the file.";

/** Bytes as UTF-8 text: invalid sequences and NUL bytes become U+FFFD, so
    that any file reads as text without losing the lines after a bad byte. */
std::string sanitisedUtf8(const char* data, size_t size)
{
    static const char replacement[] = "\xEF\xBF\xBD";
    std::string out;
    out.reserve(size);
    const auto* p = reinterpret_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size;)
    {
        const size_t length = utf8SequenceLength(p + i, size - i);
        if (length == 0)
        {
            out += replacement;
            ++i;
        }
        else
        {
            out.append(data + i, length);
            i += length;
        }
    }
    return out;
}

/** Splits at line feeds, carriage returns or both; no empty line after a
    final separator. */
juce::StringArray splitLines(const std::string& text)
{
    juce::StringArray lines;
    size_t start = 0;
    size_t i = 0;
    while (i < text.size())
    {
        const char c = text[i];
        if (c == '\n' || c == '\r')
        {
            lines.add(juce::String::fromUTF8(text.data() + start, (int) (i - start)));
            i += (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ? 2u : 1u;
            start = i;
        }
        else
            ++i;
    }
    if (start < text.size())
        lines.add(juce::String::fromUTF8(text.data() + start, (int) (text.size() - start)));
    return lines;
}

int firstLineStartingWith(const juce::StringArray& lines, const char* prefix, int from)
{
    for (int i = from; i < lines.size(); ++i)
        if (lines[i].startsWith(prefix))
            return i;
    return -1;
}

/** `text` with each line break written as a blank: a break inside a value
    (the preset name, the device name from the speaker) would shift every line
    of the file after it. */
juce::String asOneLine(const juce::String& text)
{
    return text.replaceCharacters("\r\n", "  ");
}

/** The preset name of a first line, or the first line of a name: a leading
    byte-order mark is no part of either. Each one read is dropped, and none is
    written, since a reader takes the first one for the file's. The name goes
    into one-line boxes and a speaker slot: it is bounded and drawable. */
juce::String asName(const juce::String& text)
{
    const juce::juce_wchar byteOrderMark = 0xFEFF;
    auto p = text.getCharPointer();
    while (*p == byteOrderMark)
        ++p;
    return lineText(juce::String(p), presetDocument::maxNameLength);
}
} // namespace

presetDocument::presetDocument(PresetHost& presetHost, Croot& tree, AppSettings& appSettings)
    : FileBasedDocument(fileExtension, "*.vpr", "Open a preset file...", "Save as preset file..."),
      host(presetHost), root(tree), settings(appSettings)
{
    readPresetText(initialPresetText());
}

presetDocument::presetDocument(PresetHost& presetHost)
    : presetDocument(presetHost, *theRoot, getAppSettings())
{
}

juce::String presetDocument::initialPresetText()
{
    static const char* const lines[] = {
        "BEGIN_OSC_DATA",
        "/peq/01,sfff LS6 100.0 +0.0 1.0",
        "/peq/02,sfff HS6 10k   +0.0 1.0",
        "/peq/03,sfff PEQ 500.0 +0.0 1.0",
        "/peq/04,sfff PEQ 2k    +0.0 1.0",
        "/hwl/01,sfff OFF 40.0  +0.0 1.0",
        "/hwl/02,sfff OFF 100.0 +0.0 1.0",
        "/hwl/03,sfff OFF 200.0 +0.0 1.0",
        "/hwl/04,sfff OFF 400.0 +0.0 1.0",
        "/hwl/05,sfff OFF 1k    +0.0 1.0",
        "/hwl/06,sfff OFF 2k    +0.0 1.0",
        "/hwl/07,sfff OFF 4k    +0.0 1.0",
        "/hwl/08,sfff OFF 10k   +0.0 1.0",
        "/delay,fi    0.00 0",
        "/limiter,f   0.0",
        "/xover,ifi   0  100.0 0",
        "/input,ifi   0 -30.0 0",
        "/position,i  0",
        "/eqmode,i    0",
        "/hwlmode,i   0",
        "/setup,ii    0 0",
        "/lanecast,ii 0 1",
    };
    juce::String text = "INIT DATA  \n";
    for (const char* line : lines)
        text << juce::String(line).paddedRight(' ', 38) << "\n";
    text << endMarker;
    return text;
}

juce::String presetDocument::getDocumentTitle()
{
    return currentPresetName;
}

int presetDocument::readPresetText(const juce::String& text)
{
    report = {};
    presetLines = splitLines(text.toStdString());

    // Line 1 is the name, whatever it reads like ("END_OSC_DATA" is a name
    // too). Without both markers in order the text is no preset, whether cut
    // short by a full disk or never one: it changes nothing, not even the name.
    const int begin = firstLineStartingWith(presetLines, beginMarker, 1);
    const int end = firstLineStartingWith(presetLines, endMarker, 1);
    if (begin < 0 || end < begin)
    {
        report = {notAPreset, 0, invalidFileMessage};
        return notAPreset;
    }

    const int modelLine = firstLineStartingWith(presetLines, modelKeyword, 1);
    const auto code = modelLine >= 0 ? presetLines[modelLine].substring(12) : juce::String();
    if (modelLine >= 0 && !host.isOffline() && code != host.modelCode())
    {
        report = {modelMismatch, modelLine + 1, mismatchMessage};
        return modelMismatch;
    }

    // All or nothing: every node line is first read into a tree of its own,
    // so that a text stopping at an unreadable line leaves this one (and with
    // it the editor's mirror of the speaker) as it was.
    {
        Croot trial;
        trial.buildAddresses();
        if (const int result = readNodeLines(trial, begin, end); result != presetRead)
            return result;
    }

    currentPresetName = asName(presetLines[0]);
    if (modelLine >= 0 && host.isOffline())
        host.setModelFromCode(code);
    readNodeLines(root, begin, end);
    return presetRead;
}

int presetDocument::readNodeLines(Croot& tree, int begin, int end)
{
    std::vector<Cnode*> messageNodes;
    tree.forEachMessageNode([&](Cnode& node) { messageNodes.push_back(&node); });
    for (int i = begin + 1; i < end; ++i)
    {
        juce::String reason;
        const int result = readNodeLine(tree, presetLines[i], messageNodes, reason);
        if (result != 0)
        {
            report = {result, i + 1, reason};
            return result;
        }
    }
    return presetRead;
}

int presetDocument::readNodeLine(Croot& tree, const juce::String& line,
                                 const std::vector<Cnode*>& messageNodes, juce::String& reason)
{
    const std::string s = line.toStdString();
    const auto comma = s.find(',');
    if (comma == std::string::npos)
        return 0; // no type tags: not a node line

    const auto tagsStart = s.find_first_not_of(' ', comma + 1);
    if (tagsStart == std::string::npos)
        return 0;
    const auto tagsEnd = s.find(' ', tagsStart);
    if (tagsEnd == std::string::npos)
        return 0; // type tags but no values
    const auto valuesStart = s.find_first_not_of(' ', tagsEnd);
    if (valuesStart == std::string::npos)
        return 0;

    const std::string address = comma > 1 ? s.substr(1, comma - 1) : std::string();
    Cnode* node = tree.findNode(address.c_str(), (int) address.size());
    // Only a message node reads a line: a parameter or a section would take
    // some values, or none, and report the opposite.
    if (std::find(messageNodes.begin(), messageNodes.end(), node) == messageNodes.end())
    {
        reason = "unknown address \"" + juce::String::fromUTF8(s.c_str(), (int) comma) + "\"";
        return -1;
    }
    if (node->parseText(s.c_str() + valuesStart) != 0)
    {
        reason = "unreadable values for " + juce::String(node->address);
        return -1;
    }
    return 0;
}

juce::String presetDocument::presetText()
{
    presetLines.clear();
    presetLines.add(asName(asOneLine(currentPresetName)));
    presetLines.add(juce::String(modelKeyword) + " " + host.modelCode());
    presetLines.add(beginMarker);
    root.forEachMessageNode(
        [this](Cnode& node)
        {
            char values[Cnode::textBufferSize];
            node.writeText(values, sizeof(values));
            // The device name holds the speaker's bytes, which need not be
            // UTF-8: decoded as the editor shows them, the file always is.
            presetLines.add(juce::String(node.address) + "," + juce::String(node.typeTags()) +
                            asOneLine(decodedSpeakerText(values)));
        });
    presetLines.add(endMarker);
    // Every line ends with a line feed, as text tools expect; readers ignore
    // the final one, older builds too.
    return presetLines.joinIntoString("\n") + "\n";
}

juce::Result presetDocument::loadDocument(const juce::File& file)
{
    report = {};
    if (file.getFullPathName().isEmpty())
        return juce::Result::fail(invalidFileMessage);

    // Only a regular file, and only as much as a preset can be: a FIFO would
    // block the window for ever, a link to a device fill the memory.
    juce::MemoryBlock bytes;
    switch (PresetFileIO::readRegularFile(file, maxFileBytes, bytes))
    {
    case PresetFileIO::ReadOutcome::read:
        break;
    case PresetFileIO::ReadOutcome::missing:
        return juce::Result::fail(missingFileMessage);
    case PresetFileIO::ReadOutcome::notRegular:
    case PresetFileIO::ReadOutcome::tooLarge:
        return juce::Result::fail(invalidFileMessage);
    case PresetFileIO::ReadOutcome::unreadable:
        return juce::Result::fail(unreadableMessage);
    }

    const auto text = sanitisedUtf8(static_cast<const char*>(bytes.getData()), bytes.getSize());
    switch (readPresetText(juce::String::fromUTF8(text.data(), (int) text.size())))
    {
    case presetRead:
        return juce::Result::ok();
    case modelMismatch:
        return juce::Result::fail(mismatchMessage);
    case notAPreset:
        return juce::Result::fail(invalidFileMessage);
    default:
        return juce::Result::fail("Line " + juce::String(report.lineNumber) + " could not be read (" +
                                  report.reason + "); nothing was loaded.");
    }
}

juce::Result presetDocument::saveDocument(const juce::File& file)
{
    if (file.getFullPathName().isEmpty())
        return juce::Result::fail(writeFailedMessage);
    const auto text = presetText();
    if (!PresetFileIO::replaceFile(savedFile(file), text.toRawUTF8(), text.getNumBytesAsUTF8()))
        return juce::Result::fail(writeFailedMessage);
    return juce::Result::ok();
}

juce::File presetDocument::savedFile(const juce::File& chosen)
{
    // Any case of the extension is a preset's; another one is replaced.
    return chosen.hasFileExtension(fileExtension) ? chosen : chosen.withFileExtension(fileExtension);
}

juce::File presetDocument::getLastDocumentOpened()
{
    return settings.lastFile();
}

void presetDocument::setLastDocumentOpened(const juce::File& file)
{
    settings.rememberFile(file);
}

juce::Result presetDocument::loadWithoutDialogs(const juce::File& file)
{
    if (file.getFullPathName().isEmpty())
        return juce::Result::fail(invalidFileMessage);
    return loadFrom(file, false, false);
}

juce::Result presetDocument::saveWithoutDialogs(const juce::File& file)
{
    const auto result = saveDocument(file);
    if (result.wasOk())
    {
        setFile(savedFile(file));
        setChangedFlag(false);
    }
    return result;
}

const juce::RecentlyOpenedFilesList& presetDocument::recentFiles() const
{
    return settings.recentFiles;
}
