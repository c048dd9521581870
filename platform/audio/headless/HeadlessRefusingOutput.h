// The headless twin of a device that opened and then stops taking buffers,
// as a sound card does when it is unplugged while playing.
#pragma once

#include "platform/audio/AudioOutput.h"

namespace platform {

class HeadlessRefusingOutput : public AudioOutput {
public:
    bool write(const std::int16_t*, std::size_t, std::uintptr_t) override { return false; }
    void reset() override {}
};

} // namespace platform
