// Records what the headless wave output plays, for tests and tools: while
// capturing, every buffer that the paced device reports done is appended.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

class AudioCapture {
public:
    // Starts a new recording (what was recorded before is dropped).
    static void start();
    static void stop();
    static bool isCapturing();
    // The frames recorded so far, interleaved stereo; the recording goes on.
    static std::vector<std::int16_t> take();
    static void append(const std::int16_t* samples, std::size_t frames);
};

} // namespace platform
