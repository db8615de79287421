/*
 * Serves a simulated speaker through the HID interface, so that code written for a device can run
 * without one. The backend and its handles share one state block under a single mutex. No thread
 * runs the simulation: reads, waitUntil() and withSpeaker() advance it to the present, which moves
 * due reports into a queue, and the first two then sleep on a condition variable until the next
 * event or their deadline. Writes, wakes, closes, removals and controls notify that variable once
 * the lock is released. Pulling the speaker out advances a generation number that ends the handles
 * opened before.
 */
#include "sim/SimHidBackend.h"

#include <algorithm>
#include <limits>

namespace
{
const char* const interfacePath = "sim:speaker";
}

//==============================================================================
class SimHidBackend::Device : public HidDevice
{
public:
    Device(std::shared_ptr<Shared> sharedState, int generationOpened)
        : s(std::move(sharedState)), generation(generationOpened)
    {
    }

    ~Device() override { close(); }

    bool getAttributes(uint16_t& vendorId, uint16_t& productId) override
    {
        std::lock_guard<std::mutex> lock(s->mutex);
        if (!alive())
            return false;
        vendorId = SimSpeaker::vendorId;
        productId = SimSpeaker::productId;
        return true;
    }

    bool getIndexedString(int index, std::string& out) override
    {
        std::lock_guard<std::mutex> lock(s->mutex);
        // Index 4 is the one string the device offers; other indices fail.
        if (!alive() || index != 4)
            return false;
        out = s->speaker.getSettings().indexedString4;
        return true;
    }

    bool getSerialNumber(std::string& out) override
    {
        std::lock_guard<std::mutex> lock(s->mutex);
        if (!alive())
            return false;
        out = s->speaker.getSettings().serialNumber;
        return true;
    }

    int readReport(HidReport& report, int timeoutMs) override
    {
        std::unique_lock<std::mutex> lock(s->mutex);
        // The deadline is fixed once, so repeated wake-ups do not lengthen the wait. A negative
        // timeout counts as 0: one pass without sleeping.
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(0, timeoutMs));
        for (;;)
        {
            // Checked again after each sleep, because the handle may have been closed or the
            // speaker removed meanwhile. Reports still queued are not delivered then.
            if (!alive())
                return -1;
            s->advance();
            // A due report goes before a pending wake; the wake stays set and ends a later read.
            if (!s->ready.empty())
            {
                report = s->ready.front();
                s->ready.pop_front();
                return 1;
            }
            // The flag is remembered, so a wake() that came before this read still ends it.
            if (wakePending)
            {
                wakePending = false;
                return 0;
            }
            if (std::chrono::steady_clock::now() >= deadline)
                return 0;

            // Sleep until the speaker has something to send, or until woken by a write, a wake or a control.
            auto until = deadline;
            const int64_t next = s->speaker.nextEventMs();
            // nextEventMs() gives the largest int64 when nothing is planned, which would overflow
            // as a time point, so only events within the timeout are converted. At 1000 ms with a
            // timeout of 50, an event at 1050 shortens the sleep and one at 1051 does not.
            if (next < s->nowMs() + std::max(0, timeoutMs) + 1)
                until = std::min(until, s->epoch + std::chrono::milliseconds(next));
            s->changed.wait_until(lock, until);
        }
    }

    bool writeReport(const HidReport& report, int) override
    {
        {
            std::lock_guard<std::mutex> lock(s->mutex);
            if (!alive())
                return false;
            // Arrival is rounded up while polls round down, so an answer is never early: a report
            // written at 10.4 ms with 5 ms latency arrives at 11 and is due at 16, not at 15,
            // which would be only 4.6 ms later.
            s->speaker.receiveReport(report, s->arrivalMs());
        }
        s->changed.notify_all();
        return true;
    }

    bool canWake() const override { return true; }

    void wake() override
    {
        {
            std::lock_guard<std::mutex> lock(s->mutex);
            wakePending = true;
        }
        s->changed.notify_all();
    }

    void close() override
    {
        {
            // The destructor calls close() too, so the flag keeps the handle count from dropping
            // twice. The notification lets a waiting read see the closed handle and return -1.
            std::lock_guard<std::mutex> lock(s->mutex);
            if (closed)
                return;
            closed = true;
            --s->handles;
        }
        s->changed.notify_all();
    }

private:
    /** Called with the lock held. */
    bool alive() const { return !closed && s->present && generation == s->generation; }

    const std::shared_ptr<Shared> s;
    // Compared with the shared counter: a handle opened at generation 0 stays dead when the
    // speaker returns, as the counter is 1 by then.
    const int generation;
    bool closed = false;      // guarded by s->mutex
    bool wakePending = false; // guarded by s->mutex
};

