// The displays of the desktop: where each one lies, the part of it that
// windows may use, the modes it offers, which one shows a window, and a
// window's size in pixels of the screen.
#pragma once

#include "platform/WinTypes.h"
#include "platform/display/Monitors.h"

#include <string>
#include <vector>

namespace platform {

struct DisplayInfo {
    std::string name;
    // In desktop coordinates (points, like every window rectangle).
    RECT bounds{};
    // The bounds less the panels and docks of the desktop.
    RECT workArea{};
    bool primary = false;
    MonitorMode mode{};
};

// Every display, the primary one first. Asked on the main thread, the
// desktop is read afresh; other threads get what the main thread last saw.
std::vector<DisplayInfo> displays();
// The modes a display offers, each once, largest first; none for a display
// that does not exist. A desktop of 24 bits per pixel counts as 32 (its
// pixels take four bytes), as everywhere the system reports a depth.
std::vector<MonitorMode> displayModes(int display);
// The offered mode of that size whose depth and refresh rate match the
// wish (0 in either: any, the deepest and fastest first); false when the
// display offers none.
bool findDisplayMode(int display, const MonitorMode& wish, MonitorMode* found);
// The display that holds the centre of the top-level window of window (the
// one nearest to it when none does); 0 for a window that does not exist.
int displayOfWindow(HWND window);
// The client area of the window's top-level window in pixels of the screen:
// its size in points times the density of its display (a HiDPI display
// shows two or more pixels per point). Messages and frames stay in points.
SIZE drawableSize(HWND window);

} // namespace platform
