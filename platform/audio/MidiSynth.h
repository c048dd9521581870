// FluidSynth with a General MIDI SoundFont: plays MIDI messages live on the
// default audio device, or renders them offline into 44.1 kHz stereo.
#pragma once

#include "platform/audio/MidiOutput.h"

#include <mutex>

struct _fluid_hashtable_t;
struct _fluid_synth_t;
struct _fluid_audio_driver_t;

namespace platform {

struct MidiEvent;

class MidiSynth : public MidiOutput {
public:
    // Null when there is no SoundFont or FluidSynth cannot start; live
    // needs an audio device.
    static std::unique_ptr<MidiSynth> create(bool live);
    ~MidiSynth() override;

    bool shortMessage(DWORD message) override;
    bool longMessage(const std::uint8_t* data, std::size_t length) override;
    void reset() override;

    // Plays the events at their times and returns the sound, with `tailMs`
    // after the last event.
    std::vector<std::int16_t> render(const std::vector<MidiEvent>& events, unsigned tailMs);

    MidiSynth() = default;

private:
    void write(std::vector<std::int16_t>& out, std::size_t frames);

    _fluid_hashtable_t* m_settings = nullptr;
    _fluid_synth_t* m_synth = nullptr;
    _fluid_audio_driver_t* m_driver = nullptr;
    std::mutex m_mutex;
};

} // namespace platform
