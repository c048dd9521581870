/*
 * Decodes MP3 with libmpg123. The library reads the mapped span through the readInput and
 * seekInput callbacks, with this decoder as their handle, so input and readPos are the stream's
 * position. rewind drops the handle and builds a new one that allows only signed 16-bit stereo, at
 * every rate the library lists. produce reads up to one buffer per call into the converter, whose
 * rate is set when the library first reports the stream format.
 */
#include "sound/decoder/FCWaveDecoder_MP3.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mpg123.h>

namespace {

constexpr int silenceThreshold = 32;
// 9,216 bytes hold 4,608 samples, which is 2,304 stereo frames; output is sized in samples to
// match.
constexpr std::size_t outputBytes = 4608 * 2;

} // namespace

FCWaveDecoder_MP3::~FCWaveDecoder_MP3() {
    release();
}

void FCWaveDecoder_MP3::release() {
    if (handle)
        mpg123_delete(handle);
    // With the handle null afterwards, release can be called twice, and produce returns false.
    handle = nullptr;
}

void FCWaveDecoder_MP3::openBytes(Bytes bytes, int argument) {
    input = bytes;
    rewind();
}

void FCWaveDecoder_MP3::rewind() {
    release();
    // The rate stays 0 until produce learns the real one from MPG123_NEW_FORMAT.
    restartConversion(0);
    readPos = 0;
    formatKnown = false;
    if (input.empty())
        return;
    handle = mpg123_new(nullptr, nullptr);
    if (!handle)
        return;
    mpg123_param(handle, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
    mpg123_format_none(handle);
    const long* rates = nullptr;
    std::size_t count = 0;
    mpg123_rates(&rates, &count);
    for (std::size_t i = 0; i < count; ++i)
        mpg123_format(handle, rates[i], MPG123_STEREO, MPG123_ENC_SIGNED_16);
    // If the reader or the open fails, the handle is released, and the decoder stays empty.
    if (mpg123_replace_reader_handle(handle, readInput, seekInput, nullptr) != MPG123_OK ||
        mpg123_open_handle(handle, this) != MPG123_OK)
        release();
}

ssize_t FCWaveDecoder_MP3::readInput(void* self, void* buffer, std::size_t count) {
    auto* decoder = static_cast<FCWaveDecoder_MP3*>(self);
    // seekInput keeps readPos within the size, so this never wraps; at the end it returns 0 bytes.
    std::size_t n = std::min(count, decoder->input.size() - decoder->readPos);
    std::memcpy(buffer, decoder->input.data() + decoder->readPos, n);
    decoder->readPos += n;
    return ssize_t(n);
}

off_t FCWaveDecoder_MP3::seekInput(void* self, off_t offset, int whence) {
    auto* decoder = static_cast<FCWaveDecoder_MP3*>(self);
    off_t base = whence == SEEK_SET   ? 0
                 : whence == SEEK_CUR ? off_t(decoder->readPos)
                                      : off_t(decoder->input.size());
    off_t target = base + offset;
    // A target outside 0 to size is refused with -1, and readPos does not change.
    if (target < 0 || target > off_t(decoder->input.size()))
        return -1;
    decoder->readPos = std::size_t(target);
    return target;
}

bool FCWaveDecoder_MP3::produce() {
    if (!handle)
        return false;
    output.resize(outputBytes / 2);
    // A read may only change the format; a stream that yields nothing for
    // many reads in a row is taken as ended.
    for (int attempt = 0; attempt < 64; ++attempt) {
        std::size_t done = 0;
        int result = mpg123_read(handle, output.data(), outputBytes, &done);
        // formatKnown lets only the first format report reset the converter; later changes in the
        // stream leave the rate as it was.
        if (result == MPG123_NEW_FORMAT && !formatKnown) {
            long rate = 0;
            int channels = 0, encoding = 0;
            mpg123_getformat(handle, &rate, &channels, &encoding);
            converter.reset(int(rate));
            formatKnown = true;
        }
        if (done > 0) {
            // done / 4 frames, because each stereo frame is two 2-byte samples.
            converter.push(output.data(), done / 4, 2);
            return true;
        }
        // Any other result, including the library's end-of-stream code, ends the source.
        if (result != MPG123_OK && result != MPG123_NEW_FORMAT)
            return false;
    }
    return false;
}

bool FCWaveDecoder_MP3::decode(WaveBlock& block) {
    return decodeConverted(block, silenceThreshold);
}
