// The first scenario module: an opening that waits for the player, then a
// choice that repeats itself until the player presses Esc and the game moves
// on to the second module.
#include "Demo.h"
#include "DemoLog.h"
#include "DemoSound.h"

#include "platform/input/KeyTable.h"
#include "platform/system/Clock.h"
#include "scenario/FCOasys.h"
#include "scenario/FCScenario.h"

#define DEMO_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// An object of this module that lives on after the game has moved to the
// second module: the system keeps this module loaded for it and tells it
// when the game ends.
class Bookmark : public FCSignature {
public:
    Bookmark() : FCSignature("bookmark") {}
    int kind() const override { return FCScenario::endingObjectKind; }
    void end(int reason) override { demoLog("bookmark: end %d", reason); }
};

// A click that is still held once it answered is a drag: where it ends is
// told in the game window's coordinates, negative past its left or top edge.
void followDrag(FCScenario* scenario) {
    const auto held = [] { return (platform::getAsyncKeyState(VK_LBUTTON) & 0x8000) != 0; };
    if (!held()) {
        return;
    }
    for (int waited = 0; held() && waited < 10000; waited += 10) {
        platform::sleep(10);
    }
    POINT point{};
    platform::getCursorPos(&point);
    platform::screenToClient(scenario->host()->topLevelWindow(false), &point);
    demoLog("opening: the press ended at (%d, %d)", int(point.x), int(point.y));
}

} // namespace

DEMO_EXPORT void opening(FCScenario* scenario) {
    *scenario->stringRegisters().item(demo::titleRegister) = demo::chapterTitle;
    scenario->addObject(new Bookmark, true);
    // A picture that cannot be read shows as a small blue square.
    scenario->host()->showPicture("title.png");
    demoSound::startMusic(scenario);
    demoSound::speak(scenario);
    demoLog("opening: title, music and voice");
    demoLog("opening: waiting (click, Enter or Space)");
    const int answer = scenario->host()->waitInput(demo::patience, 1, false);
    *scenario->registers().item(demo::openingAnswer) = answer;
    demoLog("opening: answer %d", answer);
    followDrag(scenario);
    scenario->setNextEntry("choice");
}

// Leaves the next entry as it is, so that it runs again, until Esc.
DEMO_EXPORT void choice(FCScenario* scenario) {
    demoLog("choice: waiting (Enter again, Esc goes on)");
    const int answer = scenario->host()->waitInput(demo::patience, 1, false);
    ++*scenario->registers().item(demo::choiceCount);
    demoLog("choice: answer %d", answer);
    if (answer == demo::enter) {
        demoSound::speak(scenario);
    } else {
        scenario->setNextModule("scene2.dll");
        scenario->setNextEntry("second");
    }
}

// Ends the game at once: the entry to name in "Lumivex.ini" when only the
// way in and out is wanted (timing a start).
DEMO_EXPORT void curtain(FCScenario* scenario) {
    demoLog("curtain");
    scenario->setNextEntry("");
}
