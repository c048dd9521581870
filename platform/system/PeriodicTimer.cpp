/*
 * Runs a callback on its own thread at absolute deadlines start + k × period of the process clock.
 * The constructor starts the thread suspended and resumes it once m_thread is set; run sleeps to
 * each deadline with m_stopping as the cancel flag. stop sets that flag, interrupts sleepers and
 * waits for the thread to end.
 */
#include "platform/system/PeriodicTimer.h"

#include "platform/system/Clock.h"

namespace platform {

PeriodicTimer::PeriodicTimer(DWORD periodMs, std::function<void()> tick)
    : m_period(periodMs ? periodMs : 1), m_tick(std::move(tick)) {
    // Started suspended, so that the timer thread sees m_thread set.
    const std::uint64_t start = Clock::current().milliseconds();
    m_thread = Thread::start([this, start] { return run(start); }, 0, true);
    if (m_thread) {
        m_thread->resume();
    }
}

PeriodicTimer::~PeriodicTimer() {
    stop();
}

void PeriodicTimer::stop() {
    m_stopping.store(true);
    Clock::current().interruptSleepers();
    // Called from the tick itself, waiting for the own thread would never return.
    if (m_thread && m_thread->id() != currentThreadId()) {
        waitForSingleObject(*m_thread, INFINITE);
    }
}

DWORD PeriodicTimer::run(std::uint64_t start) {
    Clock& clock = Clock::current();
    std::uint64_t deadline = start + m_period;
    for (;;) {
        clock.sleepUntil(deadline, &m_stopping);
        if (m_stopping.load()) {
            return 0;
        }
        m_tick();
        const std::uint64_t now = clock.milliseconds();
        deadline += m_period;
        if (now > deadline) {
            // Keep to the grid of deadlines, dropping those already missed.
            deadline += (now - deadline) / m_period * m_period;
        }
    }
}

} // namespace platform
