// MIDI output: short messages packed as Windows does (status in the low
// byte, then the data bytes), long messages as bytes, and reset. Music
// plays through FluidSynth with the General MIDI SoundFont from Debian,
// rendered into the wave output's mixer, or through an ALSA sequencer port
// (MidiAlsaOutput) that the setting LUMIVEX_MIDI_PORT names; MidiRecorder
// keeps every message with its time for tests and tools.
#pragma once

#include "platform/WinTypes.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class MidiOutput {
public:
    virtual ~MidiOutput() = default;
    virtual bool shortMessage(DWORD message) = 0;
    virtual bool longMessage(const std::uint8_t* data, std::size_t length) = 0;
    virtual void reset() = 0;
};

// The SoundFont used for General MIDI: LUMIVEX_SOUNDFONT when set, else the
// first one found among Debian's (TimGM6mb first); empty when none exists.
std::string generalMidiSoundFont();
// The output of the player: the ALSA sequencer port that LUMIVEX_MIDI_PORT
// names ("client:port", a part of the port's or its client's name, or
// "alsa" for the first port that is not Midi Through); FluidSynth rendering
// into the wave output's mixer when it is unset or "fluidsynth", or when
// the port does not open (one line on standard error says so). Headless,
// FluidSynth into the mixer, or a MidiRecorder without a SoundFont. Null
// when nothing can be opened.
std::unique_ptr<MidiOutput> openMidiOutput();

} // namespace platform
