// Cross-thread sends and posts through the message queues, side by side with
// the same exchange on a bare mutex and condition variable (the limit).

#include "platform/system/MessageQueue.h"
#include "platform/system/Thread.h"

#include <benchmark/benchmark.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace {

using platform::MessageQueue;

// A message number above WM_USER, so it cannot collide with the system's own messages.
constexpr UINT PING = WM_USER + 1;

// Returns wParam + 1, so each result depends on the value sent.
LRESULT answer(HWND, UINT, WPARAM wParam, LPARAM) {
    return LRESULT(wParam + 1);
}

// A worker that serves sends until WM_QUIT.
std::shared_ptr<platform::Thread> startServer() {
    // answer is installed in the message hooks before the server thread starts.
    platform::setMessageHooks({&answer, nullptr, nullptr});
    return platform::Thread::start(
        [] {
            MSG msg;
            // The loop body is empty; the loop ends only when get returns false.
            while (MessageQueue::current().get(msg)) {
            }
            return DWORD(0);
        },
        0, false);
}

void stopServer(platform::Thread& server) {
    // Posts WM_QUIT and then waits for the thread to end, so no server outlives its benchmark.
    MessageQueue::ofThread(server.id())->post(nullptr, WM_QUIT, 0, 0);
    platform::waitForSingleObject(server, INFINITE);
}

void BM_SendRoundTrip(benchmark::State& state) {
    auto server = startServer();
    auto queue = MessageQueue::ofThread(server->id());
    WPARAM i = 0;
    for (auto _ : state) {
        LRESULT result = 0;
        // i++ gives every send a different wParam.
        queue->send(nullptr, PING, i++, 0, &result);
        benchmark::DoNotOptimize(result);
    }
    stopServer(*server);
}
// Real time is used because much of a round trip is spent waiting for the other thread, which the
// calling thread's processor time would not show.
BENCHMARK(BM_SendRoundTrip)->UseRealTime();

// The limit: one request and one answer over a mutex and two condition
// variables.
void BM_ConditionVariableRoundTrip(benchmark::State& state) {
    std::mutex mutex;
    std::condition_variable requested, answered;
    bool hasRequest = false, hasAnswer = false, quit = false;
    std::thread server([&] {
        // The server holds the lock except while waiting, so its wait and the test of its flags
        // cannot interleave with the client's.
        std::unique_lock lock(mutex);
        for (;;) {
            // The predicate catches a request that was set before the server began waiting, and
            // spurious wakeups.
            requested.wait(lock, [&] { return hasRequest || quit; });
            if (quit) {
                return;
            }
            hasRequest = false;
            hasAnswer = true;
            answered.notify_one();
        }
    });
    for (auto _ : state) {
        std::unique_lock lock(mutex);
        hasRequest = true;
        requested.notify_one();
        // Waiting releases the lock, which lets the server take it and answer.
        answered.wait(lock, [&] { return hasAnswer; });
        // The answer flag is cleared so the next iteration waits for a fresh answer.
        hasAnswer = false;
    }
    {
        // quit is set under the lock, so the server cannot test its predicate between the change
        // and the notify and miss it.
        std::lock_guard lock(mutex);
        quit = true;
    }
    requested.notify_one();
    server.join();
}
BENCHMARK(BM_ConditionVariableRoundTrip)->UseRealTime();

void BM_PostAndPeek(benchmark::State& state) {
    // Posting to and peeking this thread's own queue involves no other thread, so this measures
    // queue work alone.
    MessageQueue& queue = MessageQueue::current();
    MSG msg;
    for (auto _ : state) {
        queue.post(nullptr, PING, 1, 0);
        // PM_REMOVE takes the message out again, so the queue never grows across iterations.
        queue.peek(msg, nullptr, 0, 0, PM_REMOVE);
        benchmark::DoNotOptimize(msg);
    }
}
BENCHMARK(BM_PostAndPeek);

// The limit: a deque under a mutex.
void BM_DequeUnderMutex(benchmark::State& state) {
    std::mutex mutex;
    std::deque<MSG> messages;
    MSG msg{};
    for (auto _ : state) {
        {
            // Two separate locks stand for the separate post and peek, each of which takes the
            // lock.
            std::lock_guard lock(mutex);
            messages.push_back(MSG{nullptr, PING, 1, 0, 0, {0, 0}});
        }
        std::lock_guard lock(mutex);
        msg = messages.front();
        messages.pop_front();
        benchmark::DoNotOptimize(msg);
    }
}
BENCHMARK(BM_DequeUnderMutex);

} // namespace

BENCHMARK_MAIN();
