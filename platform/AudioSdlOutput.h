// Wave output through SDL2 audio: the device pulls queued buffers in order
// from its own thread and reports each one done when it has taken all of it.
#pragma once

#include "platform/AudioOutput.h"

#include <SDL2/SDL.h>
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

    ~AudioSdlOutput() override;
    bool write(const std::int16_t* samples, std::size_t frames, std::uintptr_t tag) override;
    void reset() override;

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
    std::mutex m_mutex;
    std::deque<Buffer> m_buffers;
};

} // namespace platform
