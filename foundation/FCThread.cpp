/*
 * Runs a function on a platform thread and tracks its handle, identifier and suspended state. Each
 * started function runs inside runGuarded, so a Diagnostic it throws is shown and the thread exits
 * with EXIT_BY_EXCEPTION. start, wait, terminate and post all check isRunning before touching the
 * handle.
 */
#include "foundation/FCThread.h"

#include "foundation/Diagnostic.h"
#include "platform/system/MessageQueue.h"

namespace {

DWORD runGuarded(FCThread::Function function, void* argument) {
    try {
        return function(argument);
    } catch (Diagnostic& failure) {
        failure.show();
        return platform::Thread::EXIT_BY_EXCEPTION;
    }
}

} // namespace

FCThread::~FCThread() = default;

void* FCThread::security() {
    return nullptr;
}

// A running thread is kept and reported as started. An ended one is released by terminate before
// the new start, and a failed start leaves no handle.
bool FCThread::start(Function function, void* argument, unsigned flags) {
    if (isRunning()) {
        return true;
    }
    terminate();
    const bool suspended = flags & CREATE_SUSPENDED;
    m_handle = platform::Thread::start(
        [function, argument] { return runGuarded(function, argument); }, m_stackSize, suspended);
    if (!m_handle) {
        return false;
    }
    m_id = m_handle->id();
    m_suspended = suspended;
    return true;
}

bool FCThread::isRunning() const {
    return m_handle && !m_handle->hasEnded();
}

int FCThread::resume() {
    if (!m_handle) {
        return -1;
    }
    const int previous = m_handle->resume();
    // A previous count of 0 or 1 leaves no suspension, so the flag is cleared; higher counts keep
    // it.
    if (previous == 0 || previous == 1) {
        m_suspended = 0;
    }
    return previous;
}

DWORD FCThread::wait(DWORD ms) {
    return isRunning() ? platform::waitForSingleObject(*m_handle, ms) : 0;
}

void FCThread::terminate() {
    if (isRunning()) {
        m_handle->abandon();
    }
    // The handle is dropped even when the thread has already ended, so the object is empty
    // afterwards.
    m_handle.reset();
    m_id = 0;
    m_suspended = 0;
}

BOOL FCThread::post(UINT message, WPARAM wParam, LPARAM lParam) {
    if (!isRunning()) {
        return FALSE;
    }
    // The queue is looked up by thread identifier, and a thread without a queue gives FALSE.
    std::shared_ptr<platform::MessageQueue> queue = platform::MessageQueue::ofThread(m_id);
    return queue && queue->post(nullptr, message, wParam, lParam);
}
