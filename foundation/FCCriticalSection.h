#pragma once

#include <atomic>
#include <mutex>

// A recursive lock with a count of the threads inside or waiting for it
// (informational). Take it through FCAutoLock, so that an exception unlocks.
class FCCriticalSection {
public:
    FCCriticalSection() = default;
    FCCriticalSection(const FCCriticalSection&) = delete;
    FCCriticalSection& operator=(const FCCriticalSection&) = delete;
    virtual ~FCCriticalSection();

    void lock();
    void unlock();
    int waiters() const { return m_waiters.load(); }

private:
    std::recursive_mutex m_mutex;
    std::atomic<int> m_waiters{0};
};

// Holds an FCCriticalSection for its own lifetime.
class FCAutoLock {
public:
    explicit FCAutoLock(FCCriticalSection& lock) : m_lock(lock) { m_lock.lock(); }
    FCAutoLock(const FCAutoLock&) = delete;
    FCAutoLock& operator=(const FCAutoLock&) = delete;
    ~FCAutoLock() { m_lock.unlock(); }

private:
    FCCriticalSection& m_lock;
};
