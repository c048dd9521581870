/*
 * Runs the host's window thread: run builds the object on the thread's own stack and pumps one
 * message loop until the quit thread message or the end of the queue, then deletes the game
 * windows. Messages without a window are the host's requests, handled in threadMessage, and
 * several of them end by setting an event that the asking thread waits on. Window messages pass
 * first through the drag filter, then through translateInput, which posts key and click answers
 * back to this same thread while the scenario waits, and are then dispatched.
 */
#include "scenario/UxOasysWindowThread.h"

#include "app/window/FCCursor.h"
#include "app/window/FCWindow.h"
#include "foundation/Diagnostic.h"
#include "platform/system/MessageQueue.h"
#include "scenario/FCOasys.h"

namespace {

// Covers only the mouse and keyboard ranges; these are the messages dropped once the host is
// ending, so a closing game takes no further clicks or keys.
bool isInput(UINT message) {
    return (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) ||
           (message >= WM_KEYFIRST && message <= WM_KEYLAST);
}

} // namespace

UxOasysWindowThread::UxOasysWindowThread(FCOasys& host)
    : m_host(host), m_drag(host, [this](LPARAM lParam) { answerClick(lParam); }) {}

unsigned UxOasysWindowThread::run(void* host) {
    // The object lives exactly as long as its loop, so the thread owns it.
    UxOasysWindowThread(*static_cast<FCOasys*>(host)).loop();
    return 0;
}

void UxOasysWindowThread::loop() {
    MSG msg{};
    // A result of 0 or less ends the loop, as does the quit thread message below.
    while (platform::getMessage(&msg, nullptr, 0, 0) > 0) {
        if (m_host.isEnding() && isInput(msg.message)) {
            continue;
        }
        if (!msg.hwnd) {
            if (!threadMessage(msg)) {
                break;
            }
            continue;
        }
        // The drag filter sees the message before any answer is made, so a held-back press becomes
        // an answer only once it turns out to be a click.
        if (m_drag.take(msg)) {
            continue;
        }
        translateInput(msg);
        platform::translateMessage(&msg);
        platform::dispatchMessage(&msg);
    }
    // Reached after either way out of the loop, so the game windows are torn down on the thread
    // that created them.
    m_host.deleteAllWindows();
}

void UxOasysWindowThread::answer(int code, LPARAM lParam) {
    // Posted rather than handled at once: answerInput gets the answer through threadMessage after
    // the key or click itself has been dispatched.
    platform::postThreadMessage(platform::currentThreadId(), FCOasys::inputMessage, WPARAM(code),
                                lParam);
}

bool UxOasysWindowThread::threadMessage(const MSG& msg) {
    switch (msg.message) {
    case FCOasys::quitMessage:
        return false;
    case FCOasys::createMessage: {
        // wParam is the requester's slot for the new window and lParam the request. The slot is
        // nulled first, so a failed create leaves it null. The event is set after success or a
        // shown failure, so the requester is never left waiting.
        auto* slot = reinterpret_cast<FCVWin**>(msg.wParam);
        *slot = nullptr;
        try {
            m_host.winCreate(*reinterpret_cast<const UxWindowRequest*>(msg.lParam), slot);
        } catch (Diagnostic& failure) {
            failure.show(m_host.hostWindow());
        }
        m_host.m_requestEvent.set();
        break;
    }
    case FCOasys::destroyMessage:
        m_host.removeWindow(*reinterpret_cast<const FCString*>(msg.wParam));
        m_host.m_requestEvent.set();
        break;
    case FCOasys::destroyAllMessage:
        m_host.deleteAllWindows();
        break;
    case FCOasys::cursorMessage:
        // A null cursor pointer leaves the cursor as it is.
        if (const auto* cursor = reinterpret_cast<const FCCursor*>(msg.wParam)) {
            platform::setCursor(cursor->handle());
        }
        break;
    case FCOasys::activateAppMessage:
        // Posted to the top-level window, which belongs to the main thread, so this thread does
        // not block on it.
        platform::postMessage(m_host.m_topLevel, WM_ACTIVATEAPP, msg.wParam, msg.lParam);
        break;
    case FCOasys::activationMessage:
        m_host.activatePopups(int(msg.wParam));
        break;
    case FCOasys::menuMessage:
        try {
            m_host.showMenu(*reinterpret_cast<UxMenuRequest*>(msg.lParam));
        } catch (Diagnostic& failure) {
            failure.show(m_host.hostWindow());
        }
        // Set after success or a shown failure, releasing the thread that asked for the menu.
        m_host.m_menuEvent.set();
        break;
    case FCOasys::beginWaitMessage:
        // From here on, translateInput and answerClick turn keys and clicks into answers.
        m_host.m_waiting = 1;
        break;
    case FCOasys::inputMessage:
        m_host.answerInput(int(msg.wParam), msg.lParam);
        break;
    case FCOasys::restoreFocusMessage:
        // Refocuses only when the remembered window still exists and has lost the focus.
        if (const HWND focus = m_host.m_focusWindow;
            platform::isWindow(focus) && platform::getFocus() != focus) {
            platform::setFocus(focus);
        }
        break;
    default:
        platform::translateMessage(&msg);
        platform::dispatchMessage(&msg);
        break;
    }
    return true;
}

void UxOasysWindowThread::answerClick(LPARAM lParam) {
    if (m_host.m_waiting) {
        // In wait mode 1 a click answers code 13 with no position; in any other mode it answers 1
        // with the click's lParam.
        m_host.m_waitMode == 1 ? answer(13, 0) : answer(1, lParam);
    }
}

void UxOasysWindowThread::translateInput(const MSG& msg) {
    if (!m_host.m_waiting) {
        return;
    }
    const bool simple = m_host.m_waitMode == 1;
    switch (msg.message) {
    case WM_KEYDOWN:
        // The key's wParam and lParam are posted unchanged as the answer.
        answer(int(msg.wParam), msg.lParam);
        break;
    case WM_LBUTTONDOWN:
        answerClick(msg.lParam);
        break;
    case WM_RBUTTONDOWN:
        // Mode 1 answers 27 with no position; other modes answer 2 with the click's lParam.
        simple ? answer(27, 0) : answer(2, msg.lParam);
        break;
    default:
        break;
    }
}
