// The device-context lock of a surface: the nesting count of acquireDC
// across threads, guarded by a recursive lock, the number of threads
// inside an acquire or release, and the device context on the surface's
// pixels, which lives from the first acquire to the last release.
#pragma once

#include "foundation/FCCriticalSection.h"
#include "platform/window/DeviceContext.h"

#include <atomic>

class UxDcLock {
public:
    UxDcLock() = default;
    UxDcLock(const UxDcLock&) = delete;
    UxDcLock& operator=(const UxDcLock&) = delete;
    ~UxDcLock() { reset(); }

    void acquire(const platform::SurfaceBits& pixels);
    void release();
    // Forgets every outstanding acquire (the picture is being replaced).
    void reset();
    int count() const { return m_count; }
    // Null while nothing is acquired (or the surface is empty).
    HDC dc() const { return m_dc; }

private:
    FCCriticalSection m_lock;
    std::atomic<int> m_users{0};
    int m_count = 0;
    HDC m_dc = nullptr;
};
