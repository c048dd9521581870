// The resident module: the game's set-up and its two ways out.
#include "Demo.h"
#include "DemoLog.h"

#include "scenario/FCScenario.h"

// extern "C" keeps the entry names unmangled, and default visibility exports them even when other
// symbols are hidden.
#define DEMO_EXPORT extern "C" __attribute__((visibility("default")))

DEMO_EXPORT int INIT_ENTRY(FCScenario* scenario, const char* userFolder, int, int, int) {
    scenario->setup("LumivexDemo", 8, 4, 4, 0, userFolder);
    const int runs = *scenario->systemRegisters().item(demo::runsRegister) + 1;
    // The count read from the system register plus one is written back, so the first log shows the
    // stored count plus 1.
    scenario->setSystemRegister(demo::runsRegister, runs, true);
    demoLog("INIT_ENTRY run %d", runs);
    return 0;
}

DEMO_EXPORT void EXCEPTION_ENTRY(FCScenario* scenario, int, int, int, int) {
    demoLog("EXCEPTION_ENTRY");
}

// Reports in one line the three answers and the run count as the game ends, for the tests that
// read the log.
DEMO_EXPORT void EXIT_ENTRY(FCScenario* scenario, int, int, int, int) {
    demoLog("EXIT_ENTRY opening=%d choices=%d second=%d runs=%d",
            *scenario->registers().item(demo::openingAnswer),
            *scenario->registers().item(demo::choiceCount),
            *scenario->registers().item(demo::secondAnswer),
            *scenario->systemRegisters().item(demo::runsRegister));
}
