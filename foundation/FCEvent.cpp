/*
 * Wraps an optional platform event: create makes it only once, close drops it, set, reset and
 * pulse answer FALSE while there is none, and wait answers 0 without one and otherwise the
 * platform's wait result.
 */
#include "foundation/FCEvent.h"

#include "platform/system/MessageQueue.h"

FCEvent::~FCEvent() = default;

BOOL FCEvent::create(bool manualReset, bool initiallySet) {
    if (!m_event) {
        m_event = std::make_unique<platform::Event>(manualReset, initiallySet);
    }
    return TRUE;
}

void FCEvent::close() {
    m_event.reset();
}

BOOL FCEvent::set() {
    if (!m_event) {
        return FALSE;
    }
    m_event->set();
    return TRUE;
}

BOOL FCEvent::reset() {
    if (!m_event) {
        return FALSE;
    }
    m_event->reset();
    return TRUE;
}

BOOL FCEvent::pulse() {
    if (!m_event) {
        return FALSE;
    }
    m_event->pulse();
    return TRUE;
}

DWORD FCEvent::wait(DWORD ms) {
    return m_event ? platform::waitForSingleObject(*m_event, ms) : 0;
}
