// RIFF WAVE files with 8- or 16-bit PCM samples.
#pragma once

#include "sound/decoder/FCWaveDecoder.h"

class FCWaveDecoder_PCM : public FCWaveDecoder {
public:
    void rewind() override;
    bool decode(WaveBlock& block) override;
    int typeCode() const override { return PCM; }

protected:
    void openBytes(Bytes bytes, int argument) override;
    bool produce() override;

private:
    // The data chunk, viewed in place, not copied; it is empty when the file was unusable.
    Bytes data;
    int channels = 0;
    int rate = 0;
    // The frame stride taken from blockAlign.
    int frameBytes = 0;
    int sampleBytes = 0;
    // Byte offset of the next frame within data.
    std::size_t position = 0;
    std::vector<std::int16_t> samples;
};
