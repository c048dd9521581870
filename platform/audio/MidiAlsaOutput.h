// MIDI output to an ALSA sequencer port (a hardware synthesizer, or a
// software one such as a FluidSynth or TiMidity server): the sequencer is
// opened for output, a source port is created and subscribed to the
// destination, and every message is sent at once as a direct event.
#pragma once

#include "platform/audio/MidiOutput.h"

#include <functional>
#include <mutex>
#include <optional>
#include <string_view>

struct _snd_seq;
struct snd_midi_event;
struct snd_seq_event;

namespace platform {

struct MidiPort {
    int client;
    int port;
    std::string clientName;
    std::string portName;
    bool operator==(const MidiPort&) const = default;
};

class MidiAlsaOutput : public MidiOutput {
public:
    // The ports that can be written to, in the sequencer's order, without
    // our own client and the system client; empty when there is no
    // sequencer.
    static std::vector<MidiPort> ports();
    // Null when there is no sequencer or the port cannot be subscribed to.
    static std::unique_ptr<MidiAlsaOutput> open(int client, int port);
    ~MidiAlsaOutput() override;

    bool shortMessage(DWORD message) override;
    bool longMessage(const std::uint8_t* data, std::size_t length) override;
    // All notes off and reset all controllers on the 16 channels.
    void reset() override;

    MidiAlsaOutput() = default;

private:
    bool send(const std::uint8_t* bytes, std::size_t length);
    // Sends the event from our port to its subscriber at once.
    bool deliver(snd_seq_event& event);

    _snd_seq* m_seq = nullptr;
    snd_midi_event* m_encoder = nullptr;
    int m_port = -1;
    std::mutex m_mutex;
};

// The port that a LUMIVEX_MIDI_PORT value names among `ports`:
// "client:port" by number; "alsa" for the first port that is not Midi
// Through; else the first whose port or client name equals the value, then
// the first whose names contain it, ignoring case. None for an empty value,
// "fluidsynth", or a value that names no port.
std::optional<MidiPort> chooseMidiPort(std::string_view setting,
                                       const std::vector<MidiPort>& ports);

// The output that a LUMIVEX_MIDI_PORT value asks for: the ALSA port it
// names, or what `fallback` opens when it is empty or "fluidsynth", or when
// the port is not there or does not open; the last case writes one line on
// standard error.
std::unique_ptr<MidiOutput>
openChosenMidiOutput(std::string_view setting,
                     const std::function<std::unique_ptr<MidiOutput>()>& fallback);

} // namespace platform
