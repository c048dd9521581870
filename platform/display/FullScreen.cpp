/*
 * Switches top-level windows to and from full screen through the window backend, and records each
 * window's windowed rectangle and display in a locked map. enterFullScreen validates the window,
 * display and mode, leaves any earlier full screen, then asks the backend. leaveFullScreen takes
 * the record out before restoring. Each side compares the display's mode before and after the
 * backend call and announces a change with WM_DISPLAYCHANGE. The announcement comes before the
 * window is moved, so WM_SIZE and WM_MOVE follow it.
 */
#include "platform/display/FullScreen.h"

#include "platform/display/Displays.h"
#include "platform/system/Thread.h"
#include "platform/window/Window.h"
#include "platform/window/WindowBackend.h"
#include "platform/window/WindowRegistry.h"

#include <map>
#include <mutex>

namespace platform {

namespace {

struct Windowed {
    RECT rect;
    int display;
};

std::mutex stateLock;
// A window counts as full screen exactly while it has an entry here.
std::map<HWND, Windowed> fullScreenWindows; // guarded by stateLock

MonitorMode currentMode(int display) {
    const std::vector<DisplayInfo> all = displays();
    // A display index past the list gives an all-zero mode.
    return display < int(all.size()) ? all[display].mode : MonitorMode{};
}

// Every top-level window hears of the new mode: those of the calling thread
// at once, the others when their threads look for messages (a send could
// wait for a thread that waits for this one).
void announceDisplayChange(const MonitorMode& mode) {
    std::vector<HWND> windows;
    {
        WindowRegistry& registry = WindowRegistry::instance();
        std::lock_guard guard(registry.mutex());
        // The list is copied under the registry lock and the messages go out after it is released,
        // so window procedures run without it.
        windows = registry.topLevels();
    }
    const WPARAM bits = WPARAM(mode.bitsPerPixel);
    // Width in the low word, height in the high: 1920 x 1080 packs 1920 low and 1080 high.
    const LPARAM size = MAKELONG(WORD(mode.width), WORD(mode.height));
    for (HWND window : windows) {
        if (windowThread(window) == currentThreadId()) {
            sendMessage(window, WM_DISPLAYCHANGE, bits, size);
        } else {
            postMessage(window, WM_DISPLAYCHANGE, bits, size);
        }
    }
}

void place(HWND window, const RECT& rect) {
    setWindowPos(window, nullptr, rect.left, rect.top, rect.right - rect.left,
                 rect.bottom - rect.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

bool isShownTopLevel(HWND window) {
    return isWindow(window) && getAncestor(window, GA_ROOT) == window && isWindowVisible(window);
}

} // namespace

bool enterFullScreen(HWND window, int display, const MonitorMode* mode) {
    const std::vector<DisplayInfo> before = displays();
    MonitorMode offered{};
    if (!isShownTopLevel(window) || display < 0 || display >= int(before.size()) ||
        (mode && !findDisplayMode(display, *mode, &offered))) {
        return false;
    }
    // Leaving first makes the rectangle read next the windowed one rather than the earlier
    // full-screen bounds.
    leaveFullScreen(window);
    RECT windowed{};
    getWindowRect(window, &windowed);
    if (!windowBackend().showFullScreen(window, display, mode ? &offered : nullptr)) {
        return false;
    }
    {
        std::lock_guard guard(stateLock);
        // Recorded only after the backend accepted, so a refusal leaves no entry.
        fullScreenWindows[window] = Windowed{windowed, display};
    }
    const std::vector<DisplayInfo> after = displays();
    if (before[display].mode != after[display].mode) {
        announceDisplayChange(after[display].mode);
    }
    // Bounds are read after the switch, since a new mode may change the display's size.
    place(window, after[display].bounds);
    return true;
}

bool leaveFullScreen(HWND window) {
    Windowed windowed{};
    {
        std::lock_guard guard(stateLock);
        auto found = fullScreenWindows.find(window);
        if (found == fullScreenWindows.end()) {
            return false;
        }
        windowed = found->second;
        // The entry is removed first, so a second leave, or a leave for a destroyed window,
        // returns false.
        fullScreenWindows.erase(found);
    }
    if (!isWindow(window)) {
        return false;
    }
    const MonitorMode before = currentMode(windowed.display);
    windowBackend().showWindowed(window);
    const MonitorMode after = currentMode(windowed.display);
    if (before != after) {
        announceDisplayChange(after);
    }
    place(window, windowed.rect);
    return true;
}

bool isFullScreen(HWND window) {
    std::lock_guard guard(stateLock);
    // Entries of destroyed windows still in the map report false.
    return fullScreenWindows.count(window) != 0 && isWindow(window);
}

} // namespace platform
