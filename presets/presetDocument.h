#pragma once

#include "presets/PresetHost.h"

#include <juce_gui_extra/juce_gui_extra.h>

#include <vector>

class AppSettings;
class Cnode;
class Croot;

/** The preset file document: reads and writes complete speaker settings as
    ".vpr" text files, and applies the built-in initial preset to the tree
    when it is constructed.

    A file is the preset name, "KVMODELCODE " and the model index,
    "BEGIN_OSC_DATA", one line per message node in tree order (address, ",",
    type tags, the node's text form) and "END_OSC_DATA", each ending with a
    line feed. Reading accepts line feeds, carriage returns or both, and bytes of
    any kind, from a regular file of at most maxFileBytes, whatever its name;
    a text without both markers is not a preset. A load that fails changes
    nothing.

    Message thread only. */
class presetDocument : public juce::FileBasedDocument
{
public:
    /** Outcome of reading a preset text. */
    enum ReadResult
    {
        presetRead = 0,       ///< every node line was read (or there were none to read)
        modelMismatch = 1,    ///< online and the file is for another model: nothing applied
        notAPreset = 2,       ///< no "BEGIN_OSC_DATA" with an "END_OSC_DATA" after it: nothing applied
        stoppedAtBadLine = -1 ///< a node line named no message node or had unreadable values: nothing applied
    };

    /** The largest file that loading reads (a real preset is about 1 KB). */
    static constexpr size_t maxFileBytes = 1 << 20;
    /** Characters of a file's first line kept as the preset name. */
    static constexpr int maxNameLength = 64;

    /** Where the last reading stopped, for messages. */
    struct ReadReport
    {
        int result = presetRead;
        int lineNumber = 0;  ///< 1-based line of the file, 0 when none
        juce::String reason; ///< why that line could not be read
    };

    /** Reads the built-in initial preset into `root` (which must have its
        addresses). */
    presetDocument(PresetHost& host, Croot& root, AppSettings& settings);

    /** The editor's document: theRoot (which must be set) and getAppSettings(). */
    explicit presetDocument(PresetHost& host);

    juce::String getDocumentTitle() override;
    juce::Result loadDocument(const juce::File& file) override;
    juce::Result saveDocument(const juce::File& file) override;
    juce::File getLastDocumentOpened() override;
    void setLastDocumentOpened(const juce::File& file) override;

    /** Loads a file the way the Load button does, without any dialog or wait
        cursor: the framework's checks, then loadDocument(); on success the
        document takes the file and remembers it as the last one opened. An
        empty path fails with "Not a valid Preset (.vpr) file". */
    juce::Result loadWithoutDialogs(const juce::File& file);

    /** Saves to a file without any dialog; returns the reason on failure. On
        success the document takes the file and is marked unchanged. */
    juce::Result saveWithoutDialogs(const juce::File& file);

    /** Reads a whole preset text into the tree (see ReadResult), all or
        nothing: only a text whose every node line reads, and whose model line
        (if any) fits while online, changes anything. Then it sets
        currentPresetName from its first line and, when there is a model line
        and the host is offline, switches the host's model. The markers and
        the model line are looked for from the second line on: the first is
        always the name. */
    int readPresetText(const juce::String& text);

    /** The file that saving to `chosen` writes: `chosen` when its extension
        is ".vpr" in any case, else `chosen` with ".vpr" as its extension. */
    static juce::File savedFile(const juce::File& chosen);

    /** The text that saveDocument() writes, built from the tree now. */
    juce::String presetText();

    /** The recent preset files, most recent first. */
    const juce::RecentlyOpenedFilesList& recentFiles() const;

    /** Where the last readPresetText() stopped. */
    const ReadReport& lastRead() const noexcept { return report; }

    /** The built-in initial preset. */
    static juce::String initialPresetText();

    /** The name of the current preset: the document title and the first line
        of every file written; set from the first line of every file read,
        of which at most maxNameLength characters are kept, control
        characters read as blanks. Line breaks are written as blanks; leading
        byte-order marks are neither read nor written, so a name reads back as
        it was saved. */
    juce::String currentPresetName;

    /** The lines of the text being read or written. */
    juce::StringArray presetLines;

private:
    int readNodeLines(Croot& tree, int begin, int end);
    int readNodeLine(Croot& tree, const juce::String& line, const std::vector<Cnode*>& messageNodes,
                     juce::String& reason);

    PresetHost& host;
    Croot& root;
    AppSettings& settings;
    ReadReport report;

    JUCE_DECLARE_NON_COPYABLE(presetDocument)
};

/** The editor's one preset document, created by the main window. */
extern presetDocument* thePresetDocument;
