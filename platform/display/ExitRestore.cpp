/*
 * Runs an armed restore function once, either at normal exit through atexit or from a handler on
 * each ending signal. In the signal case the handler restores, then reinstalls the signal's
 * earlier handler and raises the signal again. arm installs the handlers once, and later calls
 * only swap the function. disarm gives the earlier handlers back.
 */
#include "platform/display/ExitRestore.h"

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <iterator>

namespace platform {

namespace {

constexpr int endingSignals[] = {SIGHUP, SIGINT,  SIGQUIT, SIGILL, SIGABRT,
                                 SIGFPE, SIGSEGV, SIGBUS,  SIGTERM};

std::atomic<void (*)()> armed{nullptr};
// Indexed in step with endingSignals, holding each signal's handler from before arm.
struct sigaction earlier[std::size(endingSignals)];
bool handlersInstalled = false; // changed only by arm and disarm

void onEndingSignal(int signal) {
    ExitRestore::runNow();
    for (std::size_t i = 0; i < std::size(endingSignals); ++i) {
        if (endingSignals[i] == signal) {
            // Without SA_NODEFER the signal stays blocked inside this handler, so the raise below
            // takes effect with the earlier handler once this one returns.
            sigaction(signal, &earlier[i], nullptr);
        }
    }
    std::raise(signal);
}

void atExit() {
    ExitRestore::runNow();
}

} // namespace

void ExitRestore::arm(void (*restore)()) {
    // The static initialiser registers atExit once per process, however often arm runs.
    static const bool exitHandled = std::atexit(atExit) == 0;
    (void)exitHandled;
    armed = restore;
    if (handlersInstalled) {
        return;
    }
    struct sigaction action {};
    action.sa_handler = onEndingSignal;
    sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < std::size(endingSignals); ++i) {
        sigaction(endingSignals[i], &action, &earlier[i]);
    }
    handlersInstalled = true;
}

void ExitRestore::disarm() {
    armed = nullptr;
    if (!handlersInstalled) {
        return;
    }
    for (std::size_t i = 0; i < std::size(endingSignals); ++i) {
        sigaction(endingSignals[i], &earlier[i], nullptr);
    }
    handlersInstalled = false;
}

void ExitRestore::runNow() {
    // exchange clears the function as it reads it, so exit and a signal arriving together still
    // run it at most once.
    if (void (*restore)() = armed.exchange(nullptr)) {
        restore();
    }
}

} // namespace platform
