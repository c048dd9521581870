// A top-level window shown full screen on one display, and back.
//
// With a mode the display switches to it for as long as the window stays
// full screen (the desktop gives its own mode back when the window leaves,
// is destroyed, or the process exits or dies of a fatal signal); without
// one the window covers the display at the desktop's mode. Each switch of
// the display's mode sends WM_DISPLAYCHANGE (bits per pixel; width and
// height) to every top-level window, and the window then gets WM_SIZE and
// WM_MOVE for its new place, in that order.
//
// On the desktop these run on the main thread, for a shown window (other
// threads and hidden windows get false); headless, on any thread.
#pragma once

#include "platform/WinTypes.h"
#include "platform/display/Monitors.h"

namespace platform {

// False (nothing changed) when the window is not a shown top-level window,
// the display does not exist or does not offer the mode, or the desktop
// refuses. A window already full screen leaves first.
bool enterFullScreen(HWND window, int display, const MonitorMode* mode);
// Back to the window's place and size from before, and the display to its
// mode; false when the window was not full screen.
bool leaveFullScreen(HWND window);
bool isFullScreen(HWND window);

} // namespace platform
