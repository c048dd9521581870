// The codecs: any stream decodes inside the size given, and any input
// survives an encode and decode unchanged. Built twice: classic LZSS
// (methods 0-2, fuzz_lzss) and the second codec (method 3, fuzz_lzss3).
#include "surface/image/FCCompress.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#ifdef FUZZ_SECOND_CODEC
static int methodOf(std::uint8_t) {
    return 3;
}
#else
static int methodOf(std::uint8_t selector) {
    return selector % 3;
}
#endif

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3)
        return 0;
    int method = methodOf(data[0]);
    int outSize = (data[1] << 8) | data[2];
    const std::uint8_t* stream = data + 3;
    int streamSize = int(size - 3);
    FCCompress codec;
    std::vector<std::uint8_t> out(outSize);
    if (codec.decode(out.data(), outSize, stream, streamSize, method) > outSize)
        std::abort();
    int packMethod = method == 3 ? 3 : 0;
    std::vector<std::uint8_t> packed(FCCompress::encodeBound(streamSize));
    int packedSize =
        codec.encode(packed.data(), int(packed.size()), stream, streamSize, packMethod);
    std::vector<std::uint8_t> back(streamSize);
    if (streamSize > 0 && (codec.decode(back.data(), streamSize, packed.data(), packedSize,
                                        packMethod) != streamSize ||
                           std::memcmp(back.data(), stream, streamSize) != 0))
        std::abort();
    return 0;
}
