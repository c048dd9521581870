/*
 * Keeps one message queue per thread in a process-wide registry keyed by thread id; each queue
 * holds posted messages, messages sent from other threads and a quit request, guarded by its own
 * mutex. A sender pushes a shared SentMessage onto the receiver's queue, notifies the receiver's
 * Waiter, then loops in awaitReply serving messages sent to itself until reply marks the message
 * done. Every wait loop arms its Waiter, then checks for work, then sleeps. The hooks installed by
 * setMessageHooks are loaded at each use. m_arrivals against m_lookedAt tells a wait whether
 * anything came since the owner last looked.
 */
#include "platform/system/MessageQueue.h"

#include "platform/system/Clock.h"
#include "platform/system/WaitObject.h"
#include "platform/system/Waiter.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <unordered_map>
#include <vector>

namespace platform {

// A message sent from one thread to another, shared by both until the
// receiver has answered it or its queue has closed.
struct SentMessage {
    MSG msg;
    // Keeps the sender's queue, and with it the Waiter that reply notifies, alive as long as the
    // message exists.
    std::shared_ptr<MessageQueue> sender;
    // result and handled are written by the receiver before done is stored with release; the
    // sender reads them only after an acquire load of done sees true.
    LRESULT result = 0;
    // Stays false when the queue closed before handling or the handler threw, so send returns
    // false.
    bool handled = false;
    std::atomic<bool> done{false};
};

namespace {

// Each hook is atomic so it can be replaced while other threads load it; setMessageHooks stores
// the four one by one.
struct Hooks {
    std::atomic<SentMessageHandler> deliverSent{nullptr};
    std::atomic<GeneratedMessageSource> generate{nullptr};
    std::atomic<WindowFilter> matchesWindow{nullptr};
    std::atomic<WaitWork> whileWaiting{nullptr};
};

Hooks hooks;

// The live threads' queues. Never destroyed: threads may end after the
// process's static objects are gone.
struct Registry {
    std::mutex mutex;
    std::unordered_map<ThreadId, std::shared_ptr<MessageQueue>> queues;
    ThreadId lastId = 0;
};

Registry& registry() {
    // Leaked on purpose of lifetime: a thread-exit close may still reach it after static
    // destruction.
    static auto* instance = new Registry;
    return *instance;
}

// The calling thread's queue; closing it when the thread ends makes sends to
// the thread fail instead of waiting for ever.
struct ThreadQueue {
    std::shared_ptr<MessageQueue> queue;
    // Runs at thread exit; closing fails pending sends and removes the queue from the registry.
    ~ThreadQueue() {
        if (queue) {
            queue->close();
        }
    }
};

thread_local ThreadQueue t_queue;

void workWhileWaiting() {
    if (WaitWork work = hooks.whileWaiting.load()) {
        work();
    }
}

LRESULT handleSent(const MSG& msg) {
    SentMessageHandler handler = hooks.deliverSent.load();
    // Without a handler every sent message answers 0.
    return handler ? handler(msg.hwnd, msg.message, msg.wParam, msg.lParam) : 0;
}

// The filters the queue decides itself: none, thread messages, one window.
bool passesPlainFilter(HWND filter, HWND window) {
    if (!filter) {
        return true;
    }
    // HWND_THREAD_MESSAGES passes only messages without a window; any other filter needs the exact
    // window.
    return filter == HWND_THREAD_MESSAGES ? !window : filter == window;
}

bool passesRange(UINT message, UINT first, UINT last) {
    // Both bounds 0 pass everything; otherwise inclusive, so first 0x100, last 0x108 passes 0x100
    // through 0x108, and first 5, last 3 passes nothing.
    return (first == 0 && last == 0) || (message >= first && message <= last);
}

} // namespace

void setMessageHooks(const MessageHooks& installed) {
    hooks.deliverSent.store(installed.deliverSent);
    hooks.generate.store(installed.generate);
    hooks.matchesWindow.store(installed.matchesWindow);
    hooks.whileWaiting.store(installed.whileWaiting);
}

MessageQueue& MessageQueue::current() {
    // The first call on a thread that did not adopt a queue reserves a new id and registers it.
    if (!t_queue.queue) {
        t_queue.queue = reserve();
    }
    return *t_queue.queue;
}

std::shared_ptr<MessageQueue> MessageQueue::ofThread(ThreadId thread) {
    Registry& all = registry();
    std::lock_guard lock(all.mutex);
    auto found = all.queues.find(thread);
    // The returned copy keeps the queue alive even after close drops it from the registry.
    return found == all.queues.end() ? nullptr : found->second;
}

std::shared_ptr<MessageQueue> MessageQueue::reserve() {
    Registry& all = registry();
    std::lock_guard lock(all.mutex);
    // Skips 0 and ids still in use: lastId 0xFFFFFFFF wraps to 0, which is skipped, giving 1 when
    // free.
    do {
        ++all.lastId;
    } while (all.lastId == 0 || all.queues.count(all.lastId));
    auto queue = std::make_shared<MessageQueue>(all.lastId);
    all.queues.emplace(all.lastId, queue);
    return queue;
}

void MessageQueue::adopt(const std::shared_ptr<MessageQueue>& queue) {
    // Must come before any call to current on this thread, or current makes a second queue.
    t_queue.queue = queue;
}

MessageQueue::MessageQueue(ThreadId thread)
    : m_thread(thread), m_waiter(std::make_unique<Waiter>()) {}

MessageQueue::~MessageQueue() = default;

bool MessageQueue::post(const MSG& msg) {
    {
        std::lock_guard lock(m_mutex);
        if (m_closed) {
            return false;
        }
        m_posted.push_back(msg);
        // Counted as an arrival so a waitForObjects with wakeOnMessage returns; notify runs after
        // the lock is released.
        ++m_arrivals;
    }
    m_waiter->notify();
    return true;
}

bool MessageQueue::post(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return post(MSG{window, message, wParam, lParam, tickCount(), POINT{0, 0}});
}

bool MessageQueue::send(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    MessageQueue& self = current();
    // A send to the own queue calls the handler directly without queueing, so it cannot wait on
    // itself.
    if (&self == this) {
        LRESULT answer = handleSent(MSG{window, message, wParam, lParam, tickCount(), {0, 0}});
        if (result) {
            *result = answer;
        }
        return true;
    }
    auto sent = std::make_shared<SentMessage>();
    sent->msg = MSG{window, message, wParam, lParam, tickCount(), POINT{0, 0}};
    // Needs the calling thread's queue to be owned by a shared_ptr, as current, reserve and adopt
    // arrange.
    sent->sender = self.shared_from_this();
    {
        std::lock_guard lock(m_mutex);
        if (m_closed) {
            return false;
        }
        m_sent.push_back(sent);
    }
    m_waiter->notify();
    // Waits on the sender's own Waiter, which reply notifies.
    self.awaitReply(*sent);
    if (!sent->handled) {
        return false;
    }
    if (result) {
        *result = sent->result;
    }
    return true;
}

// Serves messages sent to this thread while waiting, so two threads sending to each other both
// progress.
void MessageQueue::awaitReply(const SentMessage& sent) {
    for (;;) {
        m_waiter->arm();
        serveSent();
        if (sent.done.load(std::memory_order_acquire)) {
            return;
        }
        workWhileWaiting();
        m_waiter->sleep();
    }
}

// Counts as an arrival, unlike nudge, so waits with wakeOnMessage end.
void MessageQueue::wake() {
    {
        std::lock_guard lock(m_mutex);
        ++m_arrivals;
    }
    m_waiter->notify();
}

void MessageQueue::nudge() {
    m_waiter->notify();
}

// Idempotent through m_closed; setting it under the lock makes later posts and sends fail.
void MessageQueue::close() {
    std::deque<std::shared_ptr<SentMessage>> unanswered;
    {
        std::lock_guard lock(m_mutex);
        if (m_closed) {
            return;
        }
        m_closed = true;
        unanswered.swap(m_sent);
        m_posted.clear();
    }
    // Replies outside the lock with handled false, so each of these senders' send returns false.
    for (auto& sent : unanswered) {
        reply(*sent);
    }
    Registry& all = registry();
    std::lock_guard lock(all.mutex);
    auto found = all.queues.find(m_thread);
    // Removes the entry only while it still maps to this queue.
    if (found != all.queues.end() && found->second.get() == this) {
        all.queues.erase(found);
    }
}

bool MessageQueue::isClosed() const {
    std::lock_guard lock(m_mutex);
    return m_closed;
}

// Takes one message at a time and delivers it unlocked, so a handler may post or send to this
// queue; messages sent meanwhile are served in the same call.
void MessageQueue::serveSent() {
    for (;;) {
        std::shared_ptr<SentMessage> sent;
        {
            std::lock_guard lock(m_mutex);
            if (m_sent.empty()) {
                return;
            }
            sent = std::move(m_sent.front());
            m_sent.pop_front();
        }
        deliver(*sent);
    }
}

void MessageQueue::deliver(SentMessage& sent) {
    try {
        sent.result = handleSent(sent.msg);
        sent.handled = true;
    } catch (...) {
        // Ends the sender's wait before rethrowing, with handled false.
        reply(sent);
        throw;
    }
    reply(sent);
}

void MessageQueue::reply(SentMessage& sent) {
    MessageQueue& sender = *sent.sender;
    // Release pairs with the acquire in awaitReply so result and handled are visible to the
    // sender.
    sent.done.store(true, std::memory_order_release);
    sender.m_waiter->notify();
}

std::vector<bool> MessageQueue::askWindowFilter(WindowFilter matches, HWND window) {
    std::vector<HWND> windows;
    {
        std::lock_guard lock(m_mutex);
        // The look is recorded at snapshot time; posts after it count as new arrivals.
        m_lookedAt = m_arrivals;
        for (const MSG& msg : m_posted) {
            windows.push_back(msg.hwnd);
        }
    }
    std::vector<bool> passes;
    for (HWND posted : windows) {
        passes.push_back(matches(window, posted));
    }
    return passes;
}

bool MessageQueue::takePosted(MSG& out, HWND window, UINT first, UINT last, bool remove) {
    const WindowFilter matches = hooks.matchesWindow.load();
    // The window layer is asked only for a specific window; null and HWND_THREAD_MESSAGES use
    // passesPlainFilter.
    const bool asks = matches && window && window != HWND_THREAD_MESSAGES;
    const std::vector<bool> decided = asks ? askWindowFilter(matches, window) : std::vector<bool>();
    std::lock_guard lock(m_mutex);
    if (!asks) {
        m_lookedAt = m_arrivals;
    }
    // Only this thread removes posted messages: the decided ones are still
    // the first ones; messages posted since are left for the next look.
    const std::size_t count = asks ? std::min(decided.size(), m_posted.size()) : m_posted.size();
    for (std::size_t i = 0; i < count; ++i) {
        const MSG& msg = m_posted[i];
        const bool passes = asks ? decided[i] : passesPlainFilter(window, msg.hwnd);
        if (passes && passesRange(msg.message, first, last)) {
            out = msg;
            if (remove) {
                m_posted.erase(m_posted.begin() + std::ptrdiff_t(i));
            }
            return true;
        }
    }
    // The quit request comes after posted messages and ignores the filter; removing clears it,
    // peeking keeps it.
    if (m_quit) {
        out = MSG{nullptr, WM_QUIT, WPARAM(m_quitCode), 0, tickCount(), POINT{0, 0}};
        m_quit = !remove;
        return true;
    }
    return false;
}

bool MessageQueue::peek(MSG& out, HWND window, UINT first, UINT last, UINT remove) {
    serveSent();
    if (takePosted(out, window, first, last, remove & PM_REMOVE)) {
        return true;
    }
    GeneratedMessageSource generate = hooks.generate.load();
    // Generated messages are asked for only when no posted message or quit passed.
    return generate && generate(out, window, first, last, remove & PM_REMOVE);
}

bool MessageQueue::get(MSG& out, HWND window, UINT first, UINT last) {
    for (;;) {
        m_waiter->arm();
        if (peek(out, window, first, last, PM_REMOVE)) {
            // WM_QUIT is removed and returned with false; any other message gives true.
            return out.message != WM_QUIT;
        }
        m_waiter->sleep();
    }
}

void MessageQueue::postQuit(int exitCode) {
    {
        std::lock_guard lock(m_mutex);
        m_quit = true;
        // Repeated calls keep only the latest exit code.
        m_quitCode = exitCode;
        ++m_arrivals;
    }
    m_waiter->notify();
}

bool MessageQueue::waitMessage(DWORD timeoutMs) {
    // With no objects, WAIT_OBJECT_0 + 0 means a message arrived.
    return waitForObjects(nullptr, 0, timeoutMs, true) == WAIT_OBJECT_0;
}

DWORD MessageQueue::waitForObjects(WaitObject* const* objects, DWORD count, DWORD timeoutMs,
                                   bool wakeOnMessage) {
    // A deque, because emplace_back keeps earlier elements in place and each Registration has
    // registered its own address with its object.
    std::deque<WaitObject::Registration> registrations;
    for (DWORD i = 0; i < count; ++i) {
        registrations.emplace_back(*objects[i], *m_waiter);
    }
    // Computed once, so loops woken early do not extend the time-out.
    const Waiter::Deadline deadline = Waiter::deadlineAfter(timeoutMs);
    for (;;) {
        m_waiter->arm();
        serveSent();
        // Checked in index order: with objects 0 and 2 both signalled, the result is WAIT_OBJECT_0
        // and object 2 is not acquired.
        for (DWORD i = 0; i < count; ++i) {
            if (registrations[i].tryAcquire()) {
                return WAIT_OBJECT_0 + i;
            }
        }
        if (wakeOnMessage) {
            std::lock_guard lock(m_mutex);
            // Does not update m_lookedAt, so later waits keep returning at once until peek or get
            // looks at the queue.
            if (hasNewArrivalLocked()) {
                return WAIT_OBJECT_0 + count;
            }
        }
        workWhileWaiting();
        if (!m_waiter->sleepUntil(deadline)) {
            return WAIT_TIMEOUT;
        }
    }
}

DWORD waitForSingleObject(WaitObject& object, DWORD timeoutMs) {
    WaitObject* objects[] = {&object};
    return MessageQueue::current().waitForObjects(objects, 1, timeoutMs, false);
}

DWORD waitForMultipleObjects(DWORD count, WaitObject* const* objects, DWORD timeoutMs) {
    return MessageQueue::current().waitForObjects(objects, count, timeoutMs, false);
}

DWORD msgWaitForMultipleObjects(DWORD count, WaitObject* const* objects, DWORD timeoutMs,
                                DWORD wakeMask) {
    // Every nonzero wakeMask behaves alike.
    return MessageQueue::current().waitForObjects(objects, count, timeoutMs, wakeMask != 0);
}

} // namespace platform
