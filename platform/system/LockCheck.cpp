/*
 * Counts the locks each thread holds and reports, through the debug output, any send made while
 * one is held.
 */
#include "platform/system/LockCheck.h"

#include "platform/system/DebugOutput.h"

#include <atomic>
#include <cstdio>

namespace platform {

namespace {

// Kept per thread, so one thread's locks never count against another thread's sends.
thread_local int t_locksHeld = 0;
std::atomic<unsigned> reportedSends{0};

} // namespace

void noteLockTaken() {
    ++t_locksHeld;
}

void noteLockReleased() {
    --t_locksHeld;
}

int locksHeld() {
    return t_locksHeld;
}

void checkCrossThreadSend(HWND window, UINT message) {
    if (t_locksHeld <= 0) {
        return;
    }
    // Counted before the line is written, so tests see the count even with the debug output off.
    ++reportedSends;
    char line[128];
    std::snprintf(line, sizeof line,
                  "lock rule: message 0x%04X sent to window %p holding %d lock(s)\n", message,
                  static_cast<void*>(window), t_locksHeld);
    debugOutput(line);
}

unsigned sendsUnderLock() {
    return reportedSends.load();
}

} // namespace platform
