/*
 * Lets a thread's Waiter wait on objects: a Registration adds itself to the object's list under
 * the object's mutex and removes itself on destruction. Subclasses decide in acquireLocked whether
 * a registration may take the object, and wake registered waiters with notifyWaitersLocked, or
 * mark pulses with pulseWaitersLocked.
 */
#include "platform/system/WaitObject.h"

#include "platform/system/Waiter.h"

#include <algorithm>

namespace platform {

WaitObject::~WaitObject() = default;

WaitObject::Registration::Registration(WaitObject& object, Waiter& waiter)
    : m_object(object), m_waiter(waiter) {
    std::lock_guard lock(m_object.m_mutex);
    m_object.m_registrations.push_back(this);
}

WaitObject::Registration::~Registration() {
    std::lock_guard lock(m_object.m_mutex);
    auto& all = m_object.m_registrations;
    all.erase(std::find(all.begin(), all.end(), this));
}

bool WaitObject::Registration::tryAcquire() {
    std::lock_guard lock(m_object.m_mutex);
    // A pulse is consumed by the attempt, whether or not it acquires.
    const bool pulsed = m_pulsed;
    m_pulsed = false;
    return m_object.acquireLocked(pulsed);
}

void WaitObject::notifyWaitersLocked() {
    for (Registration* registration : m_registrations) {
        registration->m_waiter.notify();
    }
}

// With all false, only the first registration not already pulsed is marked and woken.
void WaitObject::pulseWaitersLocked(bool all) {
    for (Registration* registration : m_registrations) {
        if (!registration->m_pulsed) {
            registration->m_pulsed = true;
            registration->m_waiter.notify();
            if (!all) {
                return;
            }
        }
    }
}

} // namespace platform
