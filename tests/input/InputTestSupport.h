// Helpers of the input tests: a top-level window that logs the messages it
// gets, a backend that records what input asks of the desktop, and a
// script run to its end.
#pragma once

#include "platform/input/headless/InputScript.h"
#include "platform/window/headless/HeadlessWindowBackend.h"
#include "tests/window/WindowTestSupport.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

namespace inputtest {

struct Logged {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// The messages of the logged kinds that windows of class "InputLog" got.
inline std::vector<Logged>& messages() {
    static std::vector<Logged> log;
    return log;
}

inline bool isLogged(UINT message) {
    return message == WM_KEYDOWN || message == WM_KEYUP || message == WM_CHAR ||
           message == WM_IME_CHAR || message == WM_DROPFILES || message == WM_MOUSEMOVE ||
           message == WM_LBUTTONDOWN || message == WM_LBUTTONUP ||
           message == WM_IME_STARTCOMPOSITION || message == WM_IME_COMPOSITION ||
           message == WM_IME_ENDCOMPOSITION;
}

inline LRESULT logProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (isLogged(message)) {
        messages().push_back({window, message, wParam, lParam});
    }
    return platform::defWindowProc(window, message, wParam, lParam);
}

inline std::vector<Logged> logged(UINT message) {
    std::vector<Logged> found;
    for (const Logged& entry : messages()) {
        if (entry.message == message) {
            found.push_back(entry);
        }
    }
    return found;
}

// A shown, active top-level window at (100, 50), 200 x 100.
inline HWND makeTopLevel() {
    windowtest::registerTestClass("InputLog", logProc);
    const HWND window = platform::createWindow(0, "InputLog", "input", WS_POPUP | WS_VISIBLE, 100,
                                               50, 200, 100, nullptr, nullptr, nullptr, nullptr);
    platform::setActiveWindow(window);
    platform::setFocus(window);
    windowtest::pumpPending();
    messages().clear();
    return window;
}

inline HWND makeChild(HWND parent, int x, int y, int width, int height) {
    return platform::createWindow(0, "InputLog", "", WS_CHILD | WS_VISIBLE, x, y, width, height,
                                  parent, nullptr, nullptr, nullptr);
}

// The bytes of a UTF-8 literal (plain literals are compiled to CP932).
inline std::string utf8(const char8_t* text) {
    return reinterpret_cast<const char*>(text);
}

// Plays a script (UTF-8) to its end and dispatches what it posted.
inline void play(const std::string& text) {
    platform::InputScript script;
    std::string error;
    ASSERT_TRUE(platform::InputScript::parse(text, script, &error)) << error;
    platform::InputScriptPlayer player(script);
    player.waitUntilDone();
    windowtest::pumpPending();
}

// The headless backend, recording what input asks of the desktop.
class RecordingBackend : public platform::HeadlessWindowBackend {
public:
    RecordingBackend() { platform::setWindowBackend(this); }
    ~RecordingBackend() override { platform::setWindowBackend(nullptr); }

    void cursorShown(bool shown) override { record("cursor " + std::to_string(shown)); }
    void captureChanged(HWND capture) override { record(capture ? "capture" : "release"); }
    void textInputAreaChanged(HWND, RECT area) override {
        record("area " + std::to_string(area.left) + " " + std::to_string(area.top) + " " +
               std::to_string(area.right) + " " + std::to_string(area.bottom));
    }
    std::vector<std::string> calls() {
        std::lock_guard guard(mutex_);
        return calls_;
    }

private:
    void record(std::string call) {
        std::lock_guard guard(mutex_);
        calls_.push_back(std::move(call));
    }
    std::mutex mutex_;
    std::vector<std::string> calls_;
};

} // namespace inputtest
