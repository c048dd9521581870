// The default processing of messages that a window procedure passes on.
#include "platform/window/Window.h"

#include "platform/input/Composition.h"
#include "platform/input/WindowInput.h"
#include "platform/window/WindowInternal.h"

#include <cstring>

namespace platform {

namespace {

// Copies the class information under the lock and lets it go before drawing. A background brush
// with no colour brushColour can report leaves the window unerased and returns 0.
LRESULT eraseBackground(HWND window, HDC dc) {
    WNDCLASSEX cls{};
    COLORREF colour = 0;
    {
        LockedWindow record(window);
        if (!record) {
            return 0;
        }
        cls = record->windowClass->info;
    }
    if (!brushColour(cls.hbrBackground, &colour)) {
        return 0;
    }
    fillRect(dc, nullptr, colour);
    return 1;
}

// A TRUE from the parent ends the search. Outside the client area the arrow is set. Inside it, the
// class cursor is set when the class has one; otherwise the current cursor stays.
LRESULT chooseCursor(HWND window, WPARAM wParam, LPARAM lParam) {
    // The parent decides first, as with Windows' default processing.
    const HWND parent = getAncestor(window, GA_PARENT);
    if (parent && sendMessage(parent, WM_SETCURSOR, wParam, lParam)) {
        return TRUE;
    }
    if (LOWORD(std::uintptr_t(lParam)) != HTCLIENT) {
        setCursor(loadCursor(IDC_ARROW));
        return FALSE;
    }
    HCURSOR classCursor = nullptr;
    {
        LockedWindow record(window);
        classCursor = record ? record->windowClass->info.hCursor : nullptr;
    }
    if (classCursor) {
        setCursor(classCursor);
    }
    return FALSE;
}

// The modal loop of moving a window with the mouse (SC_MOVE, also the
// "move by the caption" command 0xF012): the top-level window follows the
// mouse until the left button is released.
void moveWithMouse(HWND window) {
    // Starts only when the left button is already down.
    if (!windowInput::isLeftButtonDown()) {
        return;
    }
    const HWND top = getAncestor(window, GA_ROOT);
    // The window moves by the mouse's offset from its start: from (100,100) to (130,110) puts the
    // window 30 right and 10 down of origin.
    const POINT start = windowInput::lastMousePosition();
    RECT origin{};
    getWindowRect(top, &origin);
    setCapture(window);
    sendMessage(window, WM_ENTERSIZEMOVE, 0, 0);
    MSG msg;
    // Ends when capture moves elsewhere, the button is released or WM_QUIT arrives.
    while (getCapture() == window) {
        if (!peekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (!windowInput::isLeftButtonDown()) {
                break;
            }
            // The queue is empty, so the button is checked again at least every 50 ms in case the
            // release never arrives as a message.
            waitMessage(50);
        } else if (msg.message == WM_QUIT) {
            // WM_QUIT is posted again so the caller's own message loop still sees it.
            postQuitMessage(int(msg.wParam));
            break;
        } else if (msg.message == WM_LBUTTONUP) {
            break;
        } else if (msg.message == WM_MOUSEMOVE) {
            const POINT now = windowInput::lastMousePosition();
            setWindowPos(top, nullptr, origin.left + now.x - start.x, origin.top + now.y - start.y,
                         0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        } else {
            // Other messages are dispatched as usual, so the thread's windows keep working during
            // the move.
            translateMessage(&msg);
            dispatchMessage(&msg);
        }
    }
    // Capture is released only if this window still holds it.
    if (getCapture() == window) {
        releaseCapture();
    }
    sendMessage(window, WM_EXITSIZEMOVE, 0, 0);
}

LRESULT systemCommand(HWND window, WPARAM command) {
    // The low four bits are masked off, so the caption command 0xF012 becomes 0xF010 and takes the
    // SC_MOVE case.
    switch (command & 0xFFF0) {
    case SC_CLOSE:
        sendMessage(window, WM_CLOSE, 0, 0);
        break;
    case SC_MINIMIZE:
        showWindow(window, SW_MINIMIZE);
        break;
    case SC_MAXIMIZE:
        showWindow(window, SW_MAXIMIZE);
        break;
    case SC_RESTORE:
        showWindow(window, SW_RESTORE);
        break;
    case SC_MOVE:
        moveWithMouse(window);
        break;
    default: // sizing is left to the desktop
        break;
    }
    return 0;
}

LRESULT copyTitle(HWND window, WPARAM size, LPARAM buffer) {
    // wParam is the buffer size and lParam the buffer; the result is getWindowText's character
    // count.
    return getWindowText(window, reinterpret_cast<char*>(buffer), int(size));
}

} // namespace

LRESULT defWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_NCCREATE:
    case WM_NCACTIVATE:
    case WM_QUERYENDSESSION:
    case WM_QUERYOPEN:
        return TRUE;
    case WM_NCHITTEST:
        // Every point counts as client area, because the desktop draws the frames.
        return HTCLIENT;
    case WM_MOUSEACTIVATE:
        return 1; // MA_ACTIVATE
    case WM_CLOSE:
        destroyWindow(window);
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        // Nothing is drawn; the beginPaint/endPaint pair is still made for the paint request.
        beginPaint(window, &paint);
        endPaint(window, &paint);
        return 0;
    }
    case WM_ERASEBKGND:
        return eraseBackground(window, reinterpret_cast<HDC>(wParam));
    case WM_SETCURSOR:
        return chooseCursor(window, wParam, lParam);
    case WM_SYSCOMMAND:
        return systemCommand(window, wParam);
    case WM_ACTIVATE:
        // On activation, focus moves to the window unless it is already on the window or one of
        // its descendants.
        if (LOWORD(wParam) != WA_INACTIVE) {
            const HWND focus = getFocus();
            if (focus != window && !isChild(window, focus)) {
                setFocus(window);
            }
        }
        return 0;
    case WM_MOUSEWHEEL:
        // The wheel is passed up to the parent, and a window without one returns 0.
        if (const HWND parent = getAncestor(window, GA_PARENT)) {
            return sendMessage(parent, message, wParam, lParam);
        }
        return 0;
    case WM_IME_COMPOSITION:
        if (lParam & GCS_RESULTSTR) {
            Composition::instance().postResult(window);
        }
        return 0;
    case WM_IME_CHAR:
        // A double-byte character reaches WM_CHAR as its lead and trail bytes.
        if (wParam > 0xFF) {
            // The lead byte is posted first: 0x82A0 posts 0x82, then 0xA0.
            postMessage(window, WM_CHAR, (wParam >> 8) & 0xFF, lParam);
        }
        postMessage(window, WM_CHAR, wParam & 0xFF, lParam);
        return 0;
    case WM_GETTEXT:
        return copyTitle(window, wParam, lParam);
    case WM_SETTEXT:
        // The bool result of setWindowText becomes the LRESULT.
        return setWindowText(window, reinterpret_cast<const char*>(lParam));
    default:
        return 0;
    }
}

} // namespace platform
