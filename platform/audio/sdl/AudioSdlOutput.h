// Wave output through SDL2 audio: the device pulls queued buffers in order
// from its own thread and reports each one done when it has taken all of it.
#pragma once

#include "platform/audio/AudioOutput.h"

#include <SDL2/SDL.h>
#include <atomic>
#include <deque>
#include <mutex>

namespace platform {

class AudioSdlOutput : public AudioOutput {
public:
    // Null when SDL2 cannot open the device (for example without a sound server).
    static std::unique_ptr<AudioSdlOutput> open(const char* deviceName, Done done);
    static std::vector<AudioDeviceInfo> devices();
    // Whether the default device opens: SDL2 may list devices while the
    // default one is missing or busy, and then the player chooses one.
    static bool defaultOpens();
    // SDL2 reported the output device `id` removed (on the thread that pumps
    // its events). A removed device no longer pulls buffers, so the queued
    // ones are handed back at once and later writes are refused: the caller
    // learns of the loss without waiting for buffers that never come back.
    static void deviceRemoved(SDL_AudioDeviceID id);

    ~AudioSdlOutput() override;
    bool write(const std::int16_t* samples, std::size_t frames, std::uintptr_t tag) override;
    void reset() override;
    SDL_AudioDeviceID id() const { return m_device; }

    explicit AudioSdlOutput(Done done);

private:
    struct Buffer {
        std::vector<std::int16_t> samples;
        std::uintptr_t tag;
        std::size_t consumed = 0; // samples already handed to SDL2
    };

    static void pull(void* self, Uint8* stream, int bytes);
    void fill(std::int16_t* out, std::size_t samples);

    Done m_done;
    SDL_AudioDeviceID m_device = 0;
    std::atomic<bool> m_removed = false;
    std::mutex m_mutex;
    std::deque<Buffer> m_buffers;
};

} // namespace platform
