// A clock that tests drive: time moves only by set and advance, or, when
// sleeps advance it, by the sleeps themselves.
#pragma once

#include "platform/system/Clock.h"

#include <condition_variable>
#include <mutex>

namespace platform {

class ManualClock : public Clock {
public:
    // sleepsAdvance: a sleep moves the time to its deadline at once (for
    // single-threaded pacing); otherwise a sleep blocks until another thread
    // advances the time far enough.
    explicit ManualClock(std::uint64_t start = 0, bool sleepsAdvance = true);

    std::uint64_t milliseconds() override;
    void sleepUntil(std::uint64_t deadline, const std::atomic<bool>* cancel = nullptr) override;
    void interruptSleepers() override;
    // A clock that advances on sleeps paces one thread; waits of other
    // threads keep real time. One moved only by set and advance measures
    // them.
    bool measuresWaits() const override { return !m_sleepsAdvance; }

    void set(std::uint64_t now);
    void advance(std::uint64_t ms);
    // Milliseconds slept in total, for checking what sleeps were asked for.
    std::uint64_t slept();

private:
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::uint64_t m_now;
    std::uint64_t m_slept = 0;
    const bool m_sleepsAdvance;
};

} // namespace platform
