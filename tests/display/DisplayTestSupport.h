// A headless backend made from the given screen settings for one test, and
// a top-level window whose messages are logged.
#pragma once

#include "platform/window/Window.h"
#include "platform/window/headless/HeadlessWindowBackend.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace displaytest {

// Each non-null string is copied into one environment variable. A null field removes that
// variable, so the backend falls back to its default for it.
struct ScreenSettings {
    const char* screen = nullptr;
    const char* modes = nullptr;
    const char* density = nullptr;
};

// Sets the variables, then makes and installs a headless backend, so the settings are in place
// whenever the backend reads them. Only one should live at a time, since the variables and the
// installed backend are process-wide.
class HeadlessScreen {
public:
    explicit HeadlessScreen(const ScreenSettings& settings) {
        set("LUMIVEX_SCREEN", settings.screen);
        set("LUMIVEX_SCREEN_MODES", settings.modes);
        set("LUMIVEX_SCREEN_DENSITY", settings.density);
        backend_ = std::make_unique<platform::HeadlessWindowBackend>();
        platform::setWindowBackend(backend_.get());
    }
    // The body uninstalls the backend before backend_ is destroyed (members die after the body),
    // so the global pointer never outlives the backend.
    ~HeadlessScreen() {
        platform::setWindowBackend(nullptr);
        // All three are removed whatever was set, so the next test starts from the defaults.
        for (const char* name :
             {"LUMIVEX_SCREEN", "LUMIVEX_SCREEN_MODES", "LUMIVEX_SCREEN_DENSITY"}) {
            unsetenv(name);
        }
    }

private:
    // A null value means "use the default": the variable is removed rather than set to an empty
    // string.
    static void set(const char* name, const char* value) {
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    std::unique_ptr<platform::HeadlessWindowBackend> backend_;
};

// "WM_SIZE 800 600", "WM_MOVE 0 0", "WM_DISPLAYCHANGE 32 800 600", per window.
inline std::vector<std::string>& messageLog() {
    // A function-local static shared by every window and every test. Tests clear it themselves
    // before checking what a step logged.
    static std::vector<std::string> log;
    return log;
}

// Logs size, move and display-change messages as text and forwards every message to the default
// procedure, so the window behaves as an unlogged one would.
inline LRESULT loggingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // lParam is split into low and high words. For example, WM_SIZE with MAKELONG(800, 600) logs
    // "WM_SIZE 800 600".
    const auto pair = [&](const char* name) {
        return std::string(name) + " " + std::to_string(LOWORD(lParam)) + " " +
               std::to_string(HIWORD(lParam));
    };
    switch (message) {
    case WM_SIZE:
        messageLog().push_back(pair("WM_SIZE"));
        break;
    case WM_MOVE:
        messageLog().push_back(pair("WM_MOVE"));
        break;
    case WM_DISPLAYCHANGE:
        // wParam carries the bit depth, so a switch to 800x600 at 32 bits logs "WM_DISPLAYCHANGE
        // 32 800 600".
        messageLog().push_back("WM_DISPLAYCHANGE " + std::to_string(wParam) + " " +
                               std::to_string(LOWORD(lParam)) + " " +
                               std::to_string(HIWORD(lParam)));
        break;
    default:
        break;
    }
    return platform::defWindowProc(window, message, wParam, lParam);
}

// A shown top-level window with the logging procedure; the log starts empty.
inline HWND shownWindow(int x, int y, int width, int height) {
    WNDCLASSEX cls{};
    cls.lpfnWndProc = loggingProc;
    cls.lpszClassName = "DisplayTestWindow";
    platform::registerClass(cls);
    // Created without WS_VISIBLE and shown explicitly, so the window passes through the backend's
    // show path.
    HWND window = platform::createWindow(0, "DisplayTestWindow", "display test", WS_POPUP, x, y,
                                         width, height, nullptr, nullptr, nullptr, nullptr);
    platform::showWindow(window, SW_SHOW);
    // Cleared after showing, so messages from creation and showing never reach a test's log.
    messageLog().clear();
    return window;
}

} // namespace displaytest
