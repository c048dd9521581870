// A headless top-level window with a child that a surface layer is bound to.
#pragma once

#include "platform/window/Window.h"

namespace scaletest {

// Builds a 160x120 top-level window at the origin with a child at kChild, then dispatches every
// queued message, so creation has been handled before a test binds a layer. Destroying top ends
// the pair.
struct LayerWindows {
    // Right and bottom are written as left plus size: the child is 101x67 points at 5,7.
    static constexpr RECT kChild{5, 7, 5 + 101, 7 + 67};

    LayerWindows() {
        WNDCLASSEX cls{};
        cls.lpfnWndProc = platform::defWindowProc;
        cls.lpszClassName = "LayerTestWindow";
        platform::registerClass(cls);
        top = platform::createWindow(0, "LayerTestWindow", "layers", WS_POPUP | WS_VISIBLE, 0, 0,
                                     160, 120, nullptr, nullptr, nullptr, nullptr);
        child = platform::createWindow(0, "LayerTestWindow", "", WS_CHILD | WS_VISIBLE, kChild.left,
                                       kChild.top, kChild.right - kChild.left,
                                       kChild.bottom - kChild.top, top, nullptr, nullptr, nullptr);
        MSG msg;
        // A null window filter drains the messages of every window, not just top's.
        while (platform::peekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            platform::dispatchMessage(&msg);
        }
    }
    ~LayerWindows() { platform::destroyWindow(top); }

    HWND top = nullptr;
    HWND child = nullptr;
};

} // namespace scaletest
