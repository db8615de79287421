/*
 * Compares two presets by turning each into a model number and a list of settings, then printing
 * the differences. The first side comes from a file, the second from another file or from a
 * speaker. Both sources fill the same struct inside a callback, copying out what is needed before
 * the session or job behind it goes away. The comparison starts once both sides have been read
 * completely.
 */
#include "tools/preset/PresetDiff.h"

#include "model/Croot.h"
#include "model/ModelCatalogue.h"
#include "presets/SimplePresetHost.h"
#include "tools/preset/PresetTool.h"
#include "tools/preset/SettingWords.h"
#include "tools/preset/SpeakerCommands.h"
#include "tools/preset/SpeakerJob.h"

namespace PresetDiff
{
namespace
{
// One side of the comparison. It starts without a model, so a side that names none compares equal
// to another such side.
struct Preset
{
    int model = ModelCatalogue::noModel;
    std::vector<SettingWords::Setting> settings;
};

/** Reads `path` whole; false (with the reason on `err`) when it cannot be. */
bool read(const juce::String& path, Preset& preset, std::ostream& err)
{
    const int status = PresetTool::withPreset(path, err,
                                              [&](Croot& root, SimplePresetHost& host, presetDocument&)
                                              {
                                                  preset.model = host.pageModel;
                                                  preset.settings = SettingWords::settingsOf(root);
                                              });
    // A preset read only in part would compare what it did not read.
    return status == 0;
}

// Any number outside the catalogue reads as "none", not just the one for no model.
juce::String modelWords(int model)
{
    return ModelCatalogue::isModel(model)
               ? ModelCatalogue::modelName(model) + " (" + juce::String(model) + ")"
               : juce::String("none");
}

/** The speaker that `--device D... [--serial S]` in `args` names, pulled;
    false (the reason on `err`) when the options are wrong or it cannot be. */
bool pull(const juce::StringArray& args, Preset& preset, std::ostream& err)
{
    // Options are taken in pairs, so a name without a value at the end is refused. Each --device
    // adds to the list, while a second --serial after a non-empty one is an error.
    juce::StringArray devices;
    juce::String serial;
    for (int i = 0; i < args.size(); i += 2)
    {
        const bool known = (args[i] == "--device" || args[i] == "--serial") && i + 1 < args.size();
        if (!known || (args[i] == "--serial" && serial.isNotEmpty()))
        {
            err << "korvane-preset: diff takes A B, or A --device D... [--serial S]\n" << PresetTool::usage;
            return false;
        }
        if (args[i] == "--device")
            devices.add(args[i + 1]);
        else
            serial = args[i + 1];
    }
    // The callback copies the model and settings while the job exists; a status other than 0
    // counts as failure.
    return SpeakerCommands::pullInto(devices, serial, err,
                                     [&](SpeakerJob& job)
                                     {
                                         preset.model = job.model();
                                         preset.settings = SettingWords::settingsOf(job.speakerTree());
                                     }) == 0;
}
} // namespace

int run(const juce::StringArray& args, std::ostream& out, std::ostream& err)
{
    // --device must directly follow the file; a --serial placed there falls into the usage error
    // below.
    const bool speaker = args.size() >= 3 && args[1] == "--device";
    if (!speaker && (args.size() != 2 || args[0].startsWith("--") || args[1].startsWith("--")))
    {
        err << "korvane-preset: diff needs two preset files, or a file and --device D\n" << PresetTool::usage;
        return 2;
    }
    Preset a, b;
    if (!read(args[0], a, err))
        return 2;
    // With the file name removed, the remaining arguments line up as name and value pairs for
    // `pull`.
    juce::StringArray rest(args);
    rest.remove(0);
    if (!(speaker ? pull(rest, b, err) : read(args[1], b, err)))
        return 2;

    // The model line is inserted at the front afterwards, so it precedes the settings and also
    // makes the result "different" when the settings are equal.
    auto lines = SettingWords::differences(a.settings, b.settings);
    if (a.model != b.model)
        lines.insert(0, "Model: " + modelWords(a.model) + juce::String::fromUTF8(" \xe2\x86\x92 ") +
                            modelWords(b.model));
    for (const auto& line : lines)
        out << line.toRawUTF8() << '\n';
    return lines.isEmpty() ? 0 : 1;
}
} // namespace PresetDiff
