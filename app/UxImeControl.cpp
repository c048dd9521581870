/*
 * Removes the main window's input context for modes 0 and 1. The window is remembered only when
 * that succeeded, so restore touches only a window that apply changed.
 */
#include "app/UxImeControl.h"

#include "platform/input/InputContext.h"

namespace {

bool removesInputContext(int mode) {
    return mode == 0 || mode == 1;
}

} // namespace

void UxImeControl::apply(int mode, HWND mainWindow) {
    if (removesInputContext(mode) &&
        platform::setInputContext(mainWindow, platform::InputContext::None)) {
        m_window = mainWindow;
    }
}

void UxImeControl::restore() {
    if (m_window) {
        platform::setInputContext(m_window, platform::InputContext::Inherited);
        // Cleared so that a second restore does nothing.
        m_window = nullptr;
    }
}
