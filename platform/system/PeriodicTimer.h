// A periodic timer with millisecond resolution (timeSetEvent): its callback
// runs on a thread of its own at the absolute deadlines start + k × period
// of the process clock, so that the ticks do not drift. When a tick comes
// later than a whole period, the missed deadlines are dropped, not caught up.
#pragma once

#include "platform/system/Thread.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

namespace platform {

class PeriodicTimer {
public:
    // The deadlines count from now. periodMs 0 counts as 1.
    PeriodicTimer(DWORD periodMs, std::function<void()> tick);
    PeriodicTimer(const PeriodicTimer&) = delete;
    PeriodicTimer& operator=(const PeriodicTimer&) = delete;
    ~PeriodicTimer();

    // No tick starts after it returns; a running tick is waited for, unless
    // stop is called from the tick itself.
    void stop();
    // Whether the timer could start (a thread was available).
    bool isRunning() const { return m_thread != nullptr; }

private:
    // Ticks at start + k × period until stopped.
    DWORD run(std::uint64_t start);

    const DWORD m_period;
    std::function<void()> m_tick;
    std::atomic<bool> m_stopping{false};
    std::shared_ptr<Thread> m_thread;
};

} // namespace platform
