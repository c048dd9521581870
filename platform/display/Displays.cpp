/*
 * Gives the desktop's displays and their modes, finds the display that shows a window, and gives a
 * window's size in screen pixels. Display lists, modes and drawable sizes come from the window
 * backend. The remaining work happens here: matching a wished mode, and picking the display
 * nearest a window's centre by squared distance.
 */
#include "platform/display/Displays.h"

#include "platform/window/Window.h"
#include "platform/window/WindowBackend.h"

#include <algorithm>
#include <limits>

namespace platform {

namespace {

// Integer halving rounds toward the top-left: a rectangle from 0 to 5 has its centre at 2.
POINT centreOf(const RECT& rect) {
    return POINT{rect.left + (rect.right - rect.left) / 2, rect.top + (rect.bottom - rect.top) / 2};
}

// Squared distance from the point to the nearest pixel of the rectangle.
long long distanceSquared(POINT point, const RECT& rect) {
    // Zero when the point lies within the rectangle's columns; right is exclusive, so the last
    // column is right - 1 (left 0, right 100, x 150 gives dx 51).
    const long long dx =
        point.x < rect.left ? rect.left - point.x : std::max(0, int(point.x - (rect.right - 1)));
    const long long dy =
        point.y < rect.top ? rect.top - point.y : std::max(0, int(point.y - (rect.bottom - 1)));
    return dx * dx + dy * dy;
}

} // namespace

std::vector<DisplayInfo> displays() {
    return windowBackend().displays();
}

std::vector<MonitorMode> displayModes(int display) {
    return windowBackend().displayModes(display);
}

bool findDisplayMode(int display, const MonitorMode& wish, MonitorMode* found) {
    // A wished depth of 24 becomes 32, as displayModes reports it; zero or less in depth or
    // refresh rate matches any.
    const int wishedBits = reportedBitsPerPixel(wish.bitsPerPixel);
    // The first match wins, and the modes come deepest and fastest first within one size.
    for (const MonitorMode& mode : displayModes(display)) {
        if (mode.width == wish.width && mode.height == wish.height &&
            (wishedBits <= 0 || mode.bitsPerPixel == wishedBits) &&
            (wish.refreshRate <= 0 || mode.refreshRate == wish.refreshRate)) {
            if (found) {
                *found = mode;
            }
            return true;
        }
    }
    return false;
}

int displayOfWindow(HWND window) {
    RECT rect{};
    // Measures the root window, so a child maps to the display of its top-level window; an
    // unreadable rectangle gives display 0.
    if (!getWindowRect(getAncestor(window, GA_ROOT), &rect)) {
        return 0;
    }
    const POINT centre = centreOf(rect);
    const std::vector<DisplayInfo> all = displays();
    int nearest = 0;
    long long nearestDistance = std::numeric_limits<long long>::max();
    for (int index = 0; index < int(all.size()); ++index) {
        const long long distance = distanceSquared(centre, all[index].bounds);
        // Strictly less keeps the earliest index on ties, so the primary display wins; a display
        // that holds the centre has distance 0.
        if (distance < nearestDistance) {
            nearest = index;
            nearestDistance = distance;
        }
    }
    return nearest;
}

SIZE drawableSize(HWND window) {
    const HWND topLevel = getAncestor(window, GA_ROOT);
    // A top-level window that is not a live window gets 0 x 0.
    return isWindow(topLevel) ? windowBackend().drawableSize(topLevel) : SIZE{0, 0};
}

} // namespace platform
