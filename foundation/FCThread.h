#pragma once

#include "platform/system/Thread.h"
#include "platform/WinTypes.h"

#include <memory>

// A thread addressed by its identifier for thread messages. A Diagnostic
// that escapes the thread function is shown (as the scenario thread shows
// one) and ends only that thread; other exceptions are reported on standard
// error and end it too.
class FCThread {
public:
    using Function = unsigned (*)(void* argument);

    FCThread() = default;
    FCThread(const FCThread&) = delete;
    FCThread& operator=(const FCThread&) = delete;
    // Lets the handle go without waiting for the thread.
    virtual ~FCThread();
    // The security attributes for the thread: none.
    virtual void* security();

    // Nothing while the thread runs. CREATE_SUSPENDED in flags starts it
    // suspended (resume lets it run). False when it cannot start.
    bool start(Function function, void* argument, unsigned flags = 0);
    bool isRunning() const;
    // The suspend count before the call; -1 without a thread.
    int resume();
    // WAIT_OBJECT_0 when the thread ended, WAIT_TIMEOUT after ms; 0 when it
    // does not run.
    DWORD wait(DWORD ms = INFINITE);
    // Releases the thread: it cannot be killed safely, so a suspended one
    // ends without running and a running one gets WM_QUIT in its queue.
    void terminate();
    // Posts a thread message; FALSE when the thread does not run.
    BOOL post(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

    DWORD id() const { return m_id; }
    bool isSuspended() const { return m_suspended; }
    unsigned stackSize() const { return m_stackSize; }
    void setStackSize(unsigned bytes) { m_stackSize = bytes; }
    // The thread's handle, for waits on several objects; null when none.
    platform::Thread* handle() const { return m_handle.get(); }

private:
    std::shared_ptr<platform::Thread> m_handle;
    DWORD m_id = 0;
    int m_suspended = 0;
    unsigned m_stackSize = 0;
};
