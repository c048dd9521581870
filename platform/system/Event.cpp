/*
 * Holds an event's signalled flag and decides, in acquireLocked, whether a waiter is released.
 */
#include "platform/system/Event.h"

namespace platform {

Event::Event(bool manualReset, bool initiallySet)
    : m_manualReset(manualReset), m_set(initiallySet) {}

void Event::set() {
    std::lock_guard lock(m_mutex);
    m_set = true;
    notifyWaitersLocked();
}

void Event::reset() {
    std::lock_guard lock(m_mutex);
    m_set = false;
}

void Event::pulse() {
    std::lock_guard lock(m_mutex);
    m_set = false;
    pulseWaitersLocked(m_manualReset);
}

bool Event::isSet() const {
    std::lock_guard lock(m_mutex);
    return m_set;
}

bool Event::acquireLocked(bool pulsed) {
    // A waiter released by pulse takes the event even though pulse has already cleared the flag.
    if (pulsed) {
        return true;
    }
    // Auto reset: the first waiter to see the flag consumes it, so the next waiter keeps waiting.
    if (m_set && !m_manualReset) {
        m_set = false;
        return true;
    }
    return m_set;
}

} // namespace platform
