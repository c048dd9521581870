/*
 * Plays the demo's sound files on two fixed channels of the scenario's wave device, so fading the
 * music leaves the voice alone. The MIDI piece goes through the scenario's MIDI player.
 */
#include "DemoSound.h"

#include "scenario/FCScenario.h"

namespace {

constexpr int musicChannel = 0;
constexpr int voiceChannel = 1;
constexpr int musicFadeMs = 400;
constexpr int tuneFadeMs = 300;

void play(FCScenario* scenario, int channel, const char* file, bool loop) {
    FCWaveChannel::OpenRequest request;
    request.file = file;
    // Without the Loop flag the file plays once.
    request.flags = loop ? std::uint32_t(FCWaveChannel::Loop) : 0u;
    FCWaveDevice& device = scenario->waveDevice();
    device.play(channel, request);
    device.start(channel, false);
}

} // namespace

namespace demoSound {

void startMusic(FCScenario* scenario) {
    play(scenario, musicChannel, "music.ogg", true);
}

void fadeOutMusic(FCScenario* scenario) {
    scenario->waveDevice().fade(musicChannel, 0, 0, musicFadeMs);
}

void speak(FCScenario* scenario) {
    play(scenario, voiceChannel, "voice.wav", false);
}

void startTune(FCScenario* scenario) {
    FCMidi& midi = scenario->midi();
    midi.setFileName("tune.mid");
    midi.play(FCMidi::fadeInMode, tuneFadeMs);
}

} // namespace demoSound
