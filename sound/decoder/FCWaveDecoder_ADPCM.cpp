/*
 * Decodes an IMA ADPCM RIFF WAVE file completely at open into one vector of interleaved 16-bit
 * samples. produce then passes it to the base's converter, up to 2,048 frames per call, as
 * decodeConverted asks. Each block of blockAlign bytes starts fresh channel states from its own
 * header, so each block decodes on its own. A rewind only moves position back to the start and
 * restarts the conversion.
 */
#include "sound/decoder/FCWaveDecoder_ADPCM.h"

#include "sound/decoder/UxImaAdpcm.h"
#include "sound/decoder/UxRiffWave.h"

#include <algorithm>

namespace {

constexpr int silenceThreshold = 32;
constexpr std::size_t framesPerPush = 2048;

// The block header of one channel: the first sample, then the step index.
void startChannel(UxImaAdpcm& state, const std::uint8_t* header) {
    // The first sample is little-endian in bytes 0 and 1 and the step index is byte 2; byte 3 is
    // not read.
    state.reset(std::int16_t(header[0] | header[1] << 8), header[2]);
}

} // namespace

void FCWaveDecoder_ADPCM::openBytes(Bytes bytes, int argument) {
    decoded.clear();
    UxRiffWave wave(bytes);
    channels = wave.channels();
    rate = wave.sampleRate();
    int align = wave.blockAlign();
    bool usable = wave.hasData() && wave.formatTag() == UxRiffWave::imaAdpcmTag &&
                  (channels == 1 || channels == 2) && rate > 0 && align > 4 * channels;
    if (usable) {
        Bytes data = wave.data();
        for (std::size_t at = 0; at < data.size(); at += align)
            decodeBlock(data.subspan(at, std::min<std::size_t>(align, data.size() - at)));
    }
    rewind();
}

void FCWaveDecoder_ADPCM::decodeBlock(Bytes block) {
    if (block.size() <= std::size_t(4 * channels))
        return;
    if (channels == 1)
        decodeMonoBlock(block);
    else
        decodeStereoBlock(block);
}

void FCWaveDecoder_ADPCM::decodeMonoBlock(Bytes block) {
    UxImaAdpcm state;
    startChannel(state, block.data());
    // The header sample is the first output sample. Each later byte gives two samples, low nibble
    // first. Example: a 36-byte block gives 1 + 32 × 2 = 65 samples.
    decoded.push_back(state.sample());
    for (std::uint8_t byte : block.subspan(4)) {
        decoded.push_back(state.decode(byte & 0x0F));
        decoded.push_back(state.decode(byte >> 4));
    }
}

void FCWaveDecoder_ADPCM::decodeStereoBlock(Bytes block) {
    UxImaAdpcm left, right;
    startChannel(left, block.data());
    startChannel(right, block.data() + 4);
    decoded.push_back(left.sample());
    decoded.push_back(right.sample());
    // Groups of 4 bytes alternate between the sides, 8 samples each; a
    // trailing part of a group pair is left out.
    Bytes body = block.subspan(8);
    // Example: a 20-byte body decodes groups at offsets 0 to 7 and 8 to 15, and its last 4 bytes
    // are dropped. Left byte i fills frames 2i (low nibble) and 2i + 1 (high nibble), which sit at
    // start + 4i + side and start + 4i + 2 + side.
    for (std::size_t at = 0; at + 8 <= body.size(); at += 8) {
        std::size_t start = decoded.size();
        decoded.resize(start + 16);
        for (int side = 0; side < 2; ++side) {
            UxImaAdpcm& state = side ? right : left;
            for (int i = 0; i < 4; ++i) {
                std::uint8_t byte = body[at + side * 4 + i];
                decoded[start + 4 * i + side] = state.decode(byte & 0x0F);
                decoded[start + 4 * i + 2 + side] = state.decode(byte >> 4);
            }
        }
    }
}

void FCWaveDecoder_ADPCM::rewind() {
    position = 0;
    restartConversion(decoded.empty() ? 0 : rate);
}

bool FCWaveDecoder_ADPCM::produce() {
    if (decoded.empty())
        return false;
    // A trailing partial frame is never pushed, because the remaining samples are divided by
    // channels.
    std::size_t frames = std::min(framesPerPush, (decoded.size() - position) / channels);
    if (frames == 0)
        return false;
    converter.push(decoded.data() + position, frames, channels);
    position += frames * channels;
    return true;
}

bool FCWaveDecoder_ADPCM::decode(WaveBlock& block) {
    return decodeConverted(block, silenceThreshold);
}
