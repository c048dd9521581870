// Keyboard focus, the active window, mouse capture and the cursor: one of
// each for the whole process, as the desktop has them.
#include "platform/window/Window.h"

#include "platform/window/WindowBackend.h"
#include "platform/window/WindowInternal.h"

#include <mutex>
#include <utility>

namespace platform {

namespace {

// One mutex guards all four fields. It is held only while a field is read or swapped, never while
// messages are sent or the backend is called.
struct InputState {
    std::mutex mutex;
    HWND focus = nullptr;
    HWND active = nullptr;
    HWND capture = nullptr;
    HCURSOR cursor = nullptr;
};

InputState& state() {
    static InputState input;
    return input;
}

// Swaps a field of the input state and returns its old value.
template <typename T> T exchangeState(T InputState::*field, T value) {
    std::lock_guard guard(state().mutex);
    return std::exchange(state().*field, value);
}

template <typename T> T readState(T InputState::*field) {
    std::lock_guard guard(state().mutex);
    return state().*field;
}

// The application became active (one of its windows is) or inactive: every
// top-level window hears of it.
void announceAppActivation(bool active) {
    // The list is copied under the registry lock, and the messages are sent after it is released.
    std::vector<HWND> tops;
    {
        WindowRegistry& registry = WindowRegistry::instance();
        std::lock_guard guard(registry.mutex());
        tops = registry.topLevels();
    }
    for (HWND top : tops) {
        sendMessage(top, WM_ACTIVATEAPP, active, 0);
    }
}

} // namespace

// Null clears the focus. For a window, its top-level window is activated first, so WM_ACTIVATE
// comes before WM_SETFOCUS.
HWND setFocus(HWND window) {
    if (window && !isWindow(window)) {
        return nullptr;
    }
    if (window) {
        const HWND top = getAncestor(window, GA_ROOT);
        if (getActiveWindow() != top) {
            setActiveWindow(top);
        }
    }
    const HWND old = exchangeState(&InputState::focus, window);
    if (old != window) {
        // The old window hears WM_KILLFOCUS before the new one hears WM_SETFOCUS, and each message
        // names the other window.
        sendMessage(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(window), 0);
        sendMessage(window, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
    }
    return old;
}

HWND getFocus() {
    return readState(&InputState::focus);
}

HWND setActiveWindow(HWND window) {
    if (window && !isWindow(window)) {
        return nullptr;
    }
    // Activation always goes to the root window.
    window = getAncestor(window, GA_ROOT);
    const HWND old = exchangeState(&InputState::active, window);
    if (old == window) {
        return old;
    }
    // Going from no active window to one announces the application as active before any
    // WM_ACTIVATE; going to none announces it as inactive afterwards.
    if (!old) {
        announceAppActivation(true);
    }
    if (old) {
        sendMessage(old, WM_NCACTIVATE, FALSE, 0);
        sendMessage(old, WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LPARAM>(window));
    }
    if (window) {
        {
            LockedWindow record(window);
            if (record) {
                // Puts the new active window at the top of its siblings while its record is
                // locked.
                reorderSibling(*record, HWND_TOP);
            }
        }
        sendMessage(window, WM_NCACTIVATE, TRUE, 0);
        sendMessage(window, WM_ACTIVATE, WA_ACTIVE, reinterpret_cast<LPARAM>(old));
    } else {
        announceAppActivation(false);
    }
    return old;
}

HWND getActiveWindow() {
    return readState(&InputState::active);
}

bool setForegroundWindow(HWND window) {
    // Only the root window is activated and raised; getForegroundWindow answers with the active
    // window.
    const HWND top = getAncestor(window, GA_ROOT);
    if (!top) {
        return false;
    }
    setActiveWindow(top);
    windowBackend().topLevelRaised(top);
    return true;
}

HWND getForegroundWindow() {
    return getActiveWindow();
}

HWND setCapture(HWND window) {
    // A window that isn't valid clears capture, and the backend hears only of a real change.
    const HWND capture = isWindow(window) ? window : nullptr;
    const HWND old = exchangeState(&InputState::capture, capture);
    if (old != capture) {
        windowBackend().captureChanged(capture);
    }
    return old;
}

bool releaseCapture() {
    // Always returns true. WM_CAPTURECHANGED goes to the old holder after the backend is told.
    const HWND old = exchangeState(&InputState::capture, HWND(nullptr));
    if (old) {
        windowBackend().captureChanged(nullptr);
        sendMessage(old, WM_CAPTURECHANGED, 0, 0);
    }
    return true;
}

HWND getCapture() {
    return readState(&InputState::capture);
}

HCURSOR setCursor(HCURSOR cursor) {
    const HCURSOR old = exchangeState(&InputState::cursor, cursor);
    // The backend hears only of a real change of cursor.
    if (old != cursor) {
        windowBackend().cursorChanged(cursor);
    }
    return old;
}

HCURSOR getCursor() {
    return readState(&InputState::cursor);
}

bool getCursorPos(POINT* screenPoint) {
    if (!screenPoint) {
        return false;
    }
    *screenPoint = windowBackend().cursorPosition();
    return true;
}

// Clears any focus, active or capture field that names the window, without sending messages, then
// kills the window's timers. The cursor is left as it is.
void forgetWindowState(HWND window) {
    {
        std::lock_guard guard(state().mutex);
        for (HWND InputState::*field :
             {&InputState::focus, &InputState::active, &InputState::capture}) {
            if (state().*field == window) {
                state().*field = nullptr;
            }
        }
    }
    killWindowTimers(window);
}

} // namespace platform
