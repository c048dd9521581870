/*
 * Converts pushed 16-bit frames to 44,100 Hz stereo. push widens input to stereo, then repeats
 * frames through queue or hands them to soxr through resample. Both paths append to pending, which
 * pull consumes from readPos. reset must come first and chooses the path; finish drains soxr once
 * input ends.
 */
#include "sound/decoder/UxRateConverter.h"

#include <algorithm>
#include <cstring>
#include <soxr.h>

UxRateConverter::~UxRateConverter() {
    release();
}

void UxRateConverter::release() {
    if (resampler)
        soxr_delete(resampler);
    resampler = nullptr;
}

void UxRateConverter::reset(int rate) {
    release();
    pending.clear();
    readPos = 0;
    repeat = 0;
    if (rate < lowestRate || rate > highestRate)
        return;
    // Only the whole factors 1, 2 and 4 repeat frames: 22,050 Hz gives 2 and 11,025 Hz gives 4.
    // 14,700 Hz (factor 3) and 8,000 Hz go through soxr.
    if (outputRate % rate == 0 && outputRate / rate <= 4 && outputRate / rate != 3) {
        repeat = outputRate / rate;
        return;
    }
    soxr_error_t error = nullptr;
    soxr_io_spec_t io = soxr_io_spec(SOXR_INT16_I, SOXR_INT16_I);
    soxr_quality_spec_t quality = soxr_quality_spec(SOXR_HQ, 0);
    resampler = soxr_create(rate, outputRate, 2, &error, &io, &quality, nullptr);
    // After a creation error both repeat and resampler are empty, so isValid is false and push
    // ignores input.
    if (error)
        release();
    ratio = double(outputRate) / rate;
}

void UxRateConverter::push(const std::int16_t* samples, std::size_t frames, int channels) {
    if (!isValid() || channels < 1 || frames == 0)
        return;
    const std::int16_t* stereo = samples;
    if (channels != 2) {
        // Frame i starts at sample i*channels; e.g. with 6 channels, frame 2 begins at sample 12.
        stereoScratch.resize(frames * 2);
        for (std::size_t i = 0; i < frames; ++i) {
            const std::int16_t* frame = samples + i * channels;
            stereoScratch[2 * i] = frame[0];
            stereoScratch[2 * i + 1] = channels == 1 ? frame[0] : frame[1];
        }
        stereo = stereoScratch.data();
    }
    if (resampler)
        resample(stereo, frames);
    else
        queue(stereo, frames, repeat);
}

void UxRateConverter::queue(const std::int16_t* stereo, std::size_t frames, int times) {
    // Once at least half the queue has been consumed, that part is dropped, so pending does not
    // grow without bound.
    if (readPos > 0 && readPos >= pending.size() / 2) {
        pending.erase(pending.begin(), pending.begin() + readPos);
        readPos = 0;
    }
    std::size_t start = pending.size();
    pending.resize(start + frames * 2 * times);
    std::int16_t* out = pending.data() + start;
    for (std::size_t i = 0; i < frames; ++i)
        for (int r = 0; r < times; ++r) {
            *out++ = stereo[2 * i];
            *out++ = stereo[2 * i + 1];
        }
}

void UxRateConverter::resample(const std::int16_t* stereo, std::size_t frames) {
    // With no input (the end), soxr is drained until it has nothing left.
    for (;;) {
        // Room is the expected output plus 256 spare frames. Input soxr did not take is offered
        // again on the next pass.
        std::size_t room = std::size_t(double(frames) * ratio) + 256;
        resampled.resize(room * 2);
        std::size_t used = 0, made = 0;
        // A soxr error drops the rest of this input.
        if (soxr_process(resampler, stereo, frames, &used, resampled.data(), room, &made))
            return;
        queue(resampled.data(), made, 1);
        if (stereo) {
            stereo += used * 2;
            frames -= used;
            if (frames == 0)
                return;
        } else if (made == 0) {
            return;
        }
    }
}

void UxRateConverter::finish() {
    if (resampler)
        resample(nullptr, 0);
}

std::size_t UxRateConverter::pull(std::int16_t* out, std::size_t frames) {
    std::size_t count = std::min(frames, available());
    if (count == 0) {
        return 0; // nothing pending: the buffer may not even exist
    }
    std::memcpy(out, pending.data() + readPos, count * 4);
    // readPos counts samples, two per frame, while count*4 bytes are copied.
    readPos += count * 2;
    return count;
}
