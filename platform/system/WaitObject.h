// Something a thread can wait for: an event, the end of a thread. Waits
// themselves are made through the calling thread's message queue
// (MessageQueue::waitForObjects), which serves sent messages meanwhile.
#pragma once

#include <mutex>
#include <vector>

namespace platform {

class Waiter;

class WaitObject {
public:
    WaitObject() = default;
    WaitObject(const WaitObject&) = delete;
    WaitObject& operator=(const WaitObject&) = delete;
    virtual ~WaitObject();

    // A waiting thread's interest in this object: while it exists, every
    // change that may satisfy the wait notifies the waiter.
    class Registration {
    public:
        Registration(WaitObject& object, Waiter& waiter);
        Registration(const Registration&) = delete;
        Registration& operator=(const Registration&) = delete;
        ~Registration();

        // True when the wait is satisfied; an auto-reset object is consumed.
        bool tryAcquire();

    private:
        friend class WaitObject;
        WaitObject& m_object;
        Waiter& m_waiter;
        bool m_pulsed = false;
    };

protected:
    // Called with m_mutex held: whether the object is signalled for a waiter
    // (pulsed: a pulse was meant for it); consumes an auto-reset signal.
    virtual bool acquireLocked(bool pulsed) = 0;
    // With m_mutex held: wakes the registered waiters so they look again.
    void notifyWaitersLocked();
    // With m_mutex held: releases every registered waiter (all) or the first
    // one not yet released, without the object staying signalled.
    void pulseWaitersLocked(bool all);

    mutable std::mutex m_mutex;

private:
    std::vector<Registration*> m_registrations;
};

} // namespace platform
