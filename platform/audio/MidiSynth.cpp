/*
 * Plays MIDI through FluidSynth and chooses the SoundFont and the MIDI output the player uses.
 * create loads the General MIDI SoundFont into a 44.1 kHz synth and, in Live mode, attaches it to
 * MixerStreams; mixInto adds rendered frames into a 32-bit mix, while render plays a timed event
 * list straight into a sample buffer. Messages, reset and mixing share one mutex, so no two
 * callers touch the synth at once.
 */
#include "platform/audio/MidiSynth.h"

#include "platform/Backend.h"
#include "platform/audio/AudioOutput.h"
#include "platform/audio/MidiAlsaOutput.h"
#include "platform/audio/MidiRecorder.h"

#include <cstdlib>
#include <fluidsynth.h>
#include <sys/stat.h>

namespace platform {

namespace {

// FluidSynth's default gain (0.2) is too quiet beside the game's wave sounds.
constexpr double gain = 0.8;

// Only a regular file counts; a directory or a missing path gives false.
bool exists(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

} // namespace

std::string generalMidiSoundFont() {
    // A set but missing LUMIVEX_SOUNDFONT gives empty, without falling back to Debian's files.
    if (const char* chosen = std::getenv("LUMIVEX_SOUNDFONT"); chosen && *chosen)
        return exists(chosen) ? chosen : "";
    for (const char* path :
         {"/usr/share/sounds/sf2/TimGM6mb.sf2", "/usr/share/sounds/sf2/default-GM.sf2",
          "/usr/share/sounds/sf2/FluidR3_GM.sf2"})
        if (exists(path))
            return path;
    return "";
}

std::unique_ptr<MidiOutput> openMidiOutput() {
    auto synth = []() -> std::unique_ptr<MidiOutput> {
        return MidiSynth::create(MidiSynth::Mode::Live);
    };
    // On the desktop a MidiRecorder is never made; the result is null when the chosen port fails
    // and no SoundFont exists.
    if (!isHeadless()) {
        const char* port = std::getenv("LUMIVEX_MIDI_PORT");
        return openChosenMidiOutput(port ? port : "", synth);
    }
    // Headless music is heard in the captured wave output; without a
    // SoundFont the messages are at least kept.
    if (std::unique_ptr<MidiOutput> live = synth())
        return live;
    return std::make_unique<MidiRecorder>();
}

std::unique_ptr<MidiSynth> MidiSynth::create(Mode mode) {
    std::string soundFont = generalMidiSoundFont();
    if (soundFont.empty())
        return nullptr;
    // A null handler silences these three levels; error messages are left as they are.
    fluid_set_log_function(FLUID_WARN, nullptr, nullptr);
    fluid_set_log_function(FLUID_INFO, nullptr, nullptr);
    fluid_set_log_function(FLUID_DBG, nullptr, nullptr);
    auto synth = std::make_unique<MidiSynth>();
    synth->m_settings = new_fluid_settings();
    // Each early return drops the partly built synth, and its destructor frees whatever was made.
    if (!synth->m_settings)
        return nullptr;
    // Matches AUDIO_OUTPUT_RATE, so rendered frames need no resampling.
    fluid_settings_setnum(synth->m_settings, "synth.sample-rate", 44100.0);
    fluid_settings_setnum(synth->m_settings, "synth.gain", gain);
    synth->m_synth = new_fluid_synth(synth->m_settings);
    if (!synth->m_synth || fluid_synth_sfload(synth->m_synth, soundFont.c_str(), 1) == FLUID_FAILED)
        return nullptr;
    if (mode == Mode::Live)
        MixerStreams::attach(*synth);
    return synth;
}

MidiSynth::~MidiSynth() {
    MixerStreams::detach(*this);
    if (m_synth)
        delete_fluid_synth(m_synth);
    if (m_settings)
        delete_fluid_settings(m_settings);
}

bool MidiSynth::shortMessage(DWORD message) {
    std::lock_guard guard(m_mutex);
    // Data bytes are cut to 7 bits and the channel is the low nibble of the status.
    int status = message & 0xFF, data1 = message >> 8 & 0x7F, data2 = message >> 16 & 0x7F;
    int channel = status & 0x0F;
    switch (status & 0xF0) {
    case 0x80:
        // Releasing a note that no longer sounds is not an error.
        fluid_synth_noteoff(m_synth, channel, data1);
        return true;
    case 0x90:
        // A note on with velocity 0 is a note off in MIDI, and counts as success.
        if (data2 == 0)
            fluid_synth_noteoff(m_synth, channel, data1);
        return data2 == 0 || fluid_synth_noteon(m_synth, channel, data1, data2) == FLUID_OK;
    case 0xA0:
        return fluid_synth_key_pressure(m_synth, channel, data1, data2) == FLUID_OK;
    case 0xB0:
        return fluid_synth_cc(m_synth, channel, data1, data2) == FLUID_OK;
    case 0xC0:
        return fluid_synth_program_change(m_synth, channel, data1) == FLUID_OK;
    case 0xD0:
        return fluid_synth_channel_pressure(m_synth, channel, data1) == FLUID_OK;
    case 0xE0:
        // The two 7-bit bytes form one 14-bit value: data1 0x00 and data2 0x40 give 0x2000 (8192),
        // the centre.
        return fluid_synth_pitch_bend(m_synth, channel, data1 | data2 << 7) == FLUID_OK;
    default:
        // System messages are ignored and reported as sent.
        return true;
    }
}

bool MidiSynth::longMessage(const std::uint8_t* data, std::size_t length) {
    // FluidSynth takes system exclusive data without its F0 and F7 bytes.
    if (length < 2 || data[0] != 0xF0)
        return true;
    // The final F7 is dropped only when present: F0 41 10 F7 (length 4) passes two bytes, and F0
    // 41 10 (length 3) also passes two.
    std::size_t inner = length - 1 - (data[length - 1] == 0xF7);
    std::lock_guard guard(m_mutex);
    return fluid_synth_sysex(m_synth, reinterpret_cast<const char*>(data + 1), int(inner), nullptr,
                             nullptr, nullptr, 0) == FLUID_OK;
}

void MidiSynth::reset() {
    std::lock_guard guard(m_mutex);
    fluid_synth_system_reset(m_synth);
}

bool MidiSynth::mixInto(std::int32_t* mix, std::size_t frames) {
    std::lock_guard guard(m_mutex);
    // Clearing keeps the buffer's capacity for the next call; samples are added into 32-bit
    // values, so several sources can be summed without wrapping at 16 bits.
    m_rendered.clear();
    write(m_rendered, frames);
    for (std::size_t i = 0; i < m_rendered.size(); ++i)
        mix[i] += m_rendered[i];
    return true;
}

void MidiSynth::write(std::vector<std::int16_t>& out, std::size_t frames) {
    std::size_t start = out.size();
    // Appends frames * 2 interleaved samples, left at even and right at odd positions; zero frames
    // adds nothing.
    out.resize(start + frames * 2);
    if (frames > 0)
        fluid_synth_write_s16(m_synth, int(frames), out.data() + start, 0, 2, out.data() + start, 1,
                              2);
}

std::vector<std::int16_t> MidiSynth::render(const std::vector<MidiEvent>& events, unsigned tailMs) {
    std::vector<std::int16_t> out;
    // Frames are counted from absolute times so that no rounding adds up.
    auto framesAt = [](std::uint64_t ms) { return std::size_t(ms * AUDIO_OUTPUT_RATE / 1000); };
    std::uint64_t lastMs = 0;
    for (const MidiEvent& event : events) {
        // Events at the same or an earlier time render nothing before them and are applied at
        // once.
        if (event.time > lastMs) {
            write(out, framesAt(event.time) - out.size() / 2);
            lastMs = event.time;
        }
        if (event.bytes.empty())
            continue;
        // Bytes starting with F0 go as system exclusive; others are packed as a Windows short
        // message, with missing bytes taken as 0.
        if (event.bytes[0] == 0xF0)
            longMessage(event.bytes.data(), event.bytes.size());
        else
            shortMessage(DWORD(event.bytes[0]) |
                         DWORD(event.bytes.size() > 1 ? event.bytes[1] : 0) << 8 |
                         DWORD(event.bytes.size() > 2 ? event.bytes[2] : 0) << 16);
    }
    // The tail plays on after the last event: with lastMs 25 and tailMs 500, framesAt(525) is
    // 23152, so the buffer ends with 23152 frames.
    write(out, framesAt(lastMs + tailMs) - out.size() / 2);
    return out;
}

} // namespace platform
