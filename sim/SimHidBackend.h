#pragma once

#include "device/HidDevice.h"
#include "sim/SimSpeaker.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

/** An HID backend whose one interface is an in-process simulated speaker.

    The editor's USB thread reads and writes the device; a test (or the
    application's --simulate) controls the speaker from another thread. Every
    member is thread-safe: one lock guards the speaker, and a read waits on a
    condition variable until a report is due, the read is woken, the device
    goes away or the timeout passes.

    Removal (setPresent(false)) behaves like pulling the cable: the interface
    disappears from enumerate(), open() fails, and every handle opened before
    fails its reads and writes for good, also after the speaker is back. */
class SimHidBackend : public HidBackend
{
public:
    SimHidBackend();
    explicit SimHidBackend(SimSpeaker::Settings settings);
    ~SimHidBackend() override;

    std::vector<HidInterfaceInfo> enumerate() override;
    std::unique_ptr<HidDevice> open(const HidInterfaceInfo& info) override;

    /** Runs `f` on the speaker under the lock, then wakes waiting reads (`f` may
        have queued reports). For queries and for every control of SimSpeaker. */
    template <typename Function> auto withSpeaker(Function&& f)
    {
        struct Notify
        {
            Shared& s;
            ~Notify() { s.changed.notify_all(); }
        } notify{*shared};
        std::lock_guard<std::mutex> lock(shared->mutex);
        shared->advance();
        return f(shared->speaker);
    }

    /** Waits until `condition` holds for the speaker (checked under the lock
        whenever the speaker received something), at most `timeoutMs`. */
    bool waitUntil(const std::function<bool(const SimSpeaker&)>& condition, int timeoutMs);

    /** Plugs the speaker in (true, the default) or pulls it out (false). */
    void setPresent(bool present);
    bool isPresent() const;

    /** Number of handles open now, and successful opens so far. */
    int openHandles() const;
    int opens() const;

    // Shortcuts for the controls the link's tests use most.
    void setLatencyMs(int ms);
    void dropNextAnswers(int n);
    void setSilent(bool silent);
    void duplicateNextAnswer();
    void answerNextWithAddress(const std::string& address);
    void sendUnsolicited(const SimMessage& message);
    void sendAlert(const std::string& text);
    void sendMalformed(SimSpeaker::Malformed kind);

    /** Milliseconds on the speaker's clock (a steady clock started with the backend). */
    int64_t nowMs() const;

private:
    class Device;

    /** What the backend and its handles share; a handle keeps it alive, so a
        handle may outlive the backend. */
    struct Shared
    {
        explicit Shared(SimSpeaker::Settings settings) : speaker(std::move(settings)) {}
        int64_t nowMs() const;
        int64_t arrivalMs() const; ///< nowMs rounded up: when a received report arrived
        /** Moves the reports due now from the speaker to `ready`. Called with the lock held. */
        void advance();

        std::mutex mutex;
        std::condition_variable changed;
        SimSpeaker speaker;
        const std::chrono::steady_clock::time_point epoch = std::chrono::steady_clock::now();
        bool present = true;
        int generation = 0; ///< advances on every removal; handles of older generations are dead
        int handles = 0;
        int openCount = 0;
        std::deque<HidReport> ready; ///< due, not yet read
    };

    std::shared_ptr<Shared> shared;
};
