/*
 * Filters the window thread's left-button, mouse-move and timer messages to tell a drag from a
 * click on a draggable game window. A press is swallowed and a one-shot 400 ms timer is armed on
 * the target. Moving more than 2 pixels, or the timer firing, starts the desktop's move loop. A
 * button-up that comes first answers the click through the callback and re-sends the swallowed
 * button-down, so the window still sees down and then up.
 */
#include "scenario/UxWindowDrag.h"

#include "app/window/FCWindow.h"
#include "scenario/FCOasys.h"

#include <cstdlib>

namespace {

constexpr std::uintptr_t pressTimer = 1;
constexpr UINT pressTimeMs = 400;
constexpr int stillDistance = 2;
// Moving a window by its caption: the drag loop of the desktop.
constexpr WPARAM moveByCaption = 0xF012;
constexpr int popupViewportKind = 6;

} // namespace

UxWindowDrag::UxWindowDrag(FCOasys& host, ClickAnswer onClick)
    : m_host(host), m_onClick(std::move(onClick)) {}

HWND UxWindowDrag::target(HWND clicked) const {
    // Walks from the clicked window up through its parents. A window the host does not list ends
    // the walk, the first listed window with its drag flag set is the target, and a pop-up
    // viewport stops the search at itself.
    for (HWND window = clicked; window; window = platform::getParent(window)) {
        FCVWin* listed = m_host.findListedWindow(window);
        if (!listed) {
            return nullptr;
        }
        const auto* framed = dynamic_cast<const FCWindow*>(listed);
        if (framed && framed->dragFlag()) {
            return window;
        }
        if (listed->kind() == popupViewportKind) {
            return nullptr;
        }
    }
    return nullptr;
}

POINT UxWindowDrag::screenPoint(const MSG& msg) {
    // The coordinates are cast through short so that points left of or above the client area stay
    // negative.
    POINT point{short(LOWORD(msg.lParam)), short(HIWORD(msg.lParam))};
    platform::clientToScreen(msg.hwnd, &point);
    return point;
}

void UxWindowDrag::endPress() {
    m_pending = false;
    platform::killTimer(m_target, pressTimer);
}

void UxWindowDrag::startDrag() {
    endPress();
    // setMoving brackets the send, which returns only when the move loop ends.
    m_host.setMoving(true);
    platform::sendMessage(m_target, WM_SYSCOMMAND, moveByCaption, 0);
    m_host.setMoving(false);
}

bool UxWindowDrag::take(const MSG& msg) {
    switch (msg.message) {
    case WM_LBUTTONDOWN: {
        // A second press while one is pending is not taken.
        const HWND window = m_pending ? nullptr : target(msg.hwnd);
        if (!window) {
            return false;
        }
        m_target = window;
        m_press = screenPoint(msg);
        m_pending = true;
        platform::setTimer(window, pressTimer, pressTimeMs, nullptr);
        return true;
    }
    case WM_MOUSEMOVE:
        if (m_pending) {
            const POINT point = screenPoint(msg);
            // For example, with a press at (100,100), a move to (103,100) starts the drag and a
            // move to (102,102) does not.
            if (std::abs(point.x - m_press.x) > stillDistance ||
                std::abs(point.y - m_press.y) > stillDistance) {
                startDrag();
            }
        }
        return false;
    case WM_TIMER:
        if (msg.hwnd != m_target || msg.wParam != pressTimer) {
            return false;
        }
        // The timer is killed whether or not the press is still pending, so it fires at most once.
        platform::killTimer(m_target, pressTimer);
        if (m_pending) {
            startDrag();
        }
        return true;
    case WM_LBUTTONUP:
        if (m_pending) {
            endPress();
            // The callback runs before the re-sent press. The button-up returns false and is
            // dispatched afterwards, so the window gets down and then up.
            m_onClick(msg.lParam);
            platform::sendMessage(msg.hwnd, WM_LBUTTONDOWN, MK_LBUTTON, msg.lParam);
        }
        return false;
    default:
        return false;
    }
}
