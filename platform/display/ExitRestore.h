// Gives something back however the process ends: while armed, the restore
// function runs once at exit, or on a fatal or terminating signal before
// the signal takes its usual course. A switched display mode uses it, since
// the desktop would otherwise keep the game's mode after a crash.
#pragma once

namespace platform {

class ExitRestore {
public:
    // The function must be safe to call from a signal handler as far as the
    // desktop allows; arming again replaces it.
    static void arm(void (*restore)());
    // Nothing runs any more; the signals get their earlier handlers back.
    static void disarm();
    // Runs the armed function now; it does not run again.
    static void runNow();
};

} // namespace platform
