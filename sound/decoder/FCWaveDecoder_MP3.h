// MPEG audio (MP3) through libmpg123, read straight from the mapped file.
// Any rate and mono or stereo: libmpg123 delivers stereo, the converter
// brings the rate to 44,100 Hz.
#pragma once

#include "sound/decoder/FCWaveDecoder.h"

#include <sys/types.h>
#include <vector>

struct mpg123_handle_struct;

class FCWaveDecoder_MP3 : public FCWaveDecoder {
public:
    ~FCWaveDecoder_MP3() override;
    void rewind() override;
    bool decode(WaveBlock& block) override;
    int typeCode() const override { return MP3; }

protected:
    void openBytes(Bytes bytes, int argument) override;
    bool produce() override;

private:
    static ssize_t readInput(void* self, void* buffer, std::size_t count);
    static off_t seekInput(void* self, off_t offset, int whence);
    void release();

    Bytes input;
    std::size_t readPos = 0;
    mpg123_handle_struct* handle = nullptr;
    bool formatKnown = false;
    std::vector<std::int16_t> output;
};
