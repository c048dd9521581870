/*
 * Supplies the process clock. current returns the clock put in place by install, or else a
 * real-time SystemClock measured from its own creation. tickCount and sleep go through whichever
 * clock current gives.
 */
#include "platform/system/Clock.h"

// steady_clock comes with <condition_variable>: <chrono> itself does not
// compile with the CP932 execution character set (its micro sign).
#include <condition_variable>
#include <mutex>

namespace platform {

namespace {

// Real time, counted from the first use.
class SystemClock : public Clock {
public:
    std::uint64_t milliseconds() override {
        return std::chrono::duration_cast<std::chrono::milliseconds>(Steady::now() - m_start)
            .count();
    }

    // Without a cancel flag the predicate stays false, so only the deadline ends the wait. With a
    // flag, a notify from interruptSleepers after the flag is set ends the wait early.
    void sleepUntil(std::uint64_t deadline, const std::atomic<bool>* cancel) override {
        std::unique_lock lock(m_mutex);
        m_wake.wait_until(lock, m_start + std::chrono::milliseconds(deadline),
                          [cancel] { return cancel && cancel->load(); });
    }

    void interruptSleepers() override {
        std::lock_guard lock(m_mutex);
        m_wake.notify_all();
    }

private:
    using Steady = std::chrono::steady_clock;
    const Steady::time_point m_start = Steady::now();
    std::mutex m_mutex;
    std::condition_variable m_wake;
};

SystemClock& systemClock() {
    // Allocated and never deleted, so it stays usable even during static destruction at exit.
    static auto* clock = new SystemClock;
    return *clock;
}

std::atomic<Clock*> installed{nullptr};

} // namespace

Clock& Clock::current() {
    Clock* clock = installed.load();
    return clock ? *clock : systemClock();
}

void Clock::install(Clock* clock) {
    installed.store(clock);
}

DWORD tickCount() {
    // The 64-bit count is cut to 32 bits, so it wraps: 2^32 + 5 milliseconds reads as 5.
    return DWORD(Clock::current().milliseconds());
}

void sleep(DWORD ms) {
    Clock& clock = Clock::current();
    clock.sleepUntil(clock.milliseconds() + ms);
}

} // namespace platform
