/*
 * Keeps a painted flag and the time of the last present for each window, all under one mutex, and
 * turns them into due times. A window that has never presented is due at once; any other is due at
 * its last present plus the interval. painted marks a window, takeDue hands out and resets the due
 * ones, and nextDue tells the presenting side when to wake.
 */
#include "platform/window/PresentScheduler.h"

namespace platform {

void PresentScheduler::setRefreshRate(int refreshHz) {
    std::lock_guard guard(mutex_);
    const std::uint64_t hz = refreshHz > 0 ? std::uint64_t(refreshHz) : 60;
    // Rounded up, so that presents never come faster than the display.
    intervalMs_ = (1000 + hz - 1) / hz;
}

std::uint64_t PresentScheduler::intervalMs() const {
    std::lock_guard guard(mutex_);
    return intervalMs_;
}

void PresentScheduler::painted(HWND window) {
    std::lock_guard guard(mutex_);
    windows_[window].painted = true;
}

std::uint64_t PresentScheduler::dueLocked(const State& state) const {
    // A window that has never presented is due at 0, so any now passes the check in takeDue.
    return state.lastPresent ? *state.lastPresent + intervalMs_ : 0;
}

std::vector<HWND> PresentScheduler::takeDue(std::uint64_t now) {
    std::lock_guard guard(mutex_);
    std::vector<HWND> due;
    for (auto& [window, state] : windows_) {
        // With a 17 ms interval, a last present at 100 and a paint at 105, the window is due at
        // 117: takeDue(110) skips it and takeDue(117) returns it.
        if (state.painted && dueLocked(state) <= now) {
            state.painted = false;
            state.lastPresent = now;
            due.push_back(window);
        }
    }
    return due;
}

std::optional<std::uint64_t> PresentScheduler::nextDue() const {
    std::lock_guard guard(mutex_);
    std::optional<std::uint64_t> next;
    for (const auto& [window, state] : windows_) {
        // Only painted windows count. A due time already past is returned as it is, which tells
        // the caller to present now.
        if (state.painted && (!next || dueLocked(state) < *next)) {
            next = dueLocked(state);
        }
    }
    return next;
}

void PresentScheduler::forget(HWND window) {
    std::lock_guard guard(mutex_);
    windows_.erase(window);
}

} // namespace platform
