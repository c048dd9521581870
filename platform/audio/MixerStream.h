// A sound source that the wave output's mixer pulls from as it fills each
// buffer, beside its channels: music rendered this way plays wherever wave
// sound plays, obeys the mixer's mute and is captured with its output. The
// attached streams are process wide; the wave device of the process pulls
// them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

namespace platform {

class MixerStream {
public:
    virtual ~MixerStream() = default;
    // Adds the next `frames` frames of 44.1 kHz stereo into `mix`
    // (interleaved, left first); false when it added nothing.
    virtual bool mixInto(std::int32_t* mix, std::size_t frames) = 0;
};

class MixerStreams {
public:
    static void attach(MixerStream& stream);
    // Once it returns, the stream is not pulled any more.
    static void detach(MixerStream& stream);
    // Pulls every attached stream into `mix`; the number that added sound.
    static int mixInto(std::int32_t* mix, std::size_t frames);

private:
    static std::mutex mutex;
    static std::vector<MixerStream*> streams;
};

} // namespace platform
