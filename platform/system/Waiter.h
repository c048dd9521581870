// What a thread sleeps on while it waits: every event, thread end, posted
// or sent message that may end the wait notifies the waiting thread's waiter.
#pragma once

// steady_clock comes with <condition_variable>: <chrono> itself does not
// compile with the CP932 execution character set (its micro sign).
#include <condition_variable>
#include <mutex>

namespace platform {

class Waiter {
public:
    using Deadline = std::chrono::steady_clock::time_point;

    // Forgets notifications that came before; call it before looking at the
    // things waited for, so that a change seen after it is never missed.
    void arm();
    void notify();
    // Sleeps until notified since the last arm, or until deadline.
    // Returns false at the deadline.
    bool sleepUntil(Deadline deadline);
    void sleep();

    // The deadline timeoutMs from now; INFINITE gives Deadline::max().
    static Deadline deadlineAfter(unsigned timeoutMs);

private:
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_notified = false;
};

} // namespace platform
