/*
 * Keeps a process-wide counter under a mutex. The backend is told only when the count crosses
 * between -1 and 0, so a second hide, from -1 to -2, tells it nothing.
 */
#include "platform/input/CursorVisibility.h"

#include "platform/window/WindowBackend.h"

#include <mutex>

namespace platform {

namespace {

std::mutex countMutex;
int showCount = 0;

} // namespace

int showCursor(bool show) {
    int count = 0;
    bool crossed = false;
    {
        std::lock_guard guard(countMutex);
        const bool wasShown = showCount >= 0;
        count = showCount += show ? 1 : -1;
        crossed = wasShown != (count >= 0);
    }
    if (crossed) {
        windowBackend().cursorShown(count >= 0);
    }
    return count;
}

bool isCursorShown() {
    std::lock_guard guard(countMutex);
    return showCount >= 0;
}

} // namespace platform
