#include "platform/window/WindowBackend.h"

#include "platform/Backend.h"
#include "platform/dialogs/MessageBox.h"
#include "platform/dialogs/sdl/SdlDialogBackend.h"
#include "platform/window/headless/HeadlessWindowBackend.h"
#include "platform/window/sdl/SdlWindowBackend.h"

#include <SDL.h>

#include <atomic>

namespace platform {

namespace {

std::atomic<WindowBackend*> replacement{nullptr};

// On the desktop, message boxes are SDL2's from the start of the process,
// before any window exists (start-up asks its questions first). The backend
// lives as long as the process.
[[maybe_unused]] const bool desktopDialogsInstalled = [] {
    // Before any part of SDL starts: SDL would turn SIGINT and SIGTERM into
    // a quit event that no window asks for, and the process would not end
    // when told to.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (!isHeadless()) {
        setDialogBackend(new SdlDialogBackend);
    }
    return true;
}();

WindowBackend& automaticBackend() {
    static const std::unique_ptr<WindowBackend> backend =
        isHeadless() ? std::unique_ptr<WindowBackend>(new HeadlessWindowBackend)
                     : std::unique_ptr<WindowBackend>(new SdlWindowBackend);
    return *backend;
}

} // namespace

WindowBackend& windowBackend() {
    WindowBackend* chosen = replacement.load();
    return chosen ? *chosen : automaticBackend();
}

void setWindowBackend(WindowBackend* backend) {
    replacement = backend;
}

} // namespace platform
