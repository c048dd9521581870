/*
 * Holds every window and thread timer in one list under a mutex, and runs one ticker thread,
 * started on first use, that sleeps until the earliest unwoken due time or the next pump nudge.
 * When a timer comes due, the ticker marks it woken and wakes its thread. That thread later calls
 * takeDue, which builds the WM_TIMER and, when removing, schedules the next due time and clears
 * woken. set, takeDue and wakeRegularly notify the ticker so it recomputes its deadline.
 */
#include "platform/window/WindowTimers.h"

#include "platform/system/Clock.h"
#include "platform/system/Waiter.h"
#include "platform/window/WindowInternal.h"

#include <algorithm>

namespace platform {

WindowTimers& WindowTimers::instance() {
    static WindowTimers timers;
    return timers;
}

WindowTimers::~WindowTimers() {
    {
        std::lock_guard guard(mutex_);
        // stopping_ is set under the lock, and run reads it under the lock when it relocks after
        // the notify ends its sleep.
        stopping_ = true;
    }
    changed_.notify();
    if (ticker_.joinable()) {
        ticker_.join();
    }
}

std::uintptr_t WindowTimers::set(HWND window, ThreadId thread, std::uintptr_t id, UINT elapseMs,
                                 TIMERPROC proc) {
    std::lock_guard guard(mutex_);
    if (!window) {
        // Thread timers ignore the caller's id and take the next counter value, starting at 1.
        id = nextThreadTimerId_++;
    }
    // Intervals below 10 ms are raised to 10; for example elapseMs 0 fires every 10 ms, first due
    // at now + 10.
    const std::uint64_t interval = std::max<UINT>(elapseMs, 10);
    const Timer timer{window, thread, id, interval, Waiter::now() + interval, proc, false};
    auto found = std::find_if(timers_.begin(), timers_.end(), [&](const Timer& t) {
        return t.window == window && t.thread == thread && t.id == id;
    });
    // Setting a timer again with the same window, thread and id replaces it, restarting its
    // interval and clearing woken.
    if (found != timers_.end()) {
        *found = timer;
    } else {
        timers_.push_back(timer);
    }
    startTicker();
    changed_.notify();
    return id;
}

bool WindowTimers::kill(HWND window, ThreadId thread, std::uintptr_t id) {
    std::lock_guard guard(mutex_);
    const auto before = timers_.size();
    std::erase_if(timers_, [&](const Timer& t) {
        // Window timers match by window and id from any thread; thread timers (null window) must
        // also match the calling thread.
        return t.window == window && (window || t.thread == thread) && t.id == id;
    });
    return timers_.size() != before;
}

void WindowTimers::killWindow(HWND window) {
    std::lock_guard guard(mutex_);
    std::erase_if(timers_, [&](const Timer& t) { return t.window == window; });
}

bool WindowTimers::takeDue(ThreadId thread, HWND filter, bool remove, MSG* out) {
    std::lock_guard guard(mutex_);
    const std::uint64_t now = Waiter::now();
    Timer* earliest = nullptr;
    for (Timer& timer : timers_) {
        if (timer.thread == thread && timer.due <= now &&
            (!earliest || timer.due < earliest->due) && passesWindowFilter(filter, timer.window)) {
            earliest = &timer;
        }
    }
    // With no match, out is not written; otherwise the WM_TIMER carries the id in wParam and the
    // callback in lParam.
    if (!earliest) {
        return false;
    }
    *out = MSG{earliest->window, WM_TIMER, earliest->id, reinterpret_cast<LPARAM>(earliest->proc),
               tickCount(),      {}};
    // Without remove the timer stays due and woken, so it is reported again on the next look but
    // does not make the ticker wake the thread again.
    if (remove) {
        // A timer that fell behind fires once, not once per missed interval.
        earliest->due = now + earliest->intervalMs;
        // Clearing woken lets the ticker count this timer in its next deadline and wake the thread
        // again.
        earliest->woken = false;
        changed_.notify();
    }
    return true;
}

void WindowTimers::wakeRegularly(ThreadId thread, DWORD intervalMs) {
    std::lock_guard guard(mutex_);
    // Only one pump thread is kept; a later call replaces both the thread and the interval.
    pumpThread_ = thread;
    pumpIntervalMs_ = intervalMs;
    nextPump_ = Waiter::now() + pumpIntervalMs_;
    startTicker();
    changed_.notify();
}

void WindowTimers::startTicker() {
    if (!ticker_.joinable()) {
        ticker_ = std::thread([this] { run(); });
    }
}

Waiter::Deadline WindowTimers::nextDeadline() const {
    // Woken timers are left out so the ticker does not loop on a timer whose thread has not yet
    // taken it.
    Waiter::Deadline deadline = pumpThread_ ? nextPump_ : Waiter::NEVER;
    for (const Timer& timer : timers_) {
        if (!timer.woken) {
            deadline = std::min(deadline, timer.due);
        }
    }
    return deadline;
}

void WindowTimers::run() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        // Arming happens under the lock and before the deadline is read, so any change that
        // notifies after this point comes after the arm.
        changed_.arm();
        const Waiter::Deadline deadline = nextDeadline();
        lock.unlock();
        changed_.sleepUntil(deadline);
        lock.lock();
        const std::uint64_t now = Waiter::now();
        std::vector<ThreadId> toWake;
        for (Timer& timer : timers_) {
            if (!timer.woken && timer.due <= now) {
                timer.woken = true;
                toWake.push_back(timer.thread);
            }
        }
        const bool pumpDue = pumpThread_ && nextPump_ <= now;
        if (pumpDue) {
            nextPump_ = now + pumpIntervalMs_;
        }
        // The pump thread is copied while locked because wakeRegularly may change it once the lock
        // is dropped.
        const ThreadId pumpThread = pumpThread_;
        // Threads are woken with mutex_ released, so wakeThread and nudgeThread run without this
        // lock held.
        lock.unlock();
        for (ThreadId thread : toWake) {
            wakeThread(thread);
        }
        if (pumpDue) {
            nudgeThread(pumpThread);
        }
        lock.lock();
    }
}

std::uintptr_t setTimer(HWND window, std::uintptr_t id, UINT elapseMs, TIMERPROC proc) {
    ThreadId thread = callingThread();
    if (window) {
        thread = windowThread(window);
        // A window with no owning thread gets no timer, and 0 is returned.
        if (!thread) {
            return 0;
        }
    }
    const std::uintptr_t result = WindowTimers::instance().set(window, thread, id, elapseMs, proc);
    // For window timers the caller gets its own id back, with 0 reported as 1; thread timers
    // return the generated id.
    return window ? std::max<std::uintptr_t>(id, 1) : result;
}

bool killTimer(HWND window, std::uintptr_t id) {
    return WindowTimers::instance().kill(window, callingThread(), id);
}

bool takeDueTimer(ThreadId thread, HWND filter, bool remove, MSG* msg) {
    return WindowTimers::instance().takeDue(thread, filter, remove, msg);
}

void killWindowTimers(HWND window) {
    WindowTimers::instance().killWindow(window);
}

} // namespace platform
