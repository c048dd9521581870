// ASF (Windows Media) files are accepted and play as an immediately ended sound.
#pragma once

#include "sound/decoder/FCWaveDecoder.h"

class FCWaveDecoder_WMA : public FCWaveDecoder {
public:
    void rewind() override {}
    bool decode(WaveBlock& block) override { return false; }
    int typeCode() const override { return WMA; }

protected:
    void openBytes(Bytes bytes, int argument) override {}
};
