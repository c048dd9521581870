// A scenario module whose entries name what does not exist: another module
// that is missing, and an entry that this module does not have.
#include "DemoLog.h"

#include "scenario/FCScenario.h"

#define TEST_EXPORT extern "C" __attribute__((visibility("default")))

TEST_EXPORT void toMissingModule(FCScenario* scenario) {
    demoLog("wayward: to a missing module");
    scenario->setNextModule("nowhere.dll");
    scenario->setNextEntry("anything");
}

TEST_EXPORT void toMissingEntry(FCScenario* scenario) {
    demoLog("wayward: to a missing entry");
    scenario->setNextEntry("noSuchEntry");
}
