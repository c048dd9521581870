/*
 * Starts detached POSIX threads whose Thread object serves as a waitable handle. start reserves
 * the thread's message queue first, passes a heap copy of the shared_ptr to run, and run adopts
 * the queue, waits for resume, runs the entry and calls finish. finish closes the queue, then
 * records the exit code and notifies waiters under the object's mutex.
 */
#include "platform/system/Thread.h"

#include <climits>
#include <cstdio>
#include <cxxabi.h>
#include <exception>
#include <pthread.h>
#include <unistd.h>

namespace platform {

namespace {

std::size_t validStackSize(std::size_t requested) {
    const std::size_t page = std::size_t(sysconf(_SC_PAGESIZE));
    const std::size_t minimum = std::size_t(PTHREAD_STACK_MIN);
    const std::size_t size = requested < minimum ? minimum : requested;
    // Raised to PTHREAD_STACK_MIN, then rounded up to whole pages: with 4096-byte pages, 10000
    // becomes 12288.
    return (size + page - 1) / page * page;
}

void reportEscaped(ThreadId id, const char* what) {
    std::fprintf(stderr, "Lumivex: thread %u ended by an exception: %s\n", unsigned(id), what);
}

} // namespace

ThreadId currentThreadId() {
    return MessageQueue::current().threadId();
}

Thread::Thread(std::shared_ptr<MessageQueue> queue, Entry entry, bool suspended)
    : m_id(queue->threadId()), m_entry(std::move(entry)), m_queue(std::move(queue)),
      m_suspended(suspended) {}

std::shared_ptr<Thread> Thread::start(Entry entry, std::size_t stackSize, bool suspended) {
    // The queue is reserved before the thread exists, so posts made right after start arrive.
    auto thread = std::make_shared<Thread>(MessageQueue::reserve(), std::move(entry), suspended);
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
    if (stackSize) {
        pthread_attr_setstacksize(&attributes, validStackSize(stackSize));
    }
    // Keeps the Thread alive until run takes over the copy; deleted here when creation fails.
    auto* handle = new std::shared_ptr<Thread>(thread);
    pthread_t native;
    const int error = pthread_create(&native, &attributes, &Thread::run, handle);
    pthread_attr_destroy(&attributes);
    if (error) {
        delete handle;
        // Closing the unused reserved queue frees its id in the registry.
        thread->m_queue->close();
        return nullptr;
    }
    return thread;
}

void* Thread::run(void* arg) {
    auto* handle = static_cast<std::shared_ptr<Thread>*>(arg);
    std::shared_ptr<Thread> self = std::move(*handle);
    delete handle;
    MessageQueue::adopt(self->m_queue);
    // An abandoned suspended thread finishes with 0 without running its entry.
    if (self->awaitResume()) {
        self->finish(self->runEntry());
    } else {
        self->finish(0);
    }
    return nullptr;
}

DWORD Thread::runEntry() {
    try {
        return m_entry();
    } catch (abi::__forced_unwind&) {
        // Cancellation unwinding must be rethrown, so finish runs here first; run never reaches
        // its own finish.
        finish(0);
        throw;
    } catch (const std::exception& failure) {
        reportEscaped(m_id, failure.what());
    } catch (...) {
        reportEscaped(m_id, "unknown exception");
    }
    // Reached only after an escaped exception was reported.
    return EXIT_BY_EXCEPTION;
}

bool Thread::awaitResume() {
    std::unique_lock lock(m_mutex);
    m_resumed.wait(lock, [this] { return !m_suspended; });
    return !m_abandoned;
}

void Thread::finish(DWORD exitCode) {
    // Releases what the entry captured as soon as the thread is done.
    m_entry = nullptr;
    // The queue closes before m_ended is set, so once a wait succeeds sends to the thread already
    // fail.
    m_queue->close();
    std::lock_guard lock(m_mutex);
    m_ended = true;
    m_exitCode = exitCode;
    notifyWaitersLocked();
}

bool Thread::hasEnded() const {
    std::lock_guard lock(m_mutex);
    return m_ended;
}

DWORD Thread::exitCode() const {
    std::lock_guard lock(m_mutex);
    return m_exitCode;
}

int Thread::resume() {
    std::lock_guard lock(m_mutex);
    if (!m_suspended) {
        return 0;
    }
    m_suspended = false;
    m_resumed.notify_all();
    return 1;
}

void Thread::abandon() {
    {
        std::lock_guard lock(m_mutex);
        // Only a still-suspended thread can skip its entry; a running one just receives WM_QUIT.
        if (m_suspended) {
            m_abandoned = true;
            m_suspended = false;
            m_resumed.notify_all();
            return;
        }
    }
    m_queue->post(nullptr, WM_QUIT, 0, 0);
}

bool Thread::acquireLocked(bool) {
    // Signalled once ended and for good, so the pulse is ignored and every waiter succeeds.
    return m_ended;
}

} // namespace platform
