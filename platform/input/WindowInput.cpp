/*
 * Turns input reported by a backend into posted window messages. Mouse events go to the capture or
 * to the child under the point; keys and characters go to the focus window, else the active one.
 * Every button and key is also written into KeyTable, and every mouse position into the atomics
 * that lastMousePosition reads. A file-wide record of the last button press, guarded by its own
 * mutex, lets pressMessage turn a quick second press into a double click.
 */
#include "platform/input/WindowInput.h"

#include "platform/input/Composition.h"
#include "platform/input/KeyTable.h"
#include "platform/text/CodePage.h"
#include "platform/window/WindowInternal.h"

#include <atomic>
#include <cstdlib>
#include <mutex>

namespace platform::windowInput {

namespace {

// The last mouse position in screen coordinates, written by each move, button and wheel event.
std::atomic<LONG> mouseX{0};
std::atomic<LONG> mouseY{0};

constexpr DWORD DOUBLE_CLICK_MS = 500;
constexpr LONG DOUBLE_CLICK_DISTANCE = 2;

// The last button press, to tell a double click from two clicks.
struct LastPress {
    std::mutex mutex;
    HWND window = nullptr;
    UINT message = 0;
    DWORD time = 0;
    POINT point{};
};
LastPress lastPress;

// X buttons count here, for key state and activation, but pressMessage never turns them into
// double clicks.
bool isPress(UINT message) {
    return message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN ||
           message == WM_XBUTTONDOWN;
}

// The virtual key of the button that a button message names.
int buttonKey(UINT message, WPARAM keys) {
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
        return VK_LBUTTON;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
        return VK_RBUTTON;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
        return VK_MBUTTON;
    default:
        // Any other message is taken as an X-button message: XBUTTON2 in the high word of keys
        // gives VK_XBUTTON2, anything else gives VK_XBUTTON1.
        return HIWORD(keys) == XBUTTON2 ? VK_XBUTTON2 : VK_XBUTTON1;
    }
}

bool wantsDoubleClicks(HWND window) {
    LockedWindow record(window);
    return record && (record->windowClass->info.style & CS_DBLCLKS);
}

// A second press of the same button on the same spot of a window whose
// class asks for double clicks becomes WM_xBUTTONDBLCLK (down + 2).
UINT pressMessage(HWND target, UINT message, POINT point) {
    const bool press =
        message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN;
    if (!press) {
        return message;
    }
    const DWORD now = tickCount();
    std::lock_guard guard(lastPress.mutex);
    // Unsigned subtraction keeps the time test right across a wrap of the tick count. Example: a
    // left press at (10,10) and another at (12,9) on the same window 300 ms later match.
    const bool second = lastPress.window == target && lastPress.message == message &&
                        now - lastPress.time <= DOUBLE_CLICK_MS &&
                        std::abs(point.x - lastPress.point.x) <= DOUBLE_CLICK_DISTANCE &&
                        std::abs(point.y - lastPress.point.y) <= DOUBLE_CLICK_DISTANCE;
    // Clearing the window makes a third quick press start a new pair rather than give another
    // double click. Without CS_DBLCLKS, the second press is stored as a new first press.
    if (second && wantsDoubleClicks(target)) {
        lastPress.window = nullptr;
        // For example, WM_LBUTTONDOWN becomes WM_LBUTTONDBLCLK.
        return message + 2;
    }
    lastPress.window = target;
    lastPress.message = message;
    lastPress.time = now;
    lastPress.point = point;
    return message;
}

LPARAM pointParam(POINT point) {
    // Each coordinate is cut to a signed 16 bits, so an x of -5 becomes 0xFFFB in the low word.
    return MAKELONG(WORD(std::int16_t(point.x)), WORD(std::int16_t(point.y)));
}

// The target of a mouse message at point of topLevel, point made its own.
HWND mouseTarget(HWND topLevel, POINT& point) {
    POINT screen = point;
    clientToScreen(topLevel, &screen);
    mouseX = screen.x;
    mouseY = screen.y;
    // A capturing window gets every mouse message, even outside itself, with the point moved from
    // screen coordinates into its client coordinates.
    if (const HWND capture = getCapture()) {
        point = screen;
        screenToClient(capture, &point);
        return capture;
    }
    return childAtPoint(topLevel, point);
}

} // namespace

