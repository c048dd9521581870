#pragma once

class FCScenario;

// The demo's sounds, played through the scenario object's devices from the
// files in the game folder.
namespace demoSound {

// The music track loops until it is faded out; the voice plays once.
void startMusic(FCScenario* scenario);
void fadeOutMusic(FCScenario* scenario);
void speak(FCScenario* scenario);
// The MIDI piece fades in and plays to its end (cleanup stops it earlier).
void startTune(FCScenario* scenario);

} // namespace demoSound
