#include "platform/window/WindowTimers.h"

#include "platform/system/Clock.h"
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
        stopping_ = true;
    }
    changed_.notify_all();
    if (ticker_.joinable()) {
        ticker_.join();
    }
}

std::uintptr_t WindowTimers::set(HWND window, ThreadId thread, std::uintptr_t id, UINT elapseMs,
                                 TIMERPROC proc) {
    std::lock_guard guard(mutex_);
    if (!window) {
        id = nextThreadTimerId_++;
    }
    const auto interval = std::chrono::milliseconds(std::max<UINT>(elapseMs, 10));
    const Timer timer{window, thread, id, interval, Clock::now() + interval, proc, false};
    auto found = std::find_if(timers_.begin(), timers_.end(), [&](const Timer& t) {
        return t.window == window && t.thread == thread && t.id == id;
    });
    if (found != timers_.end()) {
        *found = timer;
    } else {
        timers_.push_back(timer);
    }
    startTicker();
    changed_.notify_all();
    return id;
}

bool WindowTimers::kill(HWND window, ThreadId thread, std::uintptr_t id) {
    std::lock_guard guard(mutex_);
    const auto before = timers_.size();
    std::erase_if(timers_, [&](const Timer& t) {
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
    const auto now = Clock::now();
    Timer* earliest = nullptr;
    for (Timer& timer : timers_) {
        if (timer.thread == thread && timer.due <= now &&
            (!earliest || timer.due < earliest->due) && passesWindowFilter(filter, timer.window)) {
            earliest = &timer;
        }
    }
    if (!earliest) {
        return false;
    }
    *out = MSG{earliest->window, WM_TIMER, earliest->id, reinterpret_cast<LPARAM>(earliest->proc),
               tickCount(),      {}};
    if (remove) {
        // A timer that fell behind fires once, not once per missed interval.
        earliest->due = now + earliest->interval;
        earliest->woken = false;
        changed_.notify_all();
    }
    return true;
}

void WindowTimers::wakeRegularly(ThreadId thread, DWORD intervalMs) {
    std::lock_guard guard(mutex_);
    pumpThread_ = thread;
    pumpInterval_ = std::chrono::milliseconds(intervalMs);
    nextPump_ = Clock::now() + pumpInterval_;
    startTicker();
    changed_.notify_all();
}

void WindowTimers::startTicker() {
    if (!ticker_.joinable()) {
        ticker_ = std::thread([this] { run(); });
    }
}

WindowTimers::Clock::time_point WindowTimers::nextDeadline() const {
    auto deadline = pumpThread_ ? nextPump_ : Clock::time_point::max();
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
        const auto deadline = nextDeadline();
        if (deadline == Clock::time_point::max()) {
            changed_.wait(lock);
        } else {
            changed_.wait_until(lock, deadline);
        }
        const auto now = Clock::now();
        std::vector<ThreadId> toWake;
        for (Timer& timer : timers_) {
            if (!timer.woken && timer.due <= now) {
                timer.woken = true;
                toWake.push_back(timer.thread);
            }
        }
        if (pumpThread_ && nextPump_ <= now) {
            nextPump_ = now + pumpInterval_;
            toWake.push_back(pumpThread_);
        }
        lock.unlock();
        for (ThreadId thread : toWake) {
            wakeThread(thread);
        }
        lock.lock();
    }
}

std::uintptr_t setTimer(HWND window, std::uintptr_t id, UINT elapseMs, TIMERPROC proc) {
    ThreadId thread = callingThread();
    if (window) {
        thread = windowThread(window);
        if (!thread) {
            return 0;
        }
    }
    const std::uintptr_t result = WindowTimers::instance().set(window, thread, id, elapseMs, proc);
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
