/*
 * Reads the arguments of the speaker commands, runs one SpeakerJob plan on the chosen speakers
 * through a SpeakerRun, and turns the outcome of the jobs into output lines and an exit status.
 * Each command strips the speaker options first and rejects leftovers before it starts a run. A
 * pull or push that names no speaker (and has no --all) makes two runs: one that only finds out
 * who is attached, then the real one with that serial number. An empty serial list in a plan means
 * any speaker, so the code fills it in before such a push.
 */
#include "tools/preset/SpeakerCommands.h"

#include "device/HidBackendFactory.h"
#include "model/ModelCatalogue.h"
#include "presets/presetDocument.h"
#include "tools/preset/PresetTool.h"
#include "tools/preset/SpeakerJob.h"
#include "tools/preset/SpeakerRun.h"

#include <juce_events/juce_events.h>

#include <memory>
#include <vector>

namespace SpeakerCommands
{
namespace
{
/** What the speaker options of a command say. */
struct Speakers
{
    juce::StringArray devices; ///< as named; "hidapi" when none was
    juce::StringArray serials;
    bool all = false;
};

using Run = SpeakerRun;

int bad(std::ostream& err, const juce::String& why)
{
    err << "korvane-preset: " << why << '\n' << PresetTool::usage;
    return 2;
}

/** Reads --device, --serial and --all from `args` (removing them); the reason
    why not, or an empty text. */
juce::String takeSpeakerOptions(juce::StringArray& args, Speakers& speakers, bool severalSerials,
                                bool allowed)
{
    // The index moves on only past arguments that are kept; after a removal the next argument
    // slides into place. In {"a", "--serial", "S1", "--force"} the removal at 1 leaves "--force"
    // at 1.
    for (int i = 0; i < args.size();)
    {
        const auto option = args[i];
        // Where --all is not allowed it stays in `args`, and the command refuses it as a leftover.
        if (option == "--all" && allowed)
        {
            speakers.all = true;
            args.remove(i);
            continue;
        }
        if (option != "--device" && option != "--serial")
        {
            ++i;
            continue;
        }
        // An empty value is refused because an empty serial number later stands for "none given".
        if (i + 1 >= args.size() || args[i + 1].isEmpty())
            return option + " needs a value";
        const auto value = args[i + 1];
        args.removeRange(i, 2);
        if (option == "--device")
        {
            // The backend is made only to test the name and is destroyed at once; the run opens
            // its own.
            if (createHidBackend(value) == nullptr)
                return "--device needs hidapi or unix:PATH, not \"" + value + "\"";
            speakers.devices.addIfNotAlreadyThere(value);
        }
        else
        {
            // Where one serial number is allowed, even repeating the same one is refused.
            if (!severalSerials && !speakers.serials.isEmpty())
                return "only one --serial here";
            speakers.serials.addIfNotAlreadyThere(value);
        }
    }
    if (speakers.devices.isEmpty())
        speakers.devices.add("hidapi");
    if (speakers.all && !speakers.serials.isEmpty())
        return "--all and --serial exclude each other";
    return {};
}

juce::String quoted(const juce::String& text)
{
    return "\"" + text + "\"";
}

/** Says why each failed job failed; true when none did. */
bool reportFailures(const std::vector<SpeakerJob*>& jobs, std::ostream& err)
{
    bool none = true;
    for (auto* job : jobs)
        if (!job->succeeded())
        {
            err << "korvane-preset: " << job->describe() << ": " << job->failure() << '\n';
            none = false;
        }
    return none;
}
/** Runs `plan` on the speakers of `devices`. */
void runOn(Run& run, const juce::StringArray& devices, const SpeakerJob::Plan& plan, std::ostream& err,
           bool& opened)
{
    // When opening fails no job is started, and the callers return 2 on a false `opened`.
    opened = run.open(devices, err);
    if (!opened)
        return;
    run.start(plan);
    run.finish();
}

/** The serial number of the one speaker attached, asked for by none: each
    says who it is, nothing more. Empty (the reason on `err`, the status in
    `status`) when there is none, or more than one. */
juce::String theOnlySpeaker(const juce::StringArray& devices, std::ostream& err, int& status)
{
    // This run is local, so it is gone before the caller starts its own on the same devices.
    Run run;
    bool opened = false;
    runOn(run, devices, {}, err, opened);
    if (!opened)
    {
        status = 2;
        return {};
    }
    const auto found = run.present();
    if (found.size() == 1)
        return found[0]->serial();
    if (found.empty())
    {
        // The jobs' own failures come first, as they can say why no speaker is there.
        reportFailures(run.chosen(), err);
        err << "korvane-preset: no speaker found on " << devices.joinIntoString(", ") << '\n';
        status = 1;
        return {};
    }
    err << "korvane-preset: " << (int) found.size()
        << " speakers are attached: name one with --serial (korvane-preset list shows them)\n";
    // Several speakers count as bad arguments (2), since the user has to name one; none at all is
    // status 1.
    status = 2;
    return {};
}

/** Says of each serial number asked for that no speaker has it; true when all were found. */
bool allFound(const juce::StringArray& serials, const std::vector<SpeakerJob*>& found, std::ostream& err)
{
    // With no serial numbers asked for, the loop does nothing and the answer is true, so callers
    // need no test of their own.
    bool all = true;
    for (const auto& serial : serials)
    {
        bool there = false;
        for (auto* job : found)
            there = there || job->serial() == serial;
        if (!there)
        {
            err << "korvane-preset: " << serial << ": no speaker with this serial number\n";
            all = false;
        }
    }
    return all;
}
/** Runs `plan` (a push) on the speakers chosen; says per speaker what was done. */
int pushTo(const Speakers& speakers, SpeakerJob::Plan plan, std::ostream& out, std::ostream& err)
{
    int status = 0;
    plan.serials = speakers.serials;
    // Each job takes an empty serial list as "any speaker". Without this lookup, a plain push
    // would reach everything attached; only --all may leave the list empty.
    if (plan.serials.isEmpty() && !speakers.all)
    {
        const auto only = theOnlySpeaker(speakers.devices, err, status);
        if (only.isEmpty())
            return status;
        plan.serials.add(only);
    }
    Run run;
    bool opened = false;
    runOn(run, speakers.devices, plan, err, opened);
    if (!opened)
        return 2;
    for (auto* job : run.chosen())
        if (job->serial().isEmpty())
        {
            // A device named where no speaker is: said, and the others go on.
            err << "korvane-preset: " << job->device() << ": " << job->failure() << '\n';
            status = 1;
        }
    const auto found = run.present();
    for (auto* job : found)
    {
        // Each speaker found gets a line on `out`, whether its push worked or failed, and a
        // failure does not keep the others from being reported.
        juce::String line = job->describe() + ": ";
        if (job->succeeded())
        {
            line << "pushed " << job->settingsSent() << " settings, verified";
            if (plan.slot > 0)
                line << ", stored in slot " << plan.slot << " as " << quoted(plan.slotName);
        }
        else
        {
            line << "failed: " << job->failure();
            status = 1;
        }
        out << line.toRawUTF8() << '\n';
    }
    // This checks the serial numbers the user gave, not the one looked up above. If the looked-up
    // speaker has gone by the second run, the general message below covers it.
    if (!allFound(speakers.serials, found, err))
        status = 1;
    if (found.empty() && speakers.serials.isEmpty())
    {
        err << "korvane-preset: no speaker found on " << speakers.devices.joinIntoString(", ") << '\n';
        status = 1;
    }
    return status;
}
} // namespace

int list(const juce::StringArray& arguments, std::ostream& out, std::ostream& err)
{
    // A copy, because reading the options removes them from the list.
    auto args = arguments;
    Speakers speakers;
    const auto why = takeSpeakerOptions(args, speakers, false, false);
    if (why.isNotEmpty())
        return bad(err, why);
    const bool json = args.contains("--json");
    args.removeString("--json");
    if (!args.isEmpty())
        return bad(err, "unknown argument \"" + args[0] + "\"");

    Run run;
    bool opened = false;
    // The goal keeps its default, so the speakers are only asked who they are and none goes
    // online.
    SpeakerJob::Plan plan;
    plan.serials = speakers.serials;
    runOn(run, speakers.devices, plan, err, opened);
    if (!opened)
        return 2;

    const auto found = run.chosen();
    juce::Array<juce::var> entries;
    for (auto* job : found)
    {
        // Failed jobs are left out of the listing; reportFailures names them at the end.
        if (!job->succeeded())
            continue;
        if (json)
        {
            // The object is reference-counted and the var below takes it over, so it is not
            // deleted here.
            auto* entry = new juce::DynamicObject();
            entry->setProperty("serial", job->serial());
            entry->setProperty("model", job->model());
            entry->setProperty("modelName", ModelCatalogue::modelName(job->model()));
            entry->setProperty("name", job->name());
            entry->setProperty("firmware", job->firmware());
            entry->setProperty("device", job->device());
            entries.add(juce::var(entry));
        }
        else
        {
            const auto line = job->serial() + "\t" + ModelCatalogue::modelName(job->model()) + "\t" +
                              quoted(job->name()) + "\t" + job->firmware() + "\t" + job->device();
            out << line.toRawUTF8() << '\n';
        }
    }
    // The array is printed even when it is empty, so the output with --json is JSON in that case
    // too.
    if (json)
        out << juce::JSON::toString(juce::var(entries), true).toRawUTF8() << '\n';
    // None is an answer too, but an empty output alone would not say where we looked.
    if (found.empty() && speakers.serials.isEmpty())
        err << "korvane-preset: no speaker found on " << speakers.devices.joinIntoString(", ") << '\n';
    // Worked out before the return, so that the && there cannot skip it: missing serial numbers
    // are reported even when another job failed.
    const bool allThere = allFound(speakers.serials, run.present(), err);
    return reportFailures(found, err) && allThere ? 0 : 1;
}

int pullInto(const juce::StringArray& devices, const juce::String& serial, std::ostream& err,
             const std::function<void(SpeakerJob&)>& use)
{
    int status = 0;
    // Without a serial number only one speaker may be there; each of several
    // is asked who it is, and none goes online.
    const auto chosen = serial.isNotEmpty() ? serial : theOnlySpeaker(devices, err, status);
    if (chosen.isEmpty())
        return status;

    // The job handed to `use` comes from this run, so the reference must not be kept after `use`
    // returns.
    Run run;
    bool opened = false;
    SpeakerJob::Plan plan;
    plan.goal = SpeakerJob::Goal::pull;
    // The lookup's run is over, so the speaker is picked out again by its serial number; others on
    // the same devices are skipped.
    plan.serials = {chosen};
    runOn(run, devices, plan, err, opened);
    if (!opened)
        return 2;
    const auto found = run.present();
    // allFound has to come first: with one serial number asked for, its true answer proves that
    // found[0] exists.
    if (!allFound(plan.serials, found, err) || !reportFailures(found, err))
        return 1;
    use(*found[0]);
    return 0;
}

int pull(const juce::StringArray& arguments, std::ostream& out, std::ostream& err)
{
    auto args = arguments;
    Speakers speakers;
    const auto why = takeSpeakerOptions(args, speakers, false, false);
    if (why.isNotEmpty())
        return bad(err, why);
    juce::String output;
    // With the speaker options taken out, exactly "-o FILE" must remain.
    if (args.size() == 2 && args[0] == "-o" && args[1].isNotEmpty())
        output = args[1];
    else
        return bad(err, args.isEmpty() ? juce::String("pull needs -o FILE")
                                       : "unknown argument \"" + args[0] + "\"");

    juce::String written;
    // StringArray returns an empty string for an index past its end, so without --serial this
    // passes the empty text that pullInto reads as "the only one attached".
    const int status =
        pullInto(speakers.devices, speakers.serials[0], err,
                 [&](SpeakerJob& job)
                 {
                     // A relative name is taken from the working directory; an absolute path is
                     // used as it is.
                     const auto file = juce::File::getCurrentWorkingDirectory().getChildFile(output);
                     const auto result = job.save(file);
                     written =
                         result.failed() ? juce::String() : presetDocument::savedFile(file).getFullPathName();
                     if (result.failed())
                         err << "korvane-preset: " << output << ": " << result.getErrorMessage() << '\n';
                 });
    if (status != 0)
        return status;
    // pullInto returns 0 once the settings are taken, even if saving failed, so an empty `written`
    // is what carries a failed save out of the callback.
    if (written.isEmpty())
        return 1;
    out << "pulled " << written << '\n';
    return 0;
}

int push(const juce::StringArray& arguments, std::ostream& out, std::ostream& err)
{
    auto args = arguments;
    Speakers speakers;
    const auto why = takeSpeakerOptions(args, speakers, true, true);
    if (why.isNotEmpty())
        return bad(err, why);
    // FILE must be the first argument left after the speaker options: "--serial S1 FILE" is
    // accepted, "--force FILE" is not.
    if (args.isEmpty() || args[0].startsWith("--"))
        return bad(err, "push needs a FILE");
    const auto path = args[0];
    SpeakerJob::Plan plan;
    plan.goal = SpeakerJob::Goal::push;
    // Kept apart from slotName, so that an empty name still counts as given.
    bool named = false;
    for (int i = 1; i < args.size(); ++i)
    {
        const auto& option = args[i];
        if (option == "--force")
        {
            plan.force = true;
            continue;
        }
        if (option != "--slot" && option != "--name")
            return bad(err, "unknown argument \"" + option + "\"");
        if (i + 1 >= args.size())
            return bad(err, option + " needs a value");
        const auto& value = args[++i];
        // Digits and length are tested before the range, which also keeps the number from
        // overflowing. "2x", "1" and "100" are refused; "02" is read as 2. containsOnly accepts an
        // empty text, hence the separate test for that.
        if (option == "--slot")
        {
            // Slot 1 holds the speaker's own initial data and cannot be stored.
            if (!value.containsOnly("0123456789") || value.isEmpty() || value.length() > 2 ||
                value.getIntValue() < 2 || value.getIntValue() > 20)
                return bad(err, "--slot needs a slot from 2 to 20, not \"" + value + "\"");
            plan.slot = value.getIntValue();
        }
        else
        {
            plan.slotName = value;
            named = true;
        }
    }
    // Slot 0 means none was given. Slot 5 without a name compares true with false and is refused,
    // as is a name without a slot.
    if ((plan.slot > 0) != named)
        return bad(err, "--slot and --name go together");
    if (plan.slotName.length() > 10)
        return bad(err, "--name takes at most 10 characters");

    int status = 0;
    // plan.preset points at the tree lent to the callback, so the whole push runs inside it. Any
    // load status but 0 becomes 2, including the 1 for an unreadable line; `status` counts only
    // when the load succeeded.
    const int loaded = PresetTool::withPreset(path, err,
                                              [&](Croot& preset, SimplePresetHost& host, presetDocument&)
                                              {
                                                  plan.preset = &preset;
                                                  plan.presetModel = host.pageModel;
                                                  status = pushTo(speakers, plan, out, err);
                                              });
    // A preset that does not load whole is never sent.
    return loaded != 0 ? 2 : status;
}
} // namespace SpeakerCommands
