// WM_TIMER: timers of windows and of threads, on the scale of wait
// time-outs (Waiter::now: a test's ManualClock drives them). A ticker thread
// wakes the owning thread when one of its timers comes due, and, for the
// desktop backend, nudges the thread that pumps the desktop's events at
// regular intervals; the owning thread makes the WM_TIMER when it looks for
// messages.
#pragma once

#include "platform/system/Waiter.h"
#include "platform/window/Window.h"

#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace platform {

class WindowTimers {
public:
    static WindowTimers& instance();
    ~WindowTimers();

    // A thread timer (window null) gets a new id; a window's timer keeps id.
    std::uintptr_t set(HWND window, ThreadId thread, std::uintptr_t id, UINT elapseMs,
                       TIMERPROC proc);
    bool kill(HWND window, ThreadId thread, std::uintptr_t id);
    void killWindow(HWND window);
    bool takeDue(ThreadId thread, HWND filter, bool remove, MSG* out);
    void wakeRegularly(ThreadId thread, DWORD intervalMs);

private:
    struct Timer {
        HWND window;
        ThreadId thread;
        std::uintptr_t id;
        std::uint64_t intervalMs;
        std::uint64_t due;
        TIMERPROC proc;
        bool woken;
    };

    WindowTimers() = default;
    void startTicker();
    void run();
    Waiter::Deadline nextDeadline() const;

    std::mutex mutex_;
    Waiter changed_;
    std::vector<Timer> timers_;
    std::uintptr_t nextThreadTimerId_ = 1;
    ThreadId pumpThread_ = 0;
    std::uint64_t pumpIntervalMs_ = 0;
    std::uint64_t nextPump_ = 0;
    bool stopping_ = false;
    std::thread ticker_;
};

} // namespace platform
