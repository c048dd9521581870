// Ogg Vorbis through libogg and libvorbis, read 4,096 bytes at a time.
// The first 4,096 bytes of the stream are descrambled with the key, when
// one is set. Mono plays on both sides; other rates than 44,100 Hz are
// converted.
#pragma once

#include "sound/decoder/FCWaveDecoder.h"

#include <ogg/ogg.h>
#include <vector>
#include <vorbis/codec.h>

class FCWaveDecoder_VORBIS : public FCWaveDecoder {
public:
    ~FCWaveDecoder_VORBIS() override;
    void openEntry(const FCWaveArchiveEntry& entry, int argument) override {
        openMappedEntry(entry, argument);
    }
    void rewind() override;
    bool decode(WaveBlock& block) override;
    int typeCode() const override { return VORBIS; }
    // Releases the decoding state; only a rewind makes the decoder usable again.
    void stopHook() override { release(); }

protected:
    void openBytes(Bytes bytes, int argument) override;
    bool produce() override;

private:
    enum Stage { Closed, Syncing, Headers, Decoding };

    bool feed();
    bool readPage(ogg_page& page);
    bool readHeaders();
    bool restart();
    void pushSamples(float** pcm, int frames);
    void release();

    Bytes input;
    std::size_t readPos = 0;
    Stage stage = Closed;
    bool endOfStream = false;
    int headerPages = 0;
    ogg_sync_state sync{};
    ogg_stream_state stream{};
    vorbis_info info{};
    vorbis_comment comment{};
    vorbis_dsp_state dsp{};
    vorbis_block block{};
    std::vector<std::int16_t> samples;
};
