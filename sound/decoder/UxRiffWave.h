// The parts of a RIFF WAVE file that the decoders read: the "fmt " chunk
// and the "data" chunk that follows it. Chunk headers are looked for only
// within the first `headerLimit` bytes; every length is checked against the
// bytes that exist.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

class UxRiffWave {
public:
    using Bytes = std::span<const std::uint8_t>;
    static constexpr int pcmTag = 1;
    static constexpr int imaAdpcmTag = 0x11;

    explicit UxRiffWave(Bytes file, std::size_t headerLimit = 4096);

    bool hasFormat() const { return formatFound; }
    bool hasData() const { return dataFound; }
    int formatTag() const { return tag; }
    int channels() const { return channelCount; }
    int sampleRate() const { return rate; }
    int blockAlign() const { return align; }
    int bitsPerSample() const { return bits; }
    int samplesPerBlock() const { return blockSamples; }
    // The data chunk, cut to the bytes the file really holds.
    Bytes data() const { return dataBytes; }

private:
    void readFormat(Bytes chunk);

    bool formatFound = false;
    bool dataFound = false;
    int tag = 0;
    int channelCount = 0;
    int rate = 0;
    int align = 0;
    int bits = 0;
    int blockSamples = 0;
    Bytes dataBytes;
};
