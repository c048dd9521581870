#include "surface/UxDcLock.h"

void UxDcLock::acquire() {
    m_users.fetch_add(1);
    {
        FCAutoLock guard(m_lock);
        ++m_count;
    }
    m_users.fetch_sub(1);
}

void UxDcLock::release() {
    m_users.fetch_add(1);
    {
        FCAutoLock guard(m_lock);
        if (m_count > 0) {
            --m_count;
        }
    }
    m_users.fetch_sub(1);
}

void UxDcLock::reset() {
    FCAutoLock guard(m_lock);
    m_count = 0;
}
