// The second scenario module: checks what the first one left, shows its
// stage of layers, waits for raw input (the wheel, a key; "E" raises an
// error), then for nothing until a short time-out, and ends the game.
#include "Demo.h"
#include "DemoLog.h"
#include "DemoSound.h"
#include "DemoStage.h"

#include "foundation/Diagnostic.h"
#include "scenario/FCOasys.h"
#include "scenario/FCScenario.h"

#include <cstring>

#define DEMO_EXPORT extern "C" __attribute__((visibility("default")))

DEMO_EXPORT void second(FCScenario* scenario) {
    const bool kept = std::strcmp(scenario->stringRegisters().item(demo::titleRegister)->text(),
                                  demo::chapterTitle) == 0;
    demoLog("second: title %s", kept ? "kept" : "lost");
    demoSound::fadeOutMusic(scenario);
    demoSound::startTune(scenario);
    demoLog("second: tune %s", scenario->midi().isPlaying() ? "playing" : "silent");
    demoStage::show(scenario);
    demoLog("second: waiting (wheel or a key; E raises an error)");
    const int answer = scenario->host()->waitInput(demo::patience, 0, false);
    *scenario->registers().item(demo::secondAnswer) = answer;
    demoLog("second: answer 0x%X", unsigned(answer));
    if (answer == demo::errorKey) {
        throw Diagnostic("demo - second", "The demo raises an error on purpose.");
    }
    scenario->setNextEntry("interlude");
}

DEMO_EXPORT void interlude(FCScenario* scenario) {
    demoLog("interlude: waiting 0.5 s");
    const int answer = scenario->host()->waitInput(500, 1, true);
    demoLog("interlude: answer %d", answer);
    scenario->setNextEntry("");
}
