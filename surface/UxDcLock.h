// The device-context lock of a surface: the nesting count of acquireDC
// across threads, guarded by a recursive lock, and the number of threads
// inside an acquire or release.
#pragma once

#include "foundation/FCCriticalSection.h"

#include <atomic>

class UxDcLock {
public:
    void acquire();
    void release();
    // Forgets every outstanding acquire (the picture is being replaced).
    void reset();
    int count() const { return m_count; }

private:
    FCCriticalSection m_lock;
    std::atomic<int> m_users{0};
    int m_count = 0;
};
