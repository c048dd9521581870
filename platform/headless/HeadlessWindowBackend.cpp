/*
 * Builds the headless backend's screen size and optional startup input script from the environment
 * at construction. It reports the cursor where window input last saw the mouse.
 */
#include "platform/headless/HeadlessWindowBackend.h"

#include "platform/WindowInput.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace platform {

namespace {

SIZE screenFromEnvironment() {
    SIZE size{1920, 1080};
    if (const char* setting = std::getenv("LUMIVEX_SCREEN")) {
        int width = 0;
        int height = 0;
        // The setting is "WIDTHxHEIGHT", such as "1280x720"; a malformed or non-positive setting
        // keeps 1920x1080.
        if (std::sscanf(setting, "%dx%d", &width, &height) == 2 && width > 0 && height > 0) {
            size = SIZE{width, height};
        }
    }
    return size;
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
    // The stream is checked after reading, so a file that failed to open is reported as unreadable
    // rather than parsed as empty. Either failure only warns, and the backend starts without a
    // script.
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
