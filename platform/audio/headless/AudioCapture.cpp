/*
 * Keeps one recording for the whole process behind a mutex. start clears it and turns capturing
 * on, append adds frames only while capturing is on, and stop turns it off. take hands over what
 * was gathered and leaves capturing as it was.
 */
#include "platform/audio/headless/AudioCapture.h"

#include <mutex>

namespace platform {

namespace {

struct Recording {
    std::mutex mutex;
    bool capturing = false;
    std::vector<std::int16_t> samples;
};

// A function-local static, so the recording is built on its first use, whatever order static
// objects start in.
Recording& recording() {
    static Recording instance;
    return instance;
}

} // namespace

void AudioCapture::start() {
    std::lock_guard guard(recording().mutex);
    recording().samples.clear();
    recording().capturing = true;
}

void AudioCapture::stop() {
    std::lock_guard guard(recording().mutex);
    recording().capturing = false;
}

bool AudioCapture::isCapturing() {
    std::lock_guard guard(recording().mutex);
    return recording().capturing;
}

std::vector<std::int16_t> AudioCapture::take() {
    std::lock_guard guard(recording().mutex);
    std::vector<std::int16_t> out;
    out.swap(recording().samples);
    return out;
}

void AudioCapture::append(const std::int16_t* samples, std::size_t frames) {
    std::lock_guard guard(recording().mutex);
    // A frame is a left and a right sample, so 512 frames add 1024 values.
    if (recording().capturing)
        recording().samples.insert(recording().samples.end(), samples, samples + frames * 2);
}

} // namespace platform
