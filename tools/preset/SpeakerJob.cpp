/*
 * Takes one speaker through a pull, a push or a mere identification as a state machine that
 * repeated calls of step() advance. The connection reports through the callbacks at the end, which
 * mostly leave what they heard in members such as pendingAnswer, lost and stored; the next step()
 * acts on them. A push goes online, syncs, sends, reads everything back and may store a slot
 * before it leaves, while a pull leaves right after the sync. Done, failed and skipped are final.
 */
#include "tools/preset/SpeakerJob.h"

#include "device/SpeakerConnection.h"
#include "model/ModelCatalogue.h"
#include "tools/preset/SettingWords.h"

/** One interface of a shared backend, as a backend of its own: the
    connection finds only that speaker. Remembers the serial number of the
    speaker it opened (on the USB thread). */
class SpeakerJob::OneInterface final : public HidBackend
{
public:
    // Only a reference to the shared backend is kept, so it must outlive the job; the interface
    // description is held by value.
    OneInterface(HidBackend& shared, HidInterfaceInfo where) : backend(shared), info(std::move(where)) {}

    std::vector<HidInterfaceInfo> enumerate() override { return {info}; }

    std::unique_ptr<HidDevice> open(const HidInterfaceInfo& which) override
    {
        auto device = backend.open(which);
        std::string serial;
        // The number is read from the device before the lock is taken, so serial() does not wait
        // for that read. A failed open keeps the number from an earlier one.
        if (device != nullptr && device->getSerialNumber(serial))
        {
            const std::lock_guard<std::mutex> guard(lock);
            serialNumber = serial;
        }
        return device;
    }

    std::string openFailureHint(const HidInterfaceInfo& which) const override
    {
        return backend.openFailureHint(which);
    }

    std::string serial() const
    {
        const std::lock_guard<std::mutex> guard(lock);
        return serialNumber;
    }

private:
    HidBackend& backend;
    const HidInterfaceInfo info;
    mutable std::mutex lock;
    std::string serialNumber;
};

SpeakerJob::SpeakerJob(HidBackend& backend, const HidInterfaceInfo& where, const juce::String& device, Plan p)
    : plan(std::move(p)), deviceName(device), interface(std::make_unique<OneInterface>(backend, where))
{
    LinkDialogs& dialogs = *this;
    // The connection works on the session's own tree, which the verifying stage and save() read;
    // the preset to send stays a separate tree.
    connection = std::make_unique<SpeakerConnection>(*interface, session.root, dialogs);
    connection->addListener(this);
    connection->getLink().setSetupView(this);
}

SpeakerJob::~SpeakerJob()
{
    // The threads stop before what they report to goes.
    connection->getLink().setSetupView(nullptr);
    connection->removeListener(this);
    connection.reset();
}

// Empty until the device has been opened and has given its number.
juce::String SpeakerJob::serial() const
{
    return juce::String::fromUTF8(interface->serial().c_str());
}

juce::String SpeakerJob::name() const
{
    return connection->getReported().name;
}

juce::String SpeakerJob::firmware() const
{
    return connection->getReported().firmware;
}

int SpeakerJob::model() const
{
    return connection->getReported().model;
}

juce::String SpeakerJob::describe() const
{
    const auto number = serial();
    if (number.isEmpty() && name().isEmpty())
        return deviceName;
    juce::String text = number.isNotEmpty() ? number : deviceName;
    if (ModelCatalogue::isModel(model()))
        text << " " << ModelCatalogue::modelName(model());
    if (name().isNotEmpty())
        text << " \"" << name() << "\"";
    return text;
}

void SpeakerJob::moveTo(Stage next)
{
    stage = next;
    // A negative start means "not yet started": the next step() puts in its own time, so each
    // stage has its own time limit.
    stageStart = -1;
}

// Ends the job at once, without passing through the leaving stage.
void SpeakerJob::fail(const juce::String& reason)
{
    why = reason;
    connection->goOffline();
    moveTo(Stage::failed);
}

bool SpeakerJob::linkIdle() const
{
    return connection->getLink().waitingAddresses().empty();
}

