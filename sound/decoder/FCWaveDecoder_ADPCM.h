// RIFF WAVE files with IMA ADPCM (format tag 0x11, Microsoft/IMA block
// layout), mono or stereo. The whole file is decoded at open.
#pragma once

#include "sound/decoder/FCWaveDecoder.h"

#include <vector>

class FCWaveDecoder_ADPCM : public FCWaveDecoder {
public:
    void rewind() override;
    bool decode(WaveBlock& block) override;
    int typeCode() const override { return ADPCM; }

protected:
    void openBytes(Bytes bytes, int argument) override;
    bool produce() override;

private:
    void decodeBlock(Bytes block);
    void decodeMonoBlock(Bytes block);
    void decodeStereoBlock(Bytes block);

    int channels = 0;
    int rate = 0;
    std::vector<std::int16_t> decoded;
    std::size_t position = 0;
};
