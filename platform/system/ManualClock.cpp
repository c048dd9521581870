/*
 * A clock that moves only when told to: by set, by advance, or, when sleepsAdvance was given, by a
 * sleeper jumping it to its deadline. Each move wakes the waiting sleepers and then tells Waiter,
 * outside the lock.
 */
#include "platform/system/ManualClock.h"

#include "platform/system/Waiter.h"

#include <algorithm>

namespace platform {

ManualClock::ManualClock(std::uint64_t start, bool sleepsAdvance)
    : m_now(start), m_sleepsAdvance(sleepsAdvance) {}

std::uint64_t ManualClock::milliseconds() {
    std::lock_guard lock(m_mutex);
    return m_now;
}

void ManualClock::sleepUntil(std::uint64_t deadline, const std::atomic<bool>* cancel) {
    std::unique_lock lock(m_mutex);
    if (deadline > m_now) {
        // Records the time asked for, not the time waited: with now at 100, sleepUntil(250) adds
        // 150, and a deadline already passed adds nothing.
        m_slept += deadline - m_now;
    }
    if (m_sleepsAdvance) {
        // max keeps the clock from moving back when the deadline has already passed.
        m_now = std::max(m_now, deadline);
        m_wake.notify_all();
        lock.unlock();
        Waiter::clockMoved();
        return;
    }
    m_wake.wait(lock, [&] { return m_now >= deadline || (cancel && cancel->load()); });
}

void ManualClock::interruptSleepers() {
    std::lock_guard lock(m_mutex);
    m_wake.notify_all();
}

void ManualClock::set(std::uint64_t now) {
    {
        std::lock_guard lock(m_mutex);
        m_now = now;
        m_wake.notify_all();
    }
    Waiter::clockMoved();
}

void ManualClock::advance(std::uint64_t ms) {
    {
        std::lock_guard lock(m_mutex);
        m_now += ms;
        m_wake.notify_all();
    }
    Waiter::clockMoved();
}

std::uint64_t ManualClock::slept() {
    std::lock_guard lock(m_mutex);
    return m_slept;
}

} // namespace platform
