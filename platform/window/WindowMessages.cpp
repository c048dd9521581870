// Messages between windows: sending (a direct call on the owning thread, a
// blocking cross-thread send otherwise), posting to the owning thread's
// queue, and the queue hooks that deliver sent messages and make WM_PAINT
// and WM_TIMER when a thread looks for messages.
#include "platform/window/Window.h"

#include "platform/input/WindowInput.h"
#include "platform/system/LockCheck.h"
#include "platform/window/WindowBackend.h"
#include "platform/window/WindowInternal.h"

namespace platform {

namespace {

bool inRange(UINT message, UINT first, UINT last) {
    return (first == 0 && last == 0) || (message >= first && message <= last);
}

WNDPROC procOf(HWND window, ThreadId* thread) {
    LockedWindow record(window);
    if (!record) {
        return nullptr;
    }
    *thread = record->thread;
    return record->proc;
}

// Runs on the receiving thread for a message sent from another thread.
LRESULT deliverSent(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    ThreadId thread = 0;
    const WNDPROC proc = procOf(window, &thread);
    if (!proc || thread != callingThread()) {
        return 0;
    }
    return proc(window, message, wParam, lParam);
}

bool generate(MSG& out, HWND filter, UINT first, UINT last, bool remove) {
    windowBackend().pump();
    const ThreadId thread = callingThread();
    if (inRange(WM_PAINT, first, last)) {
        if (HWND window = windowToPaint(thread, filter)) {
            out = MSG{window, WM_PAINT, 0, 0, tickCount(), {}};
            return true;
        }
    }
    return inRange(WM_TIMER, first, last) && takeDueTimer(thread, filter, remove, &out);
}

bool matchesWindow(HWND filter, HWND window) {
    return passesWindowFilter(filter, window);
}

void presentWhileWaiting() {
    windowBackend().presentWhileWaiting();
}

// The hooks are in place before any thread exchanges messages.
[[maybe_unused]] const bool hooksInstalled = [] {
    setMessageHooks(MessageHooks{deliverSent, generate, matchesWindow, presentWhileWaiting});
    return true;
}();

// A posted message carries the time and the mouse position of its posting.
MSG stamped(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return MSG{window, message, wParam, lParam, tickCount(), windowInput::lastMousePosition()};
}

bool isMouseMessage(UINT message) {
    return message >= WM_MOUSEFIRST && message <= WM_MOUSELAST && message != WM_MOUSEWHEEL;
}

// The queue of the thread that owns a window. A thread that has ended took
// its windows with it, as on Windows: they are forgotten without messages.
std::shared_ptr<MessageQueue> ownerQueue(ThreadId thread) {
    auto queue = MessageQueue::ofThread(thread);
    if (!queue) {
        forgetWindowsOfThread(thread);
    }
    return queue;
}

} // namespace

ThreadId callingThread() {
    return MessageQueue::current().threadId();
}

void wakeThread(ThreadId thread) {
    if (auto queue = MessageQueue::ofThread(thread)) {
        queue->wake();
    }
}

void nudgeThread(ThreadId thread) {
    if (auto queue = MessageQueue::ofThread(thread)) {
        queue->nudge();
    }
}

bool passesWindowFilter(HWND filter, HWND window) {
    if (filter == HWND_THREAD_MESSAGES) {
        return window == nullptr;
    }
    return !filter || filter == window || isChild(filter, window);
}

LRESULT sendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    ThreadId thread = 0;
    const WNDPROC proc = procOf(window, &thread);
    if (!proc) {
        return 0;
    }
    if (thread == callingThread()) {
        return proc(window, message, wParam, lParam);
    }
    checkCrossThreadSend(window, message);
    LRESULT result = 0;
    if (auto queue = ownerQueue(thread)) {
        queue->send(window, message, wParam, lParam, &result);
    }
    return result;
}

bool postMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!window) {
        return postThreadMessage(callingThread(), message, wParam, lParam);
    }
    const ThreadId thread = windowThread(window);
    auto queue = thread ? ownerQueue(thread) : nullptr;
    return queue && queue->post(stamped(window, message, wParam, lParam));
}

bool postThreadMessage(ThreadId thread, UINT message, WPARAM wParam, LPARAM lParam) {
    auto queue = MessageQueue::ofThread(thread);
    return queue && queue->post(stamped(nullptr, message, wParam, lParam));
}

void postQuitMessage(int exitCode) {
    MessageQueue::current().postQuit(exitCode);
}

int getMessage(MSG* msg, HWND window, UINT first, UINT last) {
    if (window && window != HWND_THREAD_MESSAGES && !isWindow(window)) {
        return -1;
    }
    if (!MessageQueue::current().get(*msg, window, first, last)) {
        return 0;
    }
    if (msg->hwnd && isMouseMessage(msg->message)) {
        // The window under the mouse chooses the cursor before it sees the input.
        sendMessage(msg->hwnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(msg->hwnd),
                    MAKELONG(WORD(HTCLIENT), WORD(msg->message)));
    }
    return 1;
}

bool peekMessage(MSG* msg, HWND window, UINT first, UINT last, UINT remove) {
    return MessageQueue::current().peek(*msg, window, first, last, remove);
}

bool translateMessage(const MSG* msg) {
    if (!msg || msg->message != WM_KEYDOWN) {
        return false;
    }
    // Printable characters come from the desktop's text input; the keys that
    // stand for control characters become WM_CHAR here.
    switch (msg->wParam) {
    case VK_RETURN:
    case VK_ESCAPE:
    case VK_BACK:
    case VK_TAB:
        return postMessage(msg->hwnd, WM_CHAR, msg->wParam, msg->lParam);
    default:
        return false;
    }
}

LRESULT dispatchMessage(const MSG* msg) {
    if (!msg) {
        return 0;
    }
    if (msg->message == WM_TIMER && msg->lParam) {
        reinterpret_cast<TIMERPROC>(msg->lParam)(msg->hwnd, WM_TIMER, msg->wParam, tickCount());
        return 0;
    }
    ThreadId thread = 0;
    const WNDPROC proc = procOf(msg->hwnd, &thread);
    if (!proc || thread != callingThread()) {
        return 0;
    }
    return proc(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

bool waitMessage(DWORD timeoutMs) {
    return MessageQueue::current().waitMessage(timeoutMs);
}

LRESULT callWindowProc(WNDPROC proc, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return proc ? proc(window, message, wParam, lParam) : 0;
}

} // namespace platform
