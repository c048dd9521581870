#include "platform/system/Waiter.h"

#include "platform/WinTypes.h"

namespace platform {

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
    if (deadline == Deadline::max()) {
        m_wake.wait(lock, [this] { return m_notified; });
        return true;
    }
    return m_wake.wait_until(lock, deadline, [this] { return m_notified; });
}

void Waiter::sleep() {
    sleepUntil(Deadline::max());
}

Waiter::Deadline Waiter::deadlineAfter(unsigned timeoutMs) {
    if (timeoutMs == INFINITE) {
        return Deadline::max();
    }
    return std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
}

} // namespace platform