void SpeakerJob::step(double nowMs)
{
    if (isFinished())
        return;
    if (stageStart < 0)
        stageStart = nowMs;
    const double waited = nowMs - stageStart;

    // Tested ahead of the stages, so either condition ends the job from any unfinished stage,
    // leaving included.
    if (lost)
        return fail("lost: it stopped answering or was unplugged");
    if (firmwareRefused)
        return fail("firmware " + firmware() + " is too old for this editor: update the speaker");

    switch (stage)
    {
    case Stage::identifying:
        // Another speaker than asked for: not even its "/info" is waited for.
        if (!plan.serials.isEmpty() && serial().isNotEmpty() && !plan.serials.contains(serial()))
            return moveTo(Stage::skipped);
        if (pendingAnswer)
            return identified();
        // No serial number after the open timeout is taken as no speaker; a notice received
        // meanwhile gives a better reason.
        if (serial().isEmpty() && waited > openTimeoutMs)
            return fail(notice.isNotEmpty() ? notice : juce::String("no speaker there"));
        if (waited > identifyTimeoutMs)
            return fail("no answer to \"/info\"");
        // Returns instead of breaking, because this stage has its own limits and the stall limit
        // below is not for it.
        return;
    case Stage::goingOnline:
        if (connection->isOnline())
            return moveTo(Stage::syncing);
        break;
    case Stage::syncing:
        if (linkIdle())
            return synced();
        break;
    case Stage::sending:
        if (linkIdle())
        {
            // Asked back, so that what is compared is what the speaker holds now.
            session.root.forEachMessageNode([this](Cnode& node) { connection->getLink().queueQuery(node); });
            // The queries are queued before the stage changes, because verifying takes an idle
            // link to mean that the answers are in.
            return moveTo(Stage::verifying);
        }
        break;
    case Stage::verifying:
        if (linkIdle())
        {
            const auto differences = SettingWords::differences(SettingWords::settingsOf(*plan.preset),
                                                               SettingWords::settingsOf(session.root));
            if (!differences.isEmpty())
                return fail("the speaker holds other values than were sent: " +
                            differences.joinIntoString("; "));
            // The slot is written only after the comparison passed, so a mismatch is never stored.
            if (plan.slot > 0)
            {
                connection->getLink().sendIndexedText("/preset/save", plan.slot, plan.slotName);
                return moveTo(Stage::storing);
            }
            connection->goOffline();
            return moveTo(Stage::leaving);
        }
        break;
    case Stage::storing:
        // The confirmation is tested before the idle link, as both can be true in the same step.
        if (stored)
        {
            connection->goOffline();
            return moveTo(Stage::leaving);
        }
        if (linkIdle())
            return fail("slot " + juce::String(plan.slot) + " was not stored");
        break;
    // A closed device ends the wait as well.
    case Stage::leaving:
        // "/offline" is written before the link goes.
        if (!connection->getLink().isDirectPending() || !connection->isDeviceOpen())
            return moveTo(Stage::done);
        break;
    case Stage::done:
    case Stage::failed:
    case Stage::skipped:
        return;
    }
    // Time counts from the start of the stage, not from the last reply.
    if (waited > stallTimeoutMs)
        fail("no progress for " + juce::String(stallTimeoutMs / 1000) + " s");
}

void SpeakerJob::identified()
{
    // Taking the callback out clears the member, so the question is answered once; each way out
    // below answers it.
    auto answer = std::exchange(pendingAnswer, nullptr);
    // A speaker whose serial number could not be read gets past the test in step(); here its empty
    // number is not in the list, and it is skipped.
    if (!plan.serials.isEmpty() && !plan.serials.contains(serial()))
    {
        answer(false);
        return moveTo(Stage::skipped);
    }
    if (plan.goal == Goal::identify)
    {
        answer(false);
        return moveTo(Stage::done);
    }
    // --force drops only this comparison; a model the catalogue does not know is still refused
    // below.
    if (plan.goal == Goal::push && !plan.force && model() != plan.presetModel)
    {
        answer(false);
        return fail("the preset is for " + ModelCatalogue::modelName(plan.presetModel) +
                    ", the speaker is a " + ModelCatalogue::modelName(model()) +
                    " (--force sends it anyway)");
    }
    answer(true);
    if (!ModelCatalogue::isModel(model()))
        return fail("it reports no known model (" + juce::String(model()) + ")");
    moveTo(Stage::goingOnline);
}

void SpeakerJob::synced()
{
    if (plan.goal == Goal::pull)
    {
        connection->goOffline();
        return moveTo(Stage::leaving);
    }
    // Every setting of the preset, in tree order, as Load sends a file.
    plan.preset->forEachMessageNode(
        [this](Cnode& node)
        {
            // `sent` counts nodes, not single parameters.
            connection->getLink().sendNode(node);
            ++sent;
        });
    moveTo(Stage::sending);
}

juce::Result SpeakerJob::save(const juce::File& file)
{
    // Both are filled in just before saving: the model from the speaker's report, the preset name
    // from the device name in the synced tree.
    session.host.pageModel = model();
    session.document->currentPresetName = juce::String::fromUTF8(session.root.devname.speakername.getText());
    return session.document->saveWithoutDialogs(file);
}

void SpeakerJob::askConnect(const juce::String&, std::function<void(bool connect)> answer)
{
    // Only kept here; identified() answers on a later step, when the serial number and model can
    // be judged.
    pendingAnswer = std::move(answer);
}

void SpeakerJob::showIncompatibleFirmware()
{
    firmwareRefused = true;
}

void SpeakerJob::showConnectionError()
{
    lost = true;
}

void SpeakerJob::showSpeakerAlert(const juce::String& text, std::function<void()> closed)
{
    // Closed at once, since nobody is there to dismiss it. The text is used only if identifying
    // times out before a serial number is known.
    notice = "the speaker says: " + text;
    closed();
}

void SpeakerJob::connectionNotice(const juce::String& text)
{
    notice = text;
}

void SpeakerJob::presetStored(int slot, const juce::String& slotName)
{
    // The slot reported here counts from 0 and the plan's from 1, so a push to slot 5 waits for 4.
    // The name must match too.
    if (slot == plan.slot - 1 && slotName == plan.slotName)
        stored = true;
}
