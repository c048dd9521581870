/*
 * Checks FCThread. A thread's message queue exists from start, so posts made at once arrive in
 * order, and the quit code becomes the exit code. Other cases cover a suspended start and resume,
 * terminate on a suspended thread and on a looping thread, and an exception escaping the entry.
 * Recorder::run is the shared entry: it pulls messages from the thread's own queue until WM_QUIT
 * and keeps what it saw for the test thread to check after the wait.
 */
#include "foundation/Diagnostic.h"
#include "foundation/FCEvent.h"
#include "foundation/FCThread.h"
#include "platform/system/MessageQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <vector>

namespace {

constexpr UINT REQUEST = WM_USER + 1;

// A worker that records the thread messages it gets until WM_QUIT.
struct Recorder {
    std::vector<UINT> messages;
    std::vector<WPARAM> values;

    // self is the Recorder. The loop ends when get returns false on WM_QUIT, whose wParam becomes
    // the exit code.
    static unsigned run(void* self) {
        auto& recorder = *static_cast<Recorder*>(self);
        MSG msg;
        while (platform::MessageQueue::current().get(msg)) {
            recorder.messages.push_back(msg.message);
            recorder.values.push_back(msg.wParam);
        }
        return unsigned(msg.wParam);
    }
};

TEST(ThreadTest, ThreadMessagesArriveInOrderFromTheStart) {
    Recorder recorder;
    FCThread thread;
    ASSERT_TRUE(thread.start(&Recorder::run, &recorder));
    const DWORD id = thread.id();
    EXPECT_NE(id, 0u);
    // Posted at once after the start: the queue exists before the thread runs.
    for (WPARAM i = 0; i < 100; ++i) {
        // Posted right after start, possibly before the thread runs; all 100 must arrive in post
        // order.
        EXPECT_TRUE(thread.post(REQUEST, i));
    }
    // start on a running thread does nothing.
    EXPECT_TRUE(thread.start(&Recorder::run, &recorder));
    EXPECT_EQ(thread.id(), id);
    // Quit code 7 comes back as the exit code through run.
    EXPECT_TRUE(thread.post(WM_QUIT, 7));
    EXPECT_EQ(thread.wait(5000), WAIT_OBJECT_0);
    EXPECT_FALSE(thread.isRunning());
    EXPECT_EQ(thread.handle()->exitCode(), 7u);
    // Only the REQUESTs are recorded, because get returns false for WM_QUIT before the loop body
    // runs.
    ASSERT_EQ(recorder.values.size(), 100u);
    for (WPARAM i = 0; i < 100; ++i) {
        EXPECT_EQ(recorder.values[i], i);
    }
    // After the thread has ended, post returns FALSE and wait answers 0 at once.
    EXPECT_EQ(thread.post(REQUEST), FALSE);
    EXPECT_EQ(thread.wait(INFINITE), 0u);
}

TEST(ThreadTest, RequestsWithAcknowledgement) {
    struct Worker {
        FCEvent done;
        int handled = 0;
        static unsigned run(void* self) {
            auto& worker = *static_cast<Worker*>(self);
            MSG msg;
            while (platform::MessageQueue::current().get(msg)) {
                ++worker.handled;
                worker.done.set();
            }
            return 0;
        }
    } worker;
    worker.done.create(true, false);
    FCThread thread;
    thread.start(&Worker::run, &worker);
    for (int i = 0; i < 50; ++i) {
        // Reset before each post, so the wait only sees this round's acknowledgement.
        worker.done.reset();
        thread.post(REQUEST);
        ASSERT_EQ(worker.done.wait(5000), WAIT_OBJECT_0);
    }
    thread.post(WM_QUIT);
    thread.wait(5000);
    EXPECT_EQ(worker.handled, 50);
}

TEST(ThreadTest, SuspendedThreadRunsAfterResume) {
    std::atomic<bool> ran{false};
    FCThread thread;
    thread.setStackSize(256 * 1024);
    thread.start(
        [](void* flag) -> unsigned {
            static_cast<std::atomic<bool>*>(flag)->store(true);
            return 3;
        },
        &ran, CREATE_SUSPENDED);
    // Suspended but counted as running; the entry has not run, so a 20 ms wait times out.
    EXPECT_TRUE(thread.isSuspended());
    EXPECT_TRUE(thread.isRunning());
    EXPECT_EQ(thread.wait(20), WAIT_TIMEOUT);
    EXPECT_FALSE(ran.load());
    // resume gives 1 for the first resume, 0 once the thread is no longer suspended, and -1 on an
    // FCThread never started.
    EXPECT_EQ(thread.resume(), 1);
    EXPECT_FALSE(thread.isSuspended());
    EXPECT_EQ(thread.wait(5000), WAIT_OBJECT_0);
    EXPECT_TRUE(ran.load());
    // 3 is the entry's return value.
    EXPECT_EQ(thread.handle()->exitCode(), 3u);
    EXPECT_EQ(thread.resume(), 0);
    EXPECT_EQ(FCThread().resume(), -1);
}

TEST(ThreadTest, TerminatingLetsTheThreadGo) {
    std::atomic<bool> ran{false};
    FCThread suspended;
    suspended.start(
        [](void* flag) -> unsigned {
            static_cast<std::atomic<bool>*>(flag)->store(true);
            return 0;
        },
        &ran, CREATE_SUSPENDED);
    // Kept so the queue's closing can be observed after terminate.
    std::shared_ptr<platform::MessageQueue> queue =
        platform::MessageQueue::ofThread(suspended.id());
    ASSERT_TRUE(queue);
    // Terminated before any resume: the entry never runs, so ran stays false, and id becomes 0.
    suspended.terminate();
    EXPECT_EQ(suspended.id(), 0u);
    EXPECT_FALSE(suspended.isRunning());

    // A thread in a message loop is asked to end.
    Recorder recorder;
    FCThread looping;
    looping.start(&Recorder::run, &recorder);
    const DWORD loopId = looping.id();
    std::shared_ptr<platform::MessageQueue> loopQueue = platform::MessageQueue::ofThread(loopId);
    looping.terminate();
    // Both threads end: their queues close.
    for (int i = 0; i < 500 && !(queue->isClosed() && loopQueue->isClosed()); ++i) {
        platform::MessageQueue::current().waitMessage(10);
    }
    EXPECT_TRUE(queue->isClosed());
    EXPECT_TRUE(loopQueue->isClosed());
    EXPECT_FALSE(ran.load());
}

// Three entries throwing three different kinds of exception: a Diagnostic exception, a standard
// one, and a plain int.
unsigned throwDiagnostic(void*) {
    throw OutOfBoundException("FCBit", "thrown on purpose");
}
unsigned throwStandard(void*) {
    throw std::runtime_error("thrown on purpose");
}
unsigned throwOther(void*) {
    throw 42;
}

TEST(ThreadTest, ExceptionEscapingTheEntryEndsOnlyThatThread) {
    for (FCThread::Function entry : {&throwDiagnostic, &throwStandard, &throwOther}) {
        FCThread thread;
        ASSERT_TRUE(thread.start(entry, nullptr));
        const DWORD id = thread.id();
        EXPECT_EQ(thread.wait(5000), WAIT_OBJECT_0);
        EXPECT_FALSE(thread.isRunning());
        // Each ends its own thread with EXIT_BY_EXCEPTION and drops its queue, while this thread
        // carries on with the next kind.
        EXPECT_EQ(thread.handle()->exitCode(), platform::Thread::EXIT_BY_EXCEPTION);
        EXPECT_EQ(platform::MessageQueue::ofThread(id), nullptr);
    }
}

} // namespace
