// What is armed runs however the process ends: at exit and on a signal
// that ends it, which still ends it; disarmed, nothing runs.
#include "platform/display/ExitRestore.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <unistd.h>

namespace {

void sayRestored() {
    const char text[] = "desktop restored\n";
    (void)!::write(STDERR_FILENO, text, sizeof text - 1);
}

TEST(ExitRestoreDeathTest, RunsAtExit) {
    EXPECT_EXIT(
        {
            platform::ExitRestore::arm(&sayRestored);
            std::exit(3);
        },
        ::testing::ExitedWithCode(3), "desktop restored");
}

// The sanitizers take SIGSEGV for their own reports (the restore still runs,
// then they end the process their way), so a segmentation fault is tried
// only without them.
#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__)
constexpr int fatalSignals[] = {SIGABRT, SIGTERM, SIGINT};
#else
constexpr int fatalSignals[] = {SIGSEGV, SIGABRT, SIGTERM, SIGINT};
#endif

TEST(ExitRestoreDeathTest, RunsOnAFatalSignalWhichStillEndsTheProcess) {
    for (const int signal : fatalSignals) {
        EXPECT_EXIT(
            {
                platform::ExitRestore::arm(&sayRestored);
                std::raise(signal);
            },
            ::testing::KilledBySignal(signal), "desktop restored")
            << signal;
    }
}

TEST(ExitRestoreDeathTest, DisarmedNothingRunsAndTheSignalsAreAsBefore) {
    EXPECT_EXIT(
        {
            platform::ExitRestore::arm(&sayRestored);
            platform::ExitRestore::disarm();
            struct sigaction action {};
            sigaction(SIGTERM, nullptr, &action);
            if (action.sa_handler != SIG_DFL) {
                std::exit(1);
            }
            std::raise(SIGTERM);
        },
        ::testing::KilledBySignal(SIGTERM), "^$");
}

} // namespace