void mouseMove(HWND topLevel, POINT point, WPARAM keys) {
    if (const HWND target = mouseTarget(topLevel, point)) {
        postMessage(target, WM_MOUSEMOVE, keys, pointParam(point));
    }
}

void mouseButton(HWND topLevel, POINT point, UINT message, WPARAM keys) {
    // Key state is recorded before routing, so the window's handler already sees the button as
    // held or released.
    KeyTable::instance().record(buttonKey(message, keys), isPress(message));
    // A press activates the window it falls on, as on the desktop.
    if (isPress(message) && getActiveWindow() != topLevel && isWindowEnabled(topLevel)) {
        setActiveWindow(topLevel);
    }
    if (const HWND target = mouseTarget(topLevel, point)) {
        postMessage(target, pressMessage(target, message, point), keys, pointParam(point));
    }
}

void mouseWheel(HWND topLevel, POINT point, int delta, WPARAM keys) {
    clientToScreen(topLevel, &point);
    mouseX = point.x;
    mouseY = point.y;
    // Wheel messages go to the key target, not to the window under the mouse, and carry screen
    // coordinates. The keys sit in the low word of wParam and the signed delta in the high word.
    const HWND target = keyTarget() ? keyTarget() : topLevel;
    postMessage(target, WM_MOUSEWHEEL, MAKELONG(WORD(keys), WORD(std::int16_t(delta))),
                pointParam(point));
}

void key(int virtualKey, bool down, bool system) {
    const int messageKey = sharedVirtualKey(virtualKey);
    // Read before recording, so a repeated press gets bit 30. With right shift held, a left shift
    // press also counts as already down, since the message names VK_SHIFT.
    const bool wasDown = KeyTable::instance().isDown(messageKey);
    KeyTable::instance().record(virtualKey, down);
    const HWND target = keyTarget();
    // The key table is updated even when no window gets the message.
    if (!target) {
        return;
    }
    const UINT message =
        system ? (down ? WM_SYSKEYDOWN : WM_SYSKEYUP) : (down ? WM_KEYDOWN : WM_KEYUP);
    // Repeat count 1; bit 30: the key was down before; bit 31: it is released.
    const LPARAM lParam = 1 | (wasDown ? 0x40000000 : 0) | (down ? 0 : LPARAM(0x80000000u));
    postMessage(target, message, WPARAM(messageKey), lParam);
}

void text(const std::string& codePageText) {
    // When a running composition does not take the text, it arrives as plain characters.
    if (!Composition::instance().commit(codePageText)) {
        postCharacters(keyTarget(), codePageText);
    }
}

void postCharacters(HWND target, const std::string& codePageText) {
    // charNext steps one or two bytes at a time; a null target posts nothing.
    for (const char* p = codePageText.c_str(); target && *p; p = charNext(p)) {
        const unsigned code = charCode(p);
        // An lParam of 1 is a repeat count of one.
        postMessage(target, code > 0xFF ? WM_IME_CHAR : WM_CHAR, code, 1);
    }
}

void systemCommand(HWND topLevel, WPARAM command) {
    postMessage(topLevel, WM_SYSCOMMAND, command, 0);
}

void activateApp(HWND topLevel, bool active) {
    setActiveWindow(active ? topLevel : nullptr);
}

HWND keyTarget() {
    const HWND focus = getFocus();
    return focus ? focus : getActiveWindow();
}

POINT lastMousePosition() {
    return POINT{mouseX.load(), mouseY.load()};
}

bool isLeftButtonDown() {
    return KeyTable::instance().isDown(VK_LBUTTON);
}

bool isKeyDown(int virtualKey) {
    return KeyTable::instance().isDown(virtualKey);
}

} // namespace platform::windowInput
