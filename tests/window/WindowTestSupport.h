// Helpers of the window tests: a message loop that runs until a condition
// holds, and a class registered once per name.
#pragma once

#include "platform/window/Window.h"

#include <condition_variable> // std::chrono without the formatting part
#include <functional>

namespace windowtest {

// Dispatches the calling thread's messages until done() or the time is up;
// returns done().
inline bool pumpUntil(const std::function<bool()>& done, int timeoutMs = 2000) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    MSG msg;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        if (platform::peekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            platform::translateMessage(&msg);
            platform::dispatchMessage(&msg);
        } else {
            platform::waitMessage(10);
        }
    }
    return true;
}

// Dispatches what is waiting now (paint included) and returns.
inline void pumpPending() {
    MSG msg;
    while (platform::peekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        platform::translateMessage(&msg);
        platform::dispatchMessage(&msg);
    }
}

inline void registerTestClass(const char* name, WNDPROC proc, HBRUSH background = nullptr) {
    WNDCLASSEX cls{};
    cls.lpfnWndProc = proc;
    cls.cbWndExtra = sizeof(LONG_PTR);
    cls.lpszClassName = name;
    cls.hbrBackground = background;
    platform::registerClass(cls);
}

} // namespace windowtest
