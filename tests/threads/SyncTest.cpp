/*
 * Checks FCEvent and FCCriticalSection: an event that was never created, manual and auto reset,
 * pulse, create on an existing event, set and wait across threads, nested locking on one thread,
 * and the FCAutoLock guard releasing the lock when an exception unwinds.
 */
#include "foundation/FCCriticalSection.h"
#include "foundation/FCEvent.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>

namespace {

TEST(EventTest, WithoutEventEverythingAnswersZeroAtOnce) {
    FCEvent event;
    // Without create, wait returns 0 at once even with INFINITE, and set, reset and pulse report
    // FALSE.
    EXPECT_EQ(event.wait(INFINITE), 0u);
    EXPECT_EQ(event.set(), FALSE);
    EXPECT_EQ(event.reset(), FALSE);
    EXPECT_EQ(event.pulse(), FALSE);
    EXPECT_EQ(event.handle(), nullptr);
}

TEST(EventTest, ManualAndAutoReset) {
    FCEvent manual;
    // create(manual, initially set): a manual-reset event that starts set, so two waits in a row
    // both succeed.
    manual.create(true, true);
    EXPECT_EQ(manual.wait(0), WAIT_OBJECT_0);
    EXPECT_EQ(manual.wait(0), WAIT_OBJECT_0);
    manual.reset();
    EXPECT_EQ(manual.wait(10), WAIT_TIMEOUT);

    FCEvent automatic;
    // Auto reset, starting clear: one wait consumes one set.
    automatic.create(false, false);
    automatic.set();
    EXPECT_EQ(automatic.wait(0), WAIT_OBJECT_0);
    EXPECT_EQ(automatic.wait(0), WAIT_TIMEOUT);

    // A pulse with nobody waiting leaves the event clear.
    automatic.pulse();
    EXPECT_EQ(automatic.wait(0), WAIT_TIMEOUT);

    // create does nothing when the event exists.
    automatic.create(true, true);
    // Still auto reset and clear: the second create's arguments were ignored.
    EXPECT_EQ(automatic.wait(0), WAIT_TIMEOUT);
    automatic.close();
    // After close the event behaves like one never created.
    EXPECT_EQ(automatic.wait(INFINITE), 0u);
}

TEST(EventTest, PulseReleasesAWaitingThread) {
    FCEvent event;
    event.create(true, false);
    std::atomic<DWORD> result{WAIT_FAILED};
    std::thread waiter([&] { result = event.wait(5000); });
    // Pulse until the waiter has been released (it may not be waiting yet).
    while (result.load() == WAIT_FAILED) {
        event.pulse();
        std::this_thread::yield();
    }
    waiter.join();
    EXPECT_EQ(result.load(), WAIT_OBJECT_0);
    // The manual-reset event is clear again after the pulse.
    EXPECT_EQ(event.wait(0), WAIT_TIMEOUT);
}

TEST(EventTest, SetFromAnotherThreadEndsTheWait) {
    FCEvent request, done;
    // request is auto reset, so each set releases one wait. done is reset before each request, so
    // the wait sees only this round's answer.
    request.create(false, false);
    done.create(true, false);
    std::thread worker([&] {
        for (int i = 0; i < 100; ++i) {
            request.wait(INFINITE);
            done.set();
        }
    });
    for (int i = 0; i < 100; ++i) {
        done.reset();
        request.set();
        ASSERT_EQ(done.wait(5000), WAIT_OBJECT_0);
    }
    worker.join();
}

TEST(CriticalSectionTest, NestsOnOneThreadAndExcludesOthers) {
    FCCriticalSection lock;
    std::atomic<bool> entered{false};
    lock.lock();
    lock.lock();
    // waiters() reads 2 after the two nested locks taken by this thread.
    EXPECT_EQ(lock.waiters(), 2);
    std::thread other([&] {
        FCAutoLock guard(lock);
        entered = true;
    });
    // Gives other time to block on the lock.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    lock.unlock();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // One unlock of two leaves the lock held, so other is still blocked.
    EXPECT_FALSE(entered.load());
    lock.unlock();
    other.join();
    EXPECT_TRUE(entered.load());
    EXPECT_EQ(lock.waiters(), 0);
}

TEST(CriticalSectionTest, GuardUnlocksOnException) {
    FCCriticalSection lock;
    try {
        FCAutoLock guard(lock);
        throw std::runtime_error("leaving");
    } catch (const std::runtime_error&) {
    }
    // The guard released the lock during unwinding, so another thread can enter.
    EXPECT_EQ(lock.waiters(), 0);
    std::atomic<bool> entered{false};
    std::thread other([&] {
        FCAutoLock guard(lock);
        entered = true;
    });
    other.join();
    EXPECT_TRUE(entered.load());
}

} // namespace
