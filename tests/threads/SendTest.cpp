/*
 * Checks cross-thread sends and the per-thread message queue. Sends go through
 * MessageQueue::ofThread, and the fixture installs answer as the handler for sent messages, so
 * PING and RELAY are answered by whichever thread receives them. The send tests expect a thread
 * that is blocked in its own send, or waiting on an event, to keep serving sends aimed at it;
 * otherwise the rings and relays below would hang. The MessageQueueTest cases work on the calling
 * thread's own queue and drain it first, because that queue keeps whatever earlier tests on the
 * same thread left in it.
 */
#include "foundation/FCEvent.h"
#include "foundation/FCThread.h"
#include "platform/system/MessageQueue.h"
#include "platform/system/Thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using platform::MessageQueue;
using platform::ThreadId;

// For example, PING with wParam 9 answers 10.
constexpr UINT PING = WM_USER + 10;  // answers wParam + 1
// wParam carries the target thread id and lParam the value to ping it with, so RELAY(id, 41)
// returns 42 once the target answers PING(41).
constexpr UINT RELAY = WM_USER + 11; // sends PING(lParam) to thread wParam

// Returns false when the thread has no queue (ofThread gives null) or when the send itself fails.
bool sendTo(ThreadId thread, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    auto queue = MessageQueue::ofThread(thread);
    return queue && queue->send(nullptr, message, wParam, lParam, result);
}

LRESULT answer(HWND, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == PING) {
        return LRESULT(wParam + 1);
    }
    if (message == RELAY) {
        // Preset to -1, so a relay whose inner send fails answers -1 instead of a stale value.
        LRESULT result = -1;
        sendTo(ThreadId(wParam), PING, WPARAM(lParam), 0, &result);
        return result;
    }
    return 0;
}

class SendTest : public ::testing::Test {
protected:
    // Installs answer for the duration of each test; TearDown empties the hooks so later tests run
    // without it.
    void SetUp() override { platform::setMessageHooks({&answer, nullptr, nullptr}); }
    void TearDown() override { platform::setMessageHooks({}); }
};

// Each participant sends pings to the next one while the others send to it;
// when done it keeps serving until everybody is done.
struct Ring {
    // Pings sent by each member, not in total.
    static constexpr int SENDS = 2000;
    std::vector<ThreadId> members;
    std::atomic<int> finished{0};
    std::atomic<int> failures{0};
    // Set by the last member to finish and waited on by all of them.
    FCEvent allDone;

    // Manual reset and initially clear, so one set releases every member, not just one waiter.
    Ring() { allDone.create(true, false); }

    // Member index pings member index + 1, wrapping: with 3 members the sends go 0→1, 1→2 and 2→0.
    // Every member is therefore blocked in a send while being the target of another's, and the
    // ring only finishes if blocked sends serve incoming ones.
    void take(std::size_t index) {
        const ThreadId next = members[(index + 1) % members.size()];
        for (int i = 0; i < SENDS; ++i) {
            LRESULT result = 0;
            // Ping i must answer i + 1; failures are counted, not asserted, because this runs on
            // worker threads too.
            if (!sendTo(next, PING, WPARAM(i), 0, &result) || result != i + 1) {
                ++failures;
            }
        }
        // The last of the members to finish sets allDone. Until then, finished members wait here
        // and keep serving the pings still aimed at them.
        if (++finished == int(members.size())) {
            allDone.set();
        }
        allDone.wait(INFINITE);
    }
};

TEST_F(SendTest, ThreadsSendingToEachOtherDoNotDeadlock) {
    Ring ring;
    FCEvent go;
    go.create(true, false);
    struct Start {
        Ring* ring;
        FCEvent* go;
        std::size_t index;
    };
    // Lives for the whole test; each worker gets a pointer to its own entry.
    Start starts[] = {{&ring, &go, 1}, {&ring, &go, 2}};
    FCThread workers[2];
    // Sized before any thread starts, because take reads members[(index + 1) % 3].
    ring.members.resize(3);
    ring.members[0] = platform::currentThreadId();
    for (int i = 0; i < 2; ++i) {
        // Created suspended so that its id is known and stored in members before the thread can
        // run.
        workers[i].start(
            [](void* arg) -> unsigned {
                auto& start = *static_cast<Start*>(arg);
                // Worker 1 is resumed before worker 2 exists. Without this gate it could read
                // members[2] before that entry is filled.
                start.go->wait(INFINITE);
                start.ring->take(start.index);
                return 0;
            },
            &starts[i], CREATE_SUSPENDED);
        ring.members[i + 1] = workers[i].id();
        workers[i].resume();
    }
    go.set();
    // The main thread takes part: it sends to a worker and the other worker
    // sends to it.
    ring.take(0);
    // A worker still running after 10 s fails the test.
    for (FCThread& worker : workers) {
        EXPECT_EQ(worker.wait(10000), WAIT_OBJECT_0);
    }
    EXPECT_EQ(ring.failures.load(), 0);
}

