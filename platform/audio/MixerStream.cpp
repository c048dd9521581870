#include "platform/audio/MixerStream.h"

#include <algorithm>

namespace platform {

std::mutex MixerStreams::mutex;
std::vector<MixerStream*> MixerStreams::streams;

void MixerStreams::attach(MixerStream& stream) {
    std::lock_guard guard(mutex);
    if (std::find(streams.begin(), streams.end(), &stream) == streams.end())
        streams.push_back(&stream);
}

void MixerStreams::detach(MixerStream& stream) {
    std::lock_guard guard(mutex);
    std::erase(streams, &stream);
}

int MixerStreams::mixInto(std::int32_t* mix, std::size_t frames) {
    // Held while pulling, so that a stream being detached is not in use.
    std::lock_guard guard(mutex);
    int added = 0;
    for (MixerStream* stream : streams)
        added += stream->mixInto(mix, frames);
    return added;
}

} // namespace platform
