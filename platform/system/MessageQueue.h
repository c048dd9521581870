// The message queue of a thread: posted messages in order, messages sent
// from other threads, the quit request and the hooks through which the
// window layer delivers sent messages and makes paint and timer messages.
//
// Every thread gets its queue on first use; a thread started by Thread has
// it before it runs, so a message posted right after the start arrives.
// When the thread ends, its queue closes: pending and later sends fail at
// once, later posts fail.
//
// A send to another thread blocks the sender until the receiver has handled
// it. Both keep serving messages sent to them meanwhile: the receiver while
// it looks for messages or waits (any wait through its queue), the sender
// while it is blocked, so threads that send to each other do not deadlock.
// Time-outs of waits are measured on the process's clock (Clock).
#pragma once

#include "platform/WinMessages.h"
#include "platform/WinTypes.h"

#include <deque>
#include <memory>
#include <mutex>
#include <vector>

struct MSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
};

constexpr UINT PM_NOREMOVE = 0x0000;
constexpr UINT PM_REMOVE = 0x0001;

// Wake masks of msgWaitForMultipleObjects.
constexpr DWORD QS_POSTMESSAGE = 0x0008;
constexpr DWORD QS_ALLEVENTS = 0x04BF;
constexpr DWORD QS_ALLINPUT = 0x04FF;

// Filter of thread messages only (messages posted without a window).
inline HWND const HWND_THREAD_MESSAGES = reinterpret_cast<HWND>(-1);

namespace platform {

using ThreadId = DWORD;

class WaitObject;
class Waiter;
struct SentMessage;

// How the receiving thread handles a message sent to one of its windows:
// the window layer installs its dispatcher. Without one, sent messages give 0.
using SentMessageHandler = LRESULT (*)(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Messages made when no posted message passes the filter (paint, timers):
// fills out and returns true when there is one; removes it when remove.
using GeneratedMessageSource = bool (*)(MSG& out, HWND filter, UINT first, UINT last, bool remove);
// Whether a message for window passes a window filter (the window layer
// lets child windows pass their ancestors' filters). Without it, the window
// must be the filter itself.
using WindowFilter = bool (*)(HWND filter, HWND window);

// Work a thread does in every wait of its own (for objects, for the reply to
// a send) each time it wakes: the desktop's main thread presents frames.
using WaitWork = void (*)();

struct MessageHooks {
    SentMessageHandler deliverSent = nullptr;
    GeneratedMessageSource generate = nullptr;
    WindowFilter matchesWindow = nullptr;
    WaitWork whileWaiting = nullptr;
};
// Installed at start-up by the window layer; each message uses the hooks in
// place when it is handled.
void setMessageHooks(const MessageHooks& hooks);

class MessageQueue : public std::enable_shared_from_this<MessageQueue> {
public:
    // The calling thread's queue (made on first use).
    static MessageQueue& current();
    // The queue of a live thread; null when no live thread has that id.
    static std::shared_ptr<MessageQueue> ofThread(ThreadId thread);
    // A queue with a new thread id, for a thread about to start; the thread
    // takes it with adopt as its first act.
    static std::shared_ptr<MessageQueue> reserve();
    static void adopt(const std::shared_ptr<MessageQueue>& queue);

    explicit MessageQueue(ThreadId thread);
    MessageQueue(const MessageQueue&) = delete;
    MessageQueue& operator=(const MessageQueue&) = delete;
    ~MessageQueue();

    ThreadId threadId() const { return m_thread; }

    // Any thread. False once the thread is ending.
    bool post(const MSG& msg);
    bool post(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    // From another thread: blocks until the owning thread has handled the
    // message (the result in *result); false at once when the thread is
    // ending or gone. From the owning thread itself: handled directly.
    bool send(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    // Makes a waiting owner look for messages again (the window layer calls
    // it when it has paint or timer messages to generate).
    void wake();
    // Wakes the owner without counting as a message: a wait goes on after
    // its work (the whileWaiting hook; in getMessage, generated messages).
    void nudge();
    // Fails pending and later sends, refuses later posts. Idempotent.
    void close();
    bool isClosed() const;

    // The owning thread only. Sent messages are served first.
    // The next message passing the filter (window: null any, or
    // HWND_THREAD_MESSAGES; first..last, both 0 for all): posted messages in
    // order, then the quit request (whatever the filter), then generated ones.
    bool peek(MSG& out, HWND window, UINT first, UINT last, UINT remove);
    // Waits for the next message; false when it is WM_QUIT.
    bool get(MSG& out, HWND window = nullptr, UINT first = 0, UINT last = 0);
    void postQuit(int exitCode);
    // Serves sent messages until a message arrives that this thread has not
    // looked at yet (with peek or get), wake is called or timeoutMs passes
    // (INFINITE: no limit). False on time-out.
    bool waitMessage(DWORD timeoutMs);
    // Serves sent messages until one of the objects is signalled (result
    // WAIT_OBJECT_0 + index), a message arrives as for waitMessage when
    // wakeOnMessage (WAIT_OBJECT_0 + count) or timeoutMs passes (WAIT_TIMEOUT).
    DWORD waitForObjects(WaitObject* const* objects, DWORD count, DWORD timeoutMs,
                         bool wakeOnMessage);
    // Handles the messages sent to this thread that are waiting now.
    void serveSent();

private:
    bool takePosted(MSG& out, HWND window, UINT first, UINT last, bool remove);
    // Which posted messages pass a window filter that the window layer
    // decides. Asked outside the queue's lock: the window layer has locks of
    // its own and may post or wake while it holds them. Marks the queue
    // looked at.
    std::vector<bool> askWindowFilter(WindowFilter matches, HWND window);
    bool hasNewArrivalLocked() const { return m_arrivals != m_lookedAt; }
    void deliver(SentMessage& sent);
    // Ends the sender's wait, answered or not.
    static void reply(SentMessage& sent);
    void awaitReply(const SentMessage& sent);

    const ThreadId m_thread;
    std::unique_ptr<Waiter> m_waiter;
    mutable std::mutex m_mutex;
    std::deque<MSG> m_posted;
    std::deque<std::shared_ptr<SentMessage>> m_sent;
    bool m_closed = false;
    bool m_quit = false;
    int m_quitCode = 0;
    // Posts, quit requests and wakes counted, and the count when the owner
    // last looked at its queue.
    unsigned m_arrivals = 0;
    unsigned m_lookedAt = 0;
};

// Waits through the calling thread's queue (sent messages are served).
DWORD waitForSingleObject(WaitObject& object, DWORD timeoutMs);
DWORD waitForMultipleObjects(DWORD count, WaitObject* const* objects, DWORD timeoutMs);
// As waitForMultipleObjects, and also returns WAIT_OBJECT_0 + count when a
// message is waiting (any wakeMask other than 0).
DWORD msgWaitForMultipleObjects(DWORD count, WaitObject* const* objects, DWORD timeoutMs,
                                DWORD wakeMask);

} // namespace platform
