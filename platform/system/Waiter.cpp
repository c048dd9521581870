#include "platform/system/Waiter.h"

#include "platform/WinTypes.h"
#include "platform/system/Clock.h"

#include <algorithm>
#include <vector>

namespace platform {

namespace {

// The live waiters, for clockMoved. Never destroyed: threads may end after
// the process's static objects are gone.
struct AllWaiters {
    std::mutex mutex;
    std::vector<Waiter*> waiters;
};

AllWaiters& allWaiters() {
    static auto* all = new AllWaiters;
    return *all;
}

// Real time between two looks at a clock that nobody moves.
constexpr std::uint64_t LONGEST_NAP_MS = 1000;

} // namespace

std::uint64_t Waiter::now() {
    Clock& clock = Clock::current();
    if (clock.measuresWaits()) {
        return clock.milliseconds();
    }
    using Steady = std::chrono::steady_clock;
    return std::uint64_t(
        std::chrono::duration_cast<std::chrono::milliseconds>(Steady::now().time_since_epoch())
            .count());
}

Waiter::Waiter() {
    AllWaiters& all = allWaiters();
    std::lock_guard lock(all.mutex);
    all.waiters.push_back(this);
}

Waiter::~Waiter() {
    AllWaiters& all = allWaiters();
    std::lock_guard lock(all.mutex);
    std::erase(all.waiters, this);
}

void Waiter::arm() {
    std::lock_guard lock(m_mutex);
    m_notified = false;
}

void Waiter::notify() {
    std::lock_guard lock(m_mutex);
    m_notified = true;
    m_wake.notify_all();
}

bool Waiter::sleepUntil(Deadline deadline) {
    std::unique_lock lock(m_mutex);
    while (!m_notified) {
        if (deadline == NEVER) {
            m_wake.wait(lock);
            continue;
        }
        const std::uint64_t current = now();
        if (current >= deadline) {
            return false;
        }
        // In real time the nap ends at the deadline; a manual clock wakes
        // the waiter itself when it moves.
        m_wake.wait_for(lock,
                        std::chrono::milliseconds(std::min(deadline - current, LONGEST_NAP_MS)));
    }
    return true;
}

void Waiter::sleep() {
    sleepUntil(NEVER);
}

Waiter::Deadline Waiter::deadlineAfter(unsigned timeoutMs) {
    if (timeoutMs == INFINITE) {
        return NEVER;
    }
    return now() + timeoutMs;
}

void Waiter::clockMoved() {
    AllWaiters& all = allWaiters();
    std::lock_guard lock(all.mutex);
    for (Waiter* waiter : all.waiters) {
        std::lock_guard waiterLock(waiter->m_mutex);
        waiter->m_wake.notify_all();
    }
}

} // namespace platform
