// The debug check of the lock rule "no lock is held across a send to another
// thread": every lock of the system (the class library's critical sections,
// the frames of top-level windows) counts itself in and out here, and a send
// to another thread made while the sender holds one is reported: one line on
// the debugger output and a count that tests read.
#pragma once

#include "platform/WinTypes.h"

namespace platform {

// The calling thread took a lock, or let one go (recursive takes count too).
void noteLockTaken();
void noteLockReleased();
// Locks the calling thread holds now.
int locksHeld();

// Called before a send to a window of another thread.
void checkCrossThreadSend(HWND window, UINT message);
// Sends reported since the start of the process.
unsigned sendsUnderLock();

// Holds the count of a lock taken for the scope (for locks that are not
// critical sections, such as std::mutex guards the caller already holds).
class CountedLock {
public:
    CountedLock() { noteLockTaken(); }
    CountedLock(const CountedLock&) = delete;
    CountedLock& operator=(const CountedLock&) = delete;
    ~CountedLock() { noteLockReleased(); }
};

} // namespace platform
