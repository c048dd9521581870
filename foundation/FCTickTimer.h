#pragma once

#include "platform/WinTypes.h"

class FCEvent;

// Millisecond pacing on the tick count: loops that call pace(20) run at
// most every 20 ms.
class FCTickTimer {
public:
    FCTickTimer();
    virtual ~FCTickTimer();

    // Milliseconds from the mark to now (0 when the tick count wrapped);
    // the mark becomes now.
    DWORD elapsed();
    // Sleeps what is left of period since the mark; the mark becomes now.
    void pace(DWORD period);
    // With an event, waits for it at most what is left of period and gives
    // the wait's result; without one, paces and gives WAIT_TIMEOUT. The mark
    // becomes now.
    DWORD waitEvent(DWORD period, FCEvent* event);

    DWORD last() const { return m_last; }
    DWORD mark() const { return m_mark; }

private:
    DWORD rest(DWORD period);

    DWORD m_last;
    DWORD m_mark;
};
