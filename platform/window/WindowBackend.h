// What the window system asks of the desktop it runs on: showing top-level
// windows and their frames, the cursor, the screen size, and delivering the
// desktop's input. The desktop backend (SDL2) works on the process's main
// thread; the headless backend has no display and is driven by scripts.
#pragma once

#include "platform/display/Displays.h"
#include "platform/window/Window.h"

namespace platform {

class WindowBackend {
public:
    virtual ~WindowBackend() = default;

    // Called on any thread, without the registry lock, after the change.
    virtual void topLevelCreated(HWND window) {}
    virtual void topLevelDestroyed(HWND window) {}
    // Shown, hidden, moved, resized, minimised, restored or retitled.
    virtual void topLevelChanged(HWND window) {}
    // Brought to the front of the desktop and given the keyboard.
    virtual void topLevelRaised(HWND window) {}
    // The window's frame has new pixels.
    virtual void framePainted(HWND window) {}
    virtual void cursorChanged(HCURSOR cursor) {}
    // A cursor from a file is about to be freed.
    virtual void cursorDestroyed(HCURSOR cursor) {}

    virtual SIZE screenSize() = 0;
    // The monitors, the primary one first.
    virtual std::vector<MonitorMode> monitors() = 0;
    // The displays, the primary one first; by default the monitors side by
    // side, each all work area, offering only its current mode.
    virtual std::vector<DisplayInfo> displays();
    virtual std::vector<MonitorMode> displayModes(int display);
    // Shows the top-level window full screen on the display, switched to
    // mode (one the display offers) or at the desktop's mode; false when it
    // cannot. showWindowed gives the window and the display back.
    virtual bool showFullScreen(HWND window, int display, const MonitorMode* mode) { return false; }
    virtual void showWindowed(HWND window) {}
    // The top-level window's client area in pixels of the screen; by
    // default one pixel a point.
    virtual SIZE drawableSize(HWND window);
    virtual POINT cursorPosition() = 0;
    // Called by the message functions on the thread that looks for messages:
    // the desktop backend reads the desktop's events here on the main thread.
    virtual void pump() {}
    // The longest a thread may sleep in a message wait before pumping again
    // (0: no limit).
    virtual DWORD pumpInterval() { return 0; }
};

// The backend of the process: headless when isHeadless(), else the desktop.
WindowBackend& windowBackend();
// Replaces the backend (tests); nullptr restores the automatic choice.
void setWindowBackend(WindowBackend* backend);

} // namespace platform
