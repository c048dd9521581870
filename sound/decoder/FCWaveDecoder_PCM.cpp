/*
 * Reads an 8- or 16-bit PCM RIFF WAVE file straight from the span, without decoding ahead. Each
 * produce converts up to 2,048 whole frames of at most the first two channels into 16-bit samples
 * and pushes them to the base's converter. An unusable file leaves data empty, so produce returns
 * false at once.
 */
#include "sound/decoder/FCWaveDecoder_PCM.h"

#include "sound/decoder/UxRiffWave.h"

namespace {

constexpr int silenceThreshold = 8;
constexpr std::size_t framesPerRead = 2048;

} // namespace

void FCWaveDecoder_PCM::openBytes(Bytes bytes, int argument) {
    data = {};
    UxRiffWave wave(bytes);
    int bits = wave.bitsPerSample();
    bool usable = wave.hasData() && wave.formatTag() == UxRiffWave::pcmTag && wave.channels() > 0 &&
                  (bits == 8 || bits == 16) && wave.sampleRate() > 0 &&
                  wave.blockAlign() >= wave.channels() * bits / 8;
    if (usable) {
        data = wave.data();
        channels = wave.channels();
        rate = wave.sampleRate();
        frameBytes = wave.blockAlign();
        sampleBytes = bits / 8;
    }
    rewind();
}

void FCWaveDecoder_PCM::rewind() {
    position = 0;
    restartConversion(data.empty() ? 0 : rate);
}

bool FCWaveDecoder_PCM::produce() {
    if (data.empty())
        return false;
    // A trailing partial frame is ignored.
    std::size_t frames = std::min(framesPerRead, (data.size() - position) / frameBytes);
    if (frames == 0)
        return false;
    int kept = std::min(channels, 2);
    samples.resize(frames * kept);
    const std::uint8_t* frame = data.data() + position;
    for (std::size_t i = 0; i < frames; ++i, frame += frameBytes)
        for (int c = 0; c < kept; ++c) {
            const std::uint8_t* s = frame + c * sampleBytes;
            // 8-bit samples are unsigned around 128: 0 becomes −32,768, 128 becomes 0 and 255
            // becomes 32,512. 16-bit samples are little-endian.
            samples[i * kept + c] = sampleBytes == 1 ? std::int16_t((s[0] - 128) * 256)
                                                     : std::int16_t(s[0] | s[1] << 8);
        }
    position += frames * frameBytes;
    converter.push(samples.data(), frames, kept);
    return true;
}

bool FCWaveDecoder_PCM::decode(WaveBlock& block) {
    return decodeConverted(block, silenceThreshold);
}
