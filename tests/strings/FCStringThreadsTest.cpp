/*
 * Tests FCString's reference counting and copy-on-write while several threads copy one shared rep,
 * and checks that each thread keeps its own last error. It also checks that message boxes from
 * several threads all reach the headless transcript.
 */
#include "foundation/FCString.h"
#include "platform/dialogs/MessageBox.h"
#include "platform/system/SystemError.h"
#include "platform/dialogs/headless/HeadlessDialogs.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

TEST(FCStringThreads, CopyOnWriteKeepsEachHolderSeparate) {
    FCString original("shared");
    std::vector<std::thread> threads;
    std::vector<FCString> results(2);
    for (int t = 0; t < 2; ++t) {
        // Each thread starts with its own copy that shares original's rep. Its loop copies,
        // appends one letter and reassigns, so after 2000 rounds that copy holds 6+2000 bytes.
        threads.emplace_back([&original, &results, t, copy = FCString(original)]() mutable {
            for (int i = 0; i < 2000; ++i) {
                FCString again(copy);
                again.append(t ? "b" : "a");
                FCString other(original.text());
                // Only private copies are changed; original is only read.
                other.toUpper();
                copy = again;
            }
            results[t] = copy;
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    EXPECT_STREQ(original.text(), "shared");
    // With every copy gone, the count is back to 1, so no increment or decrement was lost.
    EXPECT_EQ(original.rep()->count(), 1);
    EXPECT_EQ(results[0].length(), 6 + 2000);
    EXPECT_EQ(results[1].text()[6], 'b');
}

TEST(FCStringThreads, SharedRepresentationSurvivesCopiesOnManyThreads) {
    FCString original("text");
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&original] {
            for (int i = 0; i < 10000; ++i) {
                FCString copy(original);
                FCString second;
                second = copy;
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(original.rep()->count(), 1);
}

TEST(FCStringThreads, LastErrorBelongsToEachThread) {
    platform::setLastError(5);
    std::thread([] {
        // A new thread starts with last error 0, and its own setting leaves the main thread's 5 in
        // place.
        EXPECT_EQ(platform::lastError(), 0u);
        platform::setLastError(32);
    }).join();
    EXPECT_EQ(platform::lastError(), 5u);
}

TEST(FCStringThreads, MessageBoxesFromSeveralThreads) {
    auto& dialogs = platform::HeadlessDialogs::instance();
    dialogs.clearTranscript();
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([] {
            for (int i = 0; i < 5; ++i) {
                // No answer is queued, so each yes/no box takes IDNO.
                EXPECT_EQ(platform::messageBox(nullptr, "x", "y", MB_YESNO), IDNO);
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    // Four threads with five boxes each give 20 recorded boxes.
    EXPECT_EQ(dialogs.transcript().size(), 20u);
}
