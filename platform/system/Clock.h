// The one clock of the process: the millisecond tick count, sleeping, and
// the deadlines of periodic timers all go through it, so that tests can
// install a clock they drive (ManualClock).
#pragma once

#include "platform/WinTypes.h"

#include <atomic>
#include <cstdint>

namespace platform {

class Clock {
public:
    virtual ~Clock() = default;

    // Milliseconds on a monotonic scale.
    virtual std::uint64_t milliseconds() = 0;
    // Sleeps until milliseconds() reaches deadline, or until *cancel is true
    // and interruptSleepers was called after it was set.
    virtual void sleepUntil(std::uint64_t deadline, const std::atomic<bool>* cancel = nullptr) = 0;
    // Makes sleepers look at their cancel flags again.
    virtual void interruptSleepers() = 0;
    // Whether the time-outs of waits (Waiter) are measured on this clock;
    // otherwise they run in real time.
    virtual bool measuresWaits() const { return true; }

    static Clock& current();
    // Makes clock the process's clock (it must outlive its use); nullptr
    // gives back the system clock.
    static void install(Clock* clock);
};

// The tick count (GetTickCount, timeGetTime): milliseconds, wrapping at 2^32.
DWORD tickCount();
// Sleeps ms milliseconds on the current clock.
void sleep(DWORD ms);

} // namespace platform
