/*
 * Runs the headless backend. The constructor loads an input script from the file the environment
 * names, and screen queries answer from the display set configured by the environment. The screen
 * size is the first display's mode, drawable sizes are the base size times the display density,
 * and the cursor is wherever the input layer last put the mouse.
 */
#include "platform/window/headless/HeadlessWindowBackend.h"

#include "platform/input/WindowInput.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace platform {

namespace {

std::unique_ptr<InputScriptPlayer> scriptFromEnvironment() {
    const char* path = std::getenv("LUMIVEX_INPUT_SCRIPT");
    // An unset or empty variable means no startup script.
    if (!path || !*path) {
        return nullptr;
    }
    std::ifstream file(path);
    std::stringstream content;
    content << file.rdbuf();
    std::string error;
    InputScript script;
    // An unreadable file or a parse error is reported on stderr, and the backend starts without a
    // script.
    if (!file || !InputScript::parse(content.str(), script, &error)) {
        std::fprintf(stderr, "LUMIVEX_INPUT_SCRIPT %s: %s\n", path,
                     file ? error.c_str() : "cannot be read");
        return nullptr;
    }
    return std::make_unique<InputScriptPlayer>(std::move(script));
}

} // namespace

HeadlessWindowBackend::HeadlessWindowBackend() : startupScript_(scriptFromEnvironment()) {}

HeadlessWindowBackend::~HeadlessWindowBackend() = default;

SIZE HeadlessWindowBackend::screenSize() {
    const MonitorMode primary = displays_.displays().front().mode;
    return SIZE{primary.width, primary.height};
}

std::vector<MonitorMode> HeadlessWindowBackend::monitors() {
    std::vector<MonitorMode> modes;
    for (const DisplayInfo& display : displays_.displays()) {
        modes.push_back(display.mode);
    }
    return modes;
}

SIZE HeadlessWindowBackend::drawableSize(HWND window) {
    const SIZE points = WindowBackend::drawableSize(window);
    return SIZE{points.cx * displays_.density(), points.cy * displays_.density()};
}

POINT HeadlessWindowBackend::cursorPosition() {
    return windowInput::lastMousePosition();
}

} // namespace platform
