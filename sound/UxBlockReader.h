// Reads a decoder's stream in blocks from any frame of it. Decoders deliver
// whole blocks only; after a skip that ends inside a block, each block read
// is put together from the rest of one decoded block and the start of the
// next, so that a sound can start at any frame.
#pragma once

#include "sound/decoder/FCWaveDecoder.h"

class UxBlockReader {
public:
    // Back to the start of the stream, after the decoder was rewound.
    void restart();
    // Throws away `frames` frames; false when the stream ended first.
    bool skip(FCWaveDecoder& decoder, long frames);
    // The next 2,048 frames, the last block zero-padded; false at the end.
    bool read(FCWaveDecoder& decoder, WaveBlock& block);

private:
    // A decoded block whose last `pending` frames have not been read yet.
    WaveBlock carry;
    int pending = 0;
    bool ended = false;
};
