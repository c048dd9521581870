#include "foundation/FCCriticalSection.h"

FCCriticalSection::~FCCriticalSection() = default;

void FCCriticalSection::lock() {
    ++m_waiters;
    m_mutex.lock();
}

void FCCriticalSection::unlock() {
    --m_waiters;
    m_mutex.unlock();
}