//==============================================================================
int64_t SimHidBackend::Shared::nowMs() const
{
    return SimSpeaker::clockMs(epoch);
}

int64_t SimHidBackend::Shared::arrivalMs() const
{
    return SimSpeaker::arrivalMs(epoch);
}

void SimHidBackend::Shared::advance()
{
    for (const auto& report : speaker.poll(nowMs()))
        ready.push_back(report);
}

SimHidBackend::SimHidBackend() : SimHidBackend(SimSpeaker::Settings{}) {}

SimHidBackend::SimHidBackend(SimSpeaker::Settings settings)
    : shared(std::make_shared<Shared>(std::move(settings)))
{
}

SimHidBackend::~SimHidBackend() = default;

std::vector<HidInterfaceInfo> SimHidBackend::enumerate()
{
    std::lock_guard<std::mutex> lock(shared->mutex);
    if (!shared->present)
        return {};
    return {{interfacePath, SimSpeaker::vendorId, SimSpeaker::productId}};
}

std::unique_ptr<HidDevice> SimHidBackend::open(const HidInterfaceInfo& info)
{
    std::lock_guard<std::mutex> lock(shared->mutex);
    if (!shared->present || info.path != interfacePath)
        return nullptr;
    // A new host sees only what the speaker sends from now on.
    shared->speaker.resetLink();
    // Handles share this queue, so a second open also discards what an earlier handle has not
    // read.
    shared->ready.clear();
    ++shared->handles;
    ++shared->openCount;
    return std::make_unique<Device>(shared, shared->generation);
}

bool SimHidBackend::waitUntil(const std::function<bool(const SimSpeaker&)>& condition, int timeoutMs)
{
    // The condition runs with this lock held and must not call the backend's own locking members,
    // which would deadlock. It is tested at least once, even with a timeout of 0, and reports that
    // fall due here stay queued for the next read.
    std::unique_lock<std::mutex> lock(shared->mutex);
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(0, timeoutMs));
    for (;;)
    {
        shared->advance();
        if (condition(shared->speaker))
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        auto until = deadline;
        const int64_t next = shared->speaker.nextEventMs();
        if (next < shared->nowMs() + std::max(0, timeoutMs) + 1)
            until = std::min(until, shared->epoch + std::chrono::milliseconds(next));
        shared->changed.wait_until(lock, until);
    }
}

void SimHidBackend::setPresent(bool shouldBePresent)
{
    {
        std::lock_guard<std::mutex> lock(shared->mutex);
        // Only a real change from present to absent counts; repeating it leaves the generation
        // alone.
        if (shared->present && !shouldBePresent)
            ++shared->generation;
        shared->present = shouldBePresent;
    }
    shared->changed.notify_all();
}

bool SimHidBackend::isPresent() const
{
    std::lock_guard<std::mutex> lock(shared->mutex);
    return shared->present;
}

int SimHidBackend::openHandles() const
{
    std::lock_guard<std::mutex> lock(shared->mutex);
    return shared->handles;
}

int SimHidBackend::opens() const
{
    std::lock_guard<std::mutex> lock(shared->mutex);
    return shared->openCount;
}

int64_t SimHidBackend::nowMs() const
{
    // Needs no lock: it reads the clock and the constant epoch.
    return shared->nowMs();
}

void SimHidBackend::setLatencyMs(int ms)
{
    withSpeaker([ms](SimSpeaker& s) { s.setLatencyMs(ms); });
}

void SimHidBackend::dropNextAnswers(int n)
{
    withSpeaker([n](SimSpeaker& s) { s.dropNextAnswers(n); });
}

void SimHidBackend::setSilent(bool silent)
{
    withSpeaker(
        [this, silent](SimSpeaker& s)
        {
            // withSpeaker() has just moved the due reports into `ready`, where
            // SimSpeaker::setSilent() cannot reach them, so both places are emptied.
            s.setSilent(silent);
            if (silent)
                shared->ready.clear(); // also what was due but not read yet
        });
}

void SimHidBackend::duplicateNextAnswer()
{
    withSpeaker([](SimSpeaker& s) { s.duplicateNextAnswer(); });
}

void SimHidBackend::answerNextWithAddress(const std::string& address)
{
    withSpeaker([&address](SimSpeaker& s) { s.answerNextWithAddress(address); });
}

void SimHidBackend::sendUnsolicited(const SimMessage& message)
{
    withSpeaker([&message](SimSpeaker& s) { s.sendUnsolicited(message); });
}

void SimHidBackend::sendAlert(const std::string& text)
{
    withSpeaker([&text](SimSpeaker& s) { s.sendAlert(text); });
}

void SimHidBackend::sendMalformed(SimSpeaker::Malformed kind)
{
    withSpeaker([kind](SimSpeaker& s) { s.sendMalformed(kind); });
}
