/*
 * Checks FCTickTimer and PeriodicTimer. Most cases run against platform::ManualClock, which
 * ClockTest installs through Clock::install and removes in TearDown, so later tests get the real
 * clock back. With the manual clock, time moves only through advance and through the timers' own
 * sleeps, so sleeps can be read exactly from clock.slept(). The last test runs PeriodicTimer on
 * the real clock.
 */
#include "foundation/FCEvent.h"
#include "foundation/FCTickTimer.h"
#include "platform/system/Clock.h"
#include "platform/system/Event.h"
#include "platform/system/ManualClock.h"
#include "platform/system/MessageQueue.h"
#include "platform/system/PeriodicTimer.h"

#include <gtest/gtest.h>

#include <atomic>

namespace {

// Installs a test clock for one test.
class ClockTest : public ::testing::Test {
protected:
    void use(platform::ManualClock& clock) { platform::Clock::install(&clock); }
    void TearDown() override { platform::Clock::install(nullptr); }
};

using TickTimerTest = ClockTest;
using PeriodicTimerTest = ClockTest;

TEST_F(TickTimerTest, PaceSleepsTheRestOfThePeriod) {
    platform::ManualClock clock(1000);
    use(clock);
    FCTickTimer timer;
    clock.advance(5);
    // The clock is at 1005 and the period is 20 from mark 1000, so pace sleeps 15 and the mark
    // becomes 1020.
    timer.pace(20);
    EXPECT_EQ(clock.slept(), 15u);
    EXPECT_EQ(timer.mark(), 1020u);
    // Work longer than the period: no sleep.
    clock.advance(25);
    timer.pace(20);
    EXPECT_EQ(clock.slept(), 15u);
    timer.pace(20);
    EXPECT_EQ(clock.slept(), 35u);
    EXPECT_EQ(platform::tickCount(), 1065u);
}

TEST_F(TickTimerTest, ElapsedIsZeroAfterTheCounterWrapped) {
    platform::ManualClock clock(0xFFFFFFF0u);
    use(clock);
    FCTickTimer timer;
    // elapsed returns the time since the last call and stores the current count: 0xFFFFFFF0 + 10
    // gives 10, with last 0xFFFFFFFA.
    clock.advance(10);
    EXPECT_EQ(timer.elapsed(), 10u);
    EXPECT_EQ(timer.last(), 0xFFFFFFFAu);
    // 0xFFFFFFFA + 0x16 wraps to 0x10. The count is now below last, so elapsed reports 0 instead
    // of a huge difference, and the next call starts from 0x10 and reports 3.
    clock.advance(0x16);
    EXPECT_EQ(platform::tickCount(), 0x10u);
    EXPECT_EQ(timer.elapsed(), 0u);
    clock.advance(3);
    EXPECT_EQ(timer.elapsed(), 3u);
}

TEST_F(TickTimerTest, WaitEventWaitsAtMostTheRestOfThePeriod) {
    platform::ManualClock clock(0);
    use(clock);
    FCTickTimer timer;
    // Without an event the timer sleeps the whole period, 20 on the manual clock.
    EXPECT_EQ(timer.waitEvent(20, nullptr), WAIT_TIMEOUT);
    EXPECT_EQ(clock.slept(), 20u);

    FCEvent event;
    event.create(true, true);
    // An event already set ends the wait at once.
    EXPECT_EQ(timer.waitEvent(20, &event), WAIT_OBJECT_0);
    event.reset();
    EXPECT_EQ(timer.waitEvent(5, &event), WAIT_TIMEOUT);
    clock.advance(50);
    // The period has passed already: the event is only looked at.
    EXPECT_EQ(timer.waitEvent(20, &event), WAIT_TIMEOUT);
    EXPECT_EQ(timer.mark(), 70u);
}

TEST_F(PeriodicTimerTest, TicksOnTheDeadlinesOfTheClock) {
    platform::ManualClock clock(0, false);
    use(clock);
    std::atomic<int> ticks{0};
    platform::Event ticked(false, false);
    platform::PeriodicTimer timer(16, [&] {
        ++ticks;
        ticked.set();
    });
    ASSERT_TRUE(timer.isRunning());
    // Each advance by the period makes one tick. The timer ticks on another thread, so the test
    // waits for ticked.
    clock.advance(16);
    ASSERT_EQ(platform::waitForSingleObject(ticked, 5000), WAIT_OBJECT_0);
    EXPECT_EQ(ticks.load(), 1);
    clock.advance(16);
    ASSERT_EQ(platform::waitForSingleObject(ticked, 5000), WAIT_OBJECT_0);
    EXPECT_EQ(ticks.load(), 2);
    timer.stop();
    // After stop, advancing past four more deadlines adds no ticks.
    clock.advance(64);
    EXPECT_EQ(ticks.load(), 2);
}

TEST_F(PeriodicTimerTest, RealClockTicksUntilStopped) {
    std::atomic<int> ticks{0};
    platform::Event fiveTicks(true, false);
    {
        // A 1 ms period on the real clock. Leaving the scope destroys the timer and stops it.
        platform::PeriodicTimer timer(1, [&] {
            if (++ticks == 5) {
                fiveTicks.set();
            }
        });
        EXPECT_EQ(platform::waitForSingleObject(fiveTicks, 5000), WAIT_OBJECT_0);
    }
    const int stopped = ticks.load();
    platform::sleep(5);
    // 5 ms later the count is unchanged.
    EXPECT_EQ(ticks.load(), stopped);
}

} // namespace
