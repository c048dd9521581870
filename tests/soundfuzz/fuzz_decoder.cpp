// Feeds arbitrary bytes to one decoder (FUZZ_DECODER is its type code):
// detection, every block, a rewind and the first blocks again.
#include "sound/decoder/FCWaveDecoder.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FCWaveDecoder::Bytes bytes(data, size);
    FCWaveDecoder::detectBytes("input", bytes);
    auto decoder = FCWaveDecoder::create(FUZZ_DECODER);
    decoder->setKey(0, size > 4 ? 0x9E3779B9u : 0, 16);
    decoder->openMemory(bytes, 0);
    WaveBlock block;
    for (int i = 0; i < 4096 && decoder->decode(block); ++i) {
    }
    decoder->rewind();
    for (int i = 0; i < 4 && decoder->decode(block); ++i) {
    }
    decoder->stopHook();
    decoder->decode(block);
    return 0;
}