TEST_F(SendTest, SendBackToABlockedSenderIsServed) {
    FCEvent quit;
    quit.create(true, false);
    FCThread worker;
    // The worker only waits on quit and never pulls messages. It is still expected to serve the
    // RELAY, and this thread, blocked in the send, must serve the PING sent back.
    worker.start(
        [](void* event) -> unsigned { return static_cast<FCEvent*>(event)->wait(INFINITE); },
        &quit);
    // The worker, handling RELAY, sends PING back to this thread, which is
    // blocked in its own send.
    LRESULT result = 0;
    ASSERT_TRUE(sendTo(worker.id(), RELAY, platform::currentThreadId(), 41, &result));
    // 41 + 1, answered by this thread to the worker's inner PING.
    EXPECT_EQ(result, 42);
    quit.set();
    EXPECT_EQ(worker.wait(5000), WAIT_OBJECT_0);
}

TEST_F(SendTest, SendToAnEndedThreadFailsAtOnce) {
    FCThread worker;
    // Started suspended so that its queue can be fetched while the thread still exists. The
    // shared_ptr keeps the queue object after the thread has ended.
    worker.start([](void*) -> unsigned { return 0; }, nullptr, CREATE_SUSPENDED);
    std::shared_ptr<MessageQueue> queue = MessageQueue::ofThread(worker.id());
    ASSERT_TRUE(queue);
    const ThreadId id = worker.id();
    worker.resume();
    worker.wait(5000);
    // An ended thread has no queue to look up.
    EXPECT_EQ(MessageQueue::ofThread(id), nullptr);
    LRESULT result = 5;
    // The held queue refuses at once: send returns false without writing result, which stays 5,
    // and post fails too.
    EXPECT_FALSE(queue->send(nullptr, PING, 1, 0, &result));
    EXPECT_EQ(result, 5);
    EXPECT_FALSE(queue->post(nullptr, PING, 1, 0));
    // Through the lookup, the send fails because ofThread gives null.
    EXPECT_FALSE(sendTo(id, PING, 1, 0, &result));
}

TEST_F(SendTest, PendingSendFailsWhenTheReceiverEnds) {
    // The receiver never looks at its queue; it ends when released.
    std::promise<void> release;
    // Shared so the receiver's lambda can hold its own copy.
    std::shared_future<void> released = release.get_future().share();
    auto receiver = platform::Thread::start(
        [released] {
            released.wait();
            return DWORD(0);
        },
        0, false);
    ASSERT_TRUE(receiver);
    std::shared_ptr<MessageQueue> queue = MessageQueue::ofThread(receiver->id());
    // Releases the receiver after 50 ms, while this thread is blocked in the send below.
    std::thread releaser([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        release.set_value();
    });
    LRESULT result = 0;
    // The receiver never serves this send. The test expects the send to return false once the
    // receiver ends.
    EXPECT_FALSE(queue->send(nullptr, PING, 1, 0, &result));
    releaser.join();
    EXPECT_EQ(platform::waitForSingleObject(*receiver, 5000), WAIT_OBJECT_0);
}

TEST_F(SendTest, SendToOwnThreadIsHandledDirectly) {
    LRESULT result = 0;
    // Sending to the calling thread needs no other thread; PING 9 answers 10.
    EXPECT_TRUE(MessageQueue::current().send(nullptr, PING, 9, 0, &result));
    EXPECT_EQ(result, 10);
}

