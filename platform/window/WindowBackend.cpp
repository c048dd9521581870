/*
 * Picks the window backend of the process and gives the base class its default display answers. A
 * backend set through setWindowBackend wins; otherwise a headless or SDL backend is built once, on
 * first use, by isHeadless(). On the desktop, the SDL dialog backend is installed during static
 * initialisation, so message boxes work before the first call here.
 */
#include "platform/window/WindowBackend.h"

#include "platform/Backend.h"
#include "platform/dialogs/MessageBox.h"
#include "platform/dialogs/sdl/SdlDialogBackend.h"
#include "platform/window/headless/HeadlessWindowBackend.h"
#include "platform/window/sdl/SdlWindowBackend.h"

#include <atomic>

namespace platform {

namespace {

// Read on every windowBackend call and atomic, so any thread may swap it. The caller keeps
// ownership, and the object must outlive its use.
std::atomic<WindowBackend*> replacement{nullptr};

// On the desktop, message boxes are SDL2's from the start of the process,
// before any window exists (start-up asks its questions first). The backend
// lives as long as the process.
[[maybe_unused]] const bool desktopDialogsInstalled = [] {
    if (!isHeadless()) {
        setDialogBackend(new SdlDialogBackend);
    }
    return true;
}();

// A function-local static, so the choice is made once, on first call, with thread-safe
// initialisation.
WindowBackend& automaticBackend() {
    static const std::unique_ptr<WindowBackend> backend =
        isHeadless() ? std::unique_ptr<WindowBackend>(new HeadlessWindowBackend)
                     : std::unique_ptr<WindowBackend>(new SdlWindowBackend);
    return *backend;
}

} // namespace

// Lays the monitors out left to right on one row: 1920x1080 then 1280x1024 give {0,0,1920,1080}
// and {1920,0,3200,1024}. Work area and bounds are the same rectangle, and the all.empty() flag is
// true only for the first entry.
std::vector<DisplayInfo> WindowBackend::displays() {
    std::vector<DisplayInfo> all;
    LONG left = 0;
    for (const MonitorMode& mode : monitors()) {
        const RECT bounds{left, 0, left + mode.width, mode.height};
        all.push_back(DisplayInfo{"", bounds, bounds, all.empty(), mode});
        left = bounds.right;
    }
    return all;
}

// An index out of range gives an empty list; otherwise the list holds only the display's current
// mode.
std::vector<MonitorMode> WindowBackend::displayModes(int display) {
    const std::vector<DisplayInfo> all = displays();
    if (display < 0 || display >= int(all.size())) {
        return {};
    }
    return {all[display].mode};
}

// The client rectangle starts at 0,0, so right and bottom are the width and height; the rectangle
// starts zeroed.
SIZE WindowBackend::drawableSize(HWND window) {
    RECT client{};
    getClientRect(window, &client);
    return SIZE{client.right, client.bottom};
}

WindowBackend& windowBackend() {
    WindowBackend* chosen = replacement.load();
    return chosen ? *chosen : automaticBackend();
}

void setWindowBackend(WindowBackend* backend) {
    replacement = backend;
}

} // namespace platform
