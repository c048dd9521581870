/*
 * write copies each buffer into a queue guarded by m_mutex. SDL2's audio thread calls pull, whose
 * fill copies samples out of the front buffers and fills any shortfall with silence. fill then
 * reports each buffer it used up through the done callback, after the lock is released. Each
 * output that opened is listed in openOutputs, so deviceRemoved can mark it removed and hand its
 * queue back through reset.
 */
#include "platform/audio/sdl/AudioSdlOutput.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace platform {

namespace {

bool startAudio() {
    return SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
}

// The open outputs, for the removal notices that come by SDL2's event queue.
std::mutex openOutputsLock;
std::vector<AudioSdlOutput*> openOutputs;

} // namespace

AudioSdlOutput::AudioSdlOutput(Done done) : m_done(std::move(done)) {}

std::unique_ptr<AudioSdlOutput> AudioSdlOutput::open(const char* deviceName, Done done) {
    if (!startAudio())
        return nullptr;
    auto output = std::make_unique<AudioSdlOutput>(std::move(done));
    SDL_AudioSpec wanted{};
    wanted.freq = AUDIO_OUTPUT_RATE;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 2;
    // SDL2 is asked for 1024 frames per callback: 1024 × 2 channels × 2 bytes gives 4096 bytes to
    // pull.
    wanted.samples = 1024;
    wanted.callback = pull;
    wanted.userdata = output.get();
    output->m_device = SDL_OpenAudioDevice(deviceName, 0, &wanted, nullptr, 0);
    if (output->m_device == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // The device opens paused. Unpausing starts the callback, which plays silence until the first
    // write.
    SDL_PauseAudioDevice(output->m_device, 0);
    // Registered only after the open succeeds, so deviceRemoved only meets outputs that hold a
    // device.
    std::lock_guard guard(openOutputsLock);
    openOutputs.push_back(output.get());
    return output;
}

std::vector<AudioDeviceInfo> AudioSdlOutput::devices() {
    std::vector<AudioDeviceInfo> list;
    if (!startAudio())
        return list;
    int count = SDL_GetNumAudioDevices(0);
    for (int i = 0; i < count; ++i)
        if (const char* name = SDL_GetAudioDeviceName(i, 0)) {
            SDL_AudioSpec spec{};
            // Falls back to two channels when the device's spec cannot be read.
            WORD channels = SDL_GetAudioDeviceSpec(i, 0, &spec) == 0 ? WORD(spec.channels) : 2;
            // SDL2 converts to whatever the device takes, so every device plays our format.
            list.push_back({i, name, channels, true, 0});
        }
    // Balances the startAudio above, since listing opens nothing.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return list;
}

bool AudioSdlOutput::defaultOpens() {
    // The temporary output closes its device again as soon as the result is tested.
    return open(nullptr, [](std::uintptr_t) {}) != nullptr;
}

void AudioSdlOutput::deviceRemoved(SDL_AudioDeviceID id) {
    std::lock_guard guard(openOutputsLock);
    for (AudioSdlOutput* output : openOutputs)
        if (output->m_device == id) {
            output->m_removed = true;
            // This runs with openOutputsLock held, so the done callbacks of the handed-back
            // buffers run under it too.
            output->reset();
        }
}

AudioSdlOutput::~AudioSdlOutput() {
    // m_device stays 0 when the open failed, and such an output was never added to openOutputs.
    if (m_device != 0) {
        std::lock_guard guard(openOutputsLock);
        std::erase(openOutputs, this);
    }
    SDL_CloseAudioDevice(m_device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool AudioSdlOutput::write(const std::int16_t* samples, std::size_t frames, std::uintptr_t tag) {
    // A device that was unplugged stops; SDL2 then no longer pulls buffers,
    // so the caller must go on without it.
    if (m_removed || SDL_GetAudioDeviceStatus(m_device) == SDL_AUDIO_STOPPED)
        return false;
    // The samples are copied, so the caller may reuse its memory as soon as write returns.
    std::lock_guard guard(m_mutex);
    m_buffers.push_back({std::vector<std::int16_t>(samples, samples + frames * 2), tag});
    return true;
}

void AudioSdlOutput::reset() {
    std::deque<Buffer> dropped;
    {
        std::lock_guard guard(m_mutex);
        dropped.swap(m_buffers);
    }
    for (const Buffer& buffer : dropped)
        m_done(buffer.tag);
}

void AudioSdlOutput::pull(void* self, Uint8* stream, int bytes) {
    // SDL2 gives the length in bytes; with 16-bit samples, 4096 bytes are 2048 samples.
    static_cast<AudioSdlOutput*>(self)->fill(reinterpret_cast<std::int16_t*>(stream),
                                             std::size_t(bytes) / 2);
}

void AudioSdlOutput::fill(std::int16_t* out, std::size_t samples) {
    std::vector<std::uintptr_t> finished;
    {
        std::lock_guard guard(m_mutex);
        while (samples > 0 && !m_buffers.empty()) {
            Buffer& buffer = m_buffers.front();
            // Takes at most what is left of the front buffer. Wanting 2048 with 1500 left takes
            // those 1500, finishes that buffer, then takes 548 from the next.
            std::size_t n = std::min(samples, buffer.samples.size() - buffer.consumed);
            std::memcpy(out, buffer.samples.data() + buffer.consumed, n * 2);
            out += n;
            samples -= n;
            buffer.consumed += n;
            if (buffer.consumed == buffer.samples.size()) {
                finished.push_back(buffer.tag);
                m_buffers.pop_front();
            }
        }
    }
    // Whatever the queue could not fill plays as silence.
    std::memset(out, 0, samples * 2);
    // Called outside m_mutex, so a callback may write the next buffer.
    for (std::uintptr_t tag : finished)
        m_done(tag);
}

} // namespace platform