TEST(MessageQueueTest, FiltersAndQuit) {
    MessageQueue& queue = MessageQueue::current();
    MSG msg;
    // Drains leftovers from earlier tests on this thread.
    while (queue.peek(msg, nullptr, 0, 0, PM_REMOVE)) {
    }
    // A made-up handle used only as a filter value; no window is created for it.
    HWND window = reinterpret_cast<HWND>(0x10);
    queue.post(window, WM_USER + 1, 1, 0);
    queue.post(nullptr, WM_USER + 2, 2, 0);
    queue.post(nullptr, WM_USER + 3, 3, 0);

    // The range filter picks WM_USER + 3 although two earlier messages are queued. PM_NOREMOVE
    // leaves it in place.
    ASSERT_TRUE(queue.peek(msg, nullptr, WM_USER + 3, WM_USER + 3, PM_NOREMOVE));
    EXPECT_EQ(msg.wParam, 3u);
    // HWND_THREAD_MESSAGES matches only messages posted without a window, so the window's message
    // ahead of it is skipped.
    ASSERT_TRUE(queue.peek(msg, HWND_THREAD_MESSAGES, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 2u);
    ASSERT_TRUE(queue.peek(msg, window, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 1u);
    // The window's only message was removed above.
    EXPECT_FALSE(queue.peek(msg, window, 0, 0, PM_REMOVE));

    // Posted while WM_USER + 3 is still queued.
    queue.postQuit(4);
    // Messages first, the quit request after them.
    ASSERT_TRUE(queue.get(msg));
    EXPECT_EQ(msg.wParam, 3u);
    // get returns false for WM_QUIT and fills msg with the quit code 4.
    EXPECT_FALSE(queue.get(msg));
    EXPECT_EQ(msg.message, WM_QUIT);
    EXPECT_EQ(msg.wParam, 4u);
    // The quit is handed out once; the queue is now empty.
    EXPECT_FALSE(queue.peek(msg, nullptr, 0, 0, PM_REMOVE));
}

// A window layer that takes its own lock to decide filters and posts while
// holding it.
std::mutex windowLayerLock;

// Takes windowLayerLock. The poster below holds windowLayerLock while post takes the queue lock,
// so the queue calling this filter with its own lock held would take the two locks in reverse
// order and could deadlock.
bool matchesUnderWindowLock(HWND filter, HWND window) {
    std::lock_guard lock(windowLayerLock);
    return filter == window;
}

TEST(MessageQueueTest, WindowFilterIsAskedOutsideTheQueueLock) {
    // The third hook is the window filter.
    platform::setMessageHooks({nullptr, nullptr, &matchesUnderWindowLock});
    MessageQueue& queue = MessageQueue::current();
    HWND window = reinterpret_cast<HWND>(0x20);
    HWND other = reinterpret_cast<HWND>(0x30);
    // Messages for another window stay queued, so that every look asks the
    // filter many times.
    for (int i = 0; i < 100; ++i) {
        queue.post(other, WM_USER, 0, 0);
    }
    constexpr int COUNT = 2000;
    // Auto reset: the poster waits for the consumer before posting its next pair.
    platform::Event taken(false, false);
    std::thread poster([id = platform::currentThreadId(), window, &taken] {
        auto target = MessageQueue::ofThread(id);
        for (int i = 0; i < COUNT; ++i) {
            {
                std::lock_guard lock(windowLayerLock);
                // Both posts happen with windowLayerLock held.
                target->post(window, WM_USER, WPARAM(i), 0);
                target->post(window, WM_USER, WPARAM(i), 0);
            }
            platform::waitForSingleObject(taken, INFINITE);
        }
    });
    MSG msg;
    for (int i = 0; i < COUNT; ++i) {
        for (int copy = 0; copy < 2; ++copy) {
            // A window-filtered get asks matchesUnderWindowLock about the 100 other messages as
            // well as the poster's.
            ASSERT_TRUE(queue.get(msg, window, 0, 0));
            EXPECT_EQ(msg.wParam, WPARAM(i));
            taken.set();
        }
    }
    poster.join();
    // Removes the hook and drains the 100 messages for other, so later tests on this thread start
    // empty.
    platform::setMessageHooks({});
    while (queue.peek(msg, nullptr, 0, 0, PM_REMOVE)) {
    }
}

TEST(MessageQueueTest, WaitsEndOnNewMessagesObjectsOrTimeOut) {
    MessageQueue& queue = MessageQueue::current();
    MSG msg;
    while (queue.peek(msg, nullptr, 0, 0, PM_REMOVE)) {
    }
    // Nothing queued, so the wait times out and returns false.
    EXPECT_FALSE(queue.waitMessage(10));

    platform::Event event(false, false);
    platform::WaitObject* objects[] = {&event};
    // Objects come first in the result, so with one object a message wake is WAIT_OBJECT_0 + 1.
    EXPECT_EQ(platform::msgWaitForMultipleObjects(1, objects, 10, QS_ALLINPUT), WAIT_TIMEOUT);

    std::thread poster([id = platform::currentThreadId()] {
        MessageQueue::ofThread(id)->post(nullptr, WM_USER, 0, 0);
    });
    EXPECT_EQ(platform::msgWaitForMultipleObjects(1, objects, 5000, QS_ALLINPUT),
              WAIT_OBJECT_0 + 1);
    poster.join();
    // Seen once looked at: only new arrivals end the next wait.
    ASSERT_TRUE(queue.peek(msg, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_FALSE(queue.waitMessage(10));

    std::thread setter([&event] { event.set(); });
    // This time the event, index 0, ends the wait.
    EXPECT_EQ(platform::msgWaitForMultipleObjects(1, objects, 5000, QS_ALLINPUT), WAIT_OBJECT_0);
    setter.join();
    // The auto-reset event was consumed by the wait.
    EXPECT_EQ(platform::waitForSingleObject(event, 0), WAIT_TIMEOUT);

    // A wake (the window layer's paint or timer) ends a wait too.
    queue.wake();
    EXPECT_TRUE(queue.waitMessage(0));
    // Removes the WM_USER message still queued, so later tests start empty.
    queue.peek(msg, nullptr, 0, 0, PM_REMOVE);
}

} // namespace
