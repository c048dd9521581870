#include "platform/window/headless/HeadlessWindowBackend.h"

#include "platform/input/WindowInput.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace platform {

namespace {

MonitorMode screenFromEnvironment() {
    MonitorMode screen{1920, 1080, 32, 60};
    const char* setting = std::getenv("LUMIVEX_SCREEN");
    if (!setting) {
        return screen;
    }
    MonitorMode read = screen;
    const int fields = std::sscanf(setting, "%dx%dx%d@%d", &read.width, &read.height,
                                   &read.bitsPerPixel, &read.refreshRate);
    if (fields >= 2 && read.width > 0 && read.height > 0 && read.bitsPerPixel > 0 &&
        read.refreshRate >= 0) {
        screen = read;
    }
    return screen;
}

std::unique_ptr<InputScriptPlayer> scriptFromEnvironment() {
    const char* path = std::getenv("LUMIVEX_INPUT_SCRIPT");
    if (!path || !*path) {
        return nullptr;
    }
    std::ifstream file(path);
    std::stringstream content;
    content << file.rdbuf();
    std::string error;
    InputScript script;
    if (!file || !InputScript::parse(content.str(), script, &error)) {
        std::fprintf(stderr, "LUMIVEX_INPUT_SCRIPT %s: %s\n", path,
                     file ? error.c_str() : "cannot be read");
        return nullptr;
    }
    return std::make_unique<InputScriptPlayer>(std::move(script));
}

} // namespace

HeadlessWindowBackend::HeadlessWindowBackend()
    : screen_(screenFromEnvironment()), startupScript_(scriptFromEnvironment()) {}

HeadlessWindowBackend::~HeadlessWindowBackend() = default;

POINT HeadlessWindowBackend::cursorPosition() {
    return windowInput::lastMousePosition();
}

} // namespace platform
