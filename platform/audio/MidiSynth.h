// FluidSynth with a General MIDI SoundFont, as a synthesizer without an
// audio driver of its own: live, it is a stream of the wave output's mixer
// that sounds the messages as they come; offline, it renders timed
// messages into 44.1 kHz stereo.
#pragma once

#include "platform/audio/MidiOutput.h"
#include "platform/audio/MixerStream.h"

#include <mutex>

struct _fluid_hashtable_t;
struct _fluid_synth_t;

namespace platform {

struct MidiEvent;

class MidiSynth : public MidiOutput, public MixerStream {
public:
    enum class Mode { Live, Offline };
    // Null when there is no SoundFont or FluidSynth cannot start. Live, it
    // is attached to the mixer streams until it is destroyed.
    static std::unique_ptr<MidiSynth> create(Mode mode);
    ~MidiSynth() override;

    bool shortMessage(DWORD message) override;
    bool longMessage(const std::uint8_t* data, std::size_t length) override;
    void reset() override;
    bool mixInto(std::int32_t* mix, std::size_t frames) override;

    // Plays the events at their times and returns the sound, with `tailMs`
    // after the last event.
    std::vector<std::int16_t> render(const std::vector<MidiEvent>& events, unsigned tailMs);

    MidiSynth() = default;

private:
    void write(std::vector<std::int16_t>& out, std::size_t frames);

    _fluid_hashtable_t* m_settings = nullptr;
    _fluid_synth_t* m_synth = nullptr;
    std::vector<std::int16_t> m_rendered;
    std::mutex m_mutex;
};

} // namespace platform
