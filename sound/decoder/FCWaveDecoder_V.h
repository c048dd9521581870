// The engine's block format (extension "v"): an 8-byte header with the
// block count and the length of the last block, then typed blocks of
// silence, IMA ADPCM or 16-bit samples. A file that begins with "OggS" is
// an Ogg Vorbis stream instead and goes to an inner Vorbis decoder.
#pragma once

#include "sound/decoder/FCWaveDecoder.h"
#include "sound/decoder/UxImaAdpcm.h"

#include <memory>

class FCWaveDecoder_VORBIS;

class FCWaveDecoder_V : public FCWaveDecoder {
public:
    FCWaveDecoder_V();
    ~FCWaveDecoder_V() override;
    void openEntry(const FCWaveArchiveEntry& entry, int argument) override {
        openMappedEntry(entry, argument);
    }
    void rewind() override;
    bool decode(WaveBlock& block) override;
    int typeCode() const override { return V; }
    void stopHook() override;

protected:
    void openBytes(Bytes bytes, int argument) override;

private:
    // Reads `size` payload bytes; when fewer are left, nothing, and the data has ended.
    Bytes take(std::size_t size);
    void decodeFullBlock(int type, std::int16_t* out);
    void decodeLastBlock(int type, std::int16_t* out);
    void resetState();
    void interpolate(std::int16_t sample, std::int16_t*& out);
    void decodeAdpcm(Bytes payload, bool interpolated, std::int16_t* out);
    static void copyMono(Bytes payload, std::int16_t* out);

    std::unique_ptr<FCWaveDecoder_VORBIS> vorbis;
    Bytes blocks;
    std::size_t readPos = 0;
    int blockCount = 0;
    int lastLength = 0;
    int nextBlock = 0;
    UxImaAdpcm adpcm;
    std::int16_t previous = 0;
};
