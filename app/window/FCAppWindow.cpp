/*
 * A parentless top-level window that ends the thread's message loop when it is destroyed:
 * onDestroy posts quit code 0, and run returns that code as the WM_QUIT wParam.
 */
#include "app/window/FCAppWindow.h"

FCAppWindow::FCAppWindow(HINSTANCE instance, const char* commandLine, int showCommand)
    : FCWindow(nullptr), m_instance(instance), m_commandLine(commandLine),
      m_showCommand(showCommand) {}

FCAppWindow::~FCAppWindow() = default;

int FCAppWindow::kind() const {
    return 3;
}

LRESULT FCAppWindow::onDestroy(WPARAM wParam, LPARAM lParam) {
    platform::postQuitMessage(0);
    return FCWindow::onDestroy(wParam, lParam);
}

int FCAppWindow::execute() {
    return run();
}

int FCAppWindow::run() {
    MSG msg{};
    // Stops at WM_QUIT, where getMessage gives 0, and also on a negative error result.
    while (platform::getMessage(&msg, nullptr, 0, 0) > 0) {
        platform::translateMessage(&msg);
        platform::dispatchMessage(&msg);
    }
    return int(msg.wParam);
}
