// A resident module whose start and whose error handler both fail: the game
// must still reach "EXIT_ENTRY" and end in order.
#include "DemoLog.h"

#include "foundation/Diagnostic.h"

#include <stdexcept>

class FCScenario;

#define TEST_EXPORT extern "C" __attribute__((visibility("default")))

TEST_EXPORT int INIT_ENTRY(FCScenario*, const char*, int, int, int) {
    demoLog("INIT_ENTRY failing");
    throw Diagnostic("failing - INIT_ENTRY", "start failed");
}

TEST_EXPORT void EXCEPTION_ENTRY(FCScenario*, int, int, int, int) {
    demoLog("EXCEPTION_ENTRY failing");
    throw std::runtime_error("error handler failed");
}

TEST_EXPORT void EXIT_ENTRY(FCScenario*, int, int, int, int) {
    demoLog("EXIT_ENTRY reached");
}
