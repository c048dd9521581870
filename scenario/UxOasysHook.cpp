/*
 * Subclasses the host's top-level window. install swaps in procedure and keeps the previous
 * procedure and the host in atomics, and remove puts the previous one back. While the host waits
 * for input, procedure turns keys, left clicks and wheel turns into input messages posted to the
 * host's window thread. It also relays focus and activation, draws the caption from the stored
 * activity flag and sends the close command to forceExit. Every message not consumed goes on to
 * the previous procedure.
 */
#include "scenario/UxOasysHook.h"

#include "app/window/FCWindow.h"
#include "platform/dialogs/MessageBox.h"
#include "platform/system/Thread.h"
#include "scenario/FCOasys.h"

#include <atomic>

namespace {

std::atomic<WNDPROC> previousProcedure{nullptr};
std::atomic<FCOasys*> hookedHost{nullptr};
// Whether the application is active, shown on the caption of the top-level
// window while the game's own windows have the focus.
std::atomic<int> applicationActive{1};

} // namespace

void UxOasysHook::install(FCOasys* host, HWND topLevel) {
    if (!topLevel) {
        return;
    }
    hookedHost = host;
    previousProcedure = reinterpret_cast<WNDPROC>(platform::setWindowLongPtr(
        topLevel, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&UxOasysHook::procedure)));
}

void UxOasysHook::remove(HWND topLevel) {
    // The exchange lets only the first remove restore the procedure, and a window already
    // destroyed is left alone.
    const WNDPROC previous = previousProcedure.exchange(nullptr);
    if (previous && platform::isWindow(topLevel)) {
        platform::setWindowLongPtr(topLevel, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
    }
    hookedHost = nullptr;
}

LRESULT UxOasysHook::passOn(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    const WNDPROC previous = previousProcedure;
    // The default procedure serves when no previous one is stored.
    return previous ? platform::callWindowProc(previous, window, message, wParam, lParam)
                    : platform::defWindowProc(window, message, wParam, lParam);
}

void UxOasysHook::postAnswer(FCOasys& host, int code, LPARAM lParam) {
    host.m_windowThread.post(FCOasys::inputMessage, WPARAM(code), lParam);
}

void UxOasysHook::activateApp(FCOasys& host, HWND window, bool active) {
    // The flag is stored for later WM_NCACTIVATE handling. Posting WM_NCACTIVATE makes the caption
    // redraw with it.
    host.m_windowThread.post(FCOasys::activationMessage, active ? 1 : 0);
    applicationActive = active ? 1 : 0;
    host.m_active = active ? 1 : 0;
    platform::postMessage(window, WM_NCACTIVATE, active ? 1 : 0, 0);
}

bool UxOasysHook::confirmExit(FCOasys* host) {
    const HWND owner = host->hostWindow();
    if (owner && platform::isWindow(owner)) {
        // The host window decides first. IDOK, IDCANCEL and IDNO mean no; any other answer falls
        // back to a task-modal question box.
        switch (platform::sendMessage(owner, FCOasys::confirmExitMessage,
                                      FCOasys::confirmationGuard, 0)) {
        case IDOK:
        case IDCANCEL:
        case IDNO:
            return false;
        case IDYES:
            return true;
        default:
            break;
        }
    }
    return platform::messageBox(owner, host->confirmationText(), "scenario manager",
                                MB_YESNO | MB_ICONWARNING | MB_TASKMODAL | MB_SETFOREGROUND) ==
           IDYES;
}

LRESULT UxOasysHook::procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    FCOasys* host = hookedHost;
    if (!host) {
        return passOn(window, message, wParam, lParam);
    }
    const bool waiting = host->isWaiting();
    switch (message) {
    case WM_KEYDOWN:
        if (waiting) {
            postAnswer(*host, int(wParam), lParam);
        }
        break;
    case WM_SYSKEYDOWN:
        // F10 while waiting is consumed so that the default system-key handling does not run;
        // other system keys pass on.
        if (waiting && wParam == WPARAM(VK_F10)) {
            postAnswer(*host, int(wParam), lParam);
            return 0;
        }
        break;
    case WM_LBUTTONDOWN:
        if (waiting) {
            // A left click is posted as code 1 without a position.
            postAnswer(*host, 1, 0);
        }
        break;
    case WM_MOUSEWHEEL:
        if (waiting) {
            // The wheel delta is the high word of wParam, so the low 32 bits as signed carry its
            // sign. For example, delta -120 makes them negative, which gives wheelTowards.
            const bool towards = std::int32_t(DWORD(wParam)) < 0;
            postAnswer(*host, towards ? FCOasys::wheelTowards : FCOasys::wheelAway, LPARAM(wParam));
        }
        break;
    case WM_SETFOCUS:
        // Focus goes back to the game's focus window through the window thread, unless that is
        // already this window.
        if (const HWND focus = host->m_focusWindow; focus && focus != window) {
            host->m_windowThread.post(FCOasys::restoreFocusMessage);
        }
        break;
    case WM_ACTIVATEAPP: {
        const auto other = platform::ThreadId(lParam);
        // Activation between this thread and the host's window thread is ignored, so moving
        // between the game's own windows does not flip the flag.
        if (other != platform::currentThreadId() && other != host->m_windowThread.id()) {
            activateApp(*host, window, wParam != 0);
        }
        break;
    }
    case WM_NCACTIVATE:
        // The caption shows whether the application is active, not this window alone.
        wParam = WPARAM(applicationActive.load());
        break;
    case WM_SYSCOMMAND:
        // The system uses the low four bits of the command, so they are masked off before the
        // comparison.
        if ((wParam & 0xFFF0) == SC_CLOSE) {
            host->forceExit();
            return 0;
        }
        break;
    default:
        break;
    }
    return passOn(window, message, wParam, lParam);
}
