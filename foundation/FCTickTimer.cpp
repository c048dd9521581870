/*
 * Paces loops on the tick count. elapsed reads and moves the mark, and rest turns that into what
 * remains of a period. pace and waitEvent sleep or wait that long, then reset the mark so the next
 * period starts after the wait.
 */
#include "foundation/FCTickTimer.h"

#include "foundation/FCEvent.h"
#include "platform/system/Clock.h"
#include "platform/WinMessages.h"

FCTickTimer::FCTickTimer() : m_last(platform::tickCount()), m_mark(m_last) {}

FCTickTimer::~FCTickTimer() = default;

DWORD FCTickTimer::elapsed() {
    const DWORD now = platform::tickCount();
    const DWORD passed = now >= m_mark ? now - m_mark : 0;
    m_last = m_mark = now;
    return passed;
}

DWORD FCTickTimer::rest(DWORD period) {
    const DWORD passed = elapsed();
    // Example: a period of 20 with 7 ms passed leaves 13; with 25 ms passed it leaves 0.
    return passed < period ? period - passed : 0;
}

void FCTickTimer::pace(DWORD period) {
    if (const DWORD left = rest(period)) {
        platform::sleep(left);
    }
    m_mark = platform::tickCount();
}

DWORD FCTickTimer::waitEvent(DWORD period, FCEvent* event) {
    if (!event) {
        pace(period);
        return WAIT_TIMEOUT;
    }
    const DWORD result = event->wait(rest(period));
    m_mark = platform::tickCount();
    return result;
}
