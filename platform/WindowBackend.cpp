/*
 * Returns the window backend for the process: one installed through setWindowBackend wins, else a
 * headless or SDL backend made on first use and kept until exit. The installed pointer is not
 * owned, and passing null goes back to the automatic one.
 */
#include "platform/WindowBackend.h"

#include "platform/Backend.h"
#include "platform/headless/HeadlessWindowBackend.h"
#include "platform/sdl/SdlWindowBackend.h"

#include <atomic>

namespace platform {

namespace {

std::atomic<WindowBackend*> replacement{nullptr};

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
