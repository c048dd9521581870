// A thread of the process: started with a stack size, optionally suspended,
// with a message queue from before its first instruction. The object is the
// thread's handle: it outlives the thread, can be waited for (signalled when
// the thread has ended) and tells the exit code.
#pragma once

#include "platform/system/MessageQueue.h"
#include "platform/system/WaitObject.h"

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>

namespace platform {

// The id of the calling thread, as the queues know it.
ThreadId currentThreadId();

class Thread : public WaitObject {
public:
    using Entry = std::function<DWORD()>;

    // Runs entry on a new thread (stackSize 0: the default size). A
    // suspended thread waits for resume before entry runs. An exception that
    // escapes entry ends the thread with the exit code EXIT_BY_EXCEPTION and
    // is reported on standard error; the process goes on. Null when the
    // thread cannot be created.
    static std::shared_ptr<Thread> start(Entry entry, std::size_t stackSize, bool suspended);

    ThreadId id() const { return m_id; }
    bool hasEnded() const;
    // STILL_ACTIVE while the thread runs.
    DWORD exitCode() const;
    // The suspend count before the call (1 for a suspended thread, which now
    // runs; otherwise 0).
    int resume();
    // Lets the thread go without killing it (threads cannot be killed
    // safely): a thread still suspended ends without running its entry; a
    // running one is asked to end by WM_QUIT in its queue.
    void abandon();

    static constexpr DWORD EXIT_BY_EXCEPTION = 0xFFFFFFFF;

    Thread(std::shared_ptr<MessageQueue> queue, Entry entry, bool suspended);

private:
    // The new thread's first function; arg is a heap copy of the handle.
    static void* run(void* arg);
    DWORD runEntry();
    // False when the thread was abandoned while suspended.
    bool awaitResume();
    void finish(DWORD exitCode);
    bool acquireLocked(bool pulsed) override;

    const ThreadId m_id;
    Entry m_entry;
    std::shared_ptr<MessageQueue> m_queue;
    std::condition_variable m_resumed;
    bool m_suspended;
    bool m_abandoned = false;
    bool m_ended = false;
    DWORD m_exitCode = STILL_ACTIVE;
};

} // namespace platform
