/*
 * Reference-counts a device context on the surface's pixels under a lock. m_users counts the
 * threads currently inside acquire or release.
 */
#include "surface/UxDcLock.h"

void UxDcLock::acquire(const platform::SurfaceBits& pixels) {
    m_users.fetch_add(1);
    {
        FCAutoLock guard(m_lock);
        // Only the first nested acquire creates the DC.
        if (m_count++ == 0) {
            m_dc = platform::createSurfaceDC(pixels);
        }
    }
    m_users.fetch_sub(1);
}

void UxDcLock::release() {
    m_users.fetch_add(1);
    {
        FCAutoLock guard(m_lock);
        // An unmatched release does nothing, because a count already at 0 is left alone.
        if (m_count > 0 && --m_count == 0) {
            platform::deleteDC(m_dc);
            m_dc = nullptr;
        }
    }
    m_users.fetch_sub(1);
}

void UxDcLock::reset() {
    FCAutoLock guard(m_lock);
    m_count = 0;
    platform::deleteDC(m_dc);
    m_dc = nullptr;
}
