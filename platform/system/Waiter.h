// What a thread sleeps on while it waits: every event, thread end, posted
// or sent message that may end the wait notifies the waiting thread's waiter.
// Deadlines are milliseconds of the process's clock (Clock::current()), so a
// test that drives a ManualClock drives every wait's time-out too (unless
// the clock does not measure waits: then they keep real time).
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace platform {

class Waiter {
public:
    using Deadline = std::uint64_t;
    static constexpr Deadline NEVER = UINT64_MAX;

    Waiter();
    Waiter(const Waiter&) = delete;
    Waiter& operator=(const Waiter&) = delete;
    ~Waiter();

    // Forgets notifications that came before; call it before looking at the
    // things waited for, so that a change seen after it is never missed.
    void arm();
    void notify();
    // Sleeps until notified since the last arm, or until the clock reaches
    // deadline. Returns false at the deadline.
    bool sleepUntil(Deadline deadline);
    void sleep();

    // Milliseconds on the scale of deadlines.
    static std::uint64_t now();
    // The deadline timeoutMs from now; INFINITE gives NEVER.
    static Deadline deadlineAfter(unsigned timeoutMs);
    // Makes every sleeping waiter look at the clock again (a manual clock
    // calls it when its time moves).
    static void clockMoved();

private:
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_notified = false;
};

} // namespace platform
