#include "foundation/FCCriticalSection.h"

#include "platform/system/LockCheck.h"

FCCriticalSection::~FCCriticalSection() = default;

void FCCriticalSection::lock() {
    ++m_waiters;
    m_mutex.lock();
    // Counted for the lock rule check: a send to another thread while a
    // critical section is held is reported.
    platform::noteLockTaken();
}

void FCCriticalSection::unlock() {
    platform::noteLockReleased();
    --m_waiters;
    m_mutex.unlock();
}
