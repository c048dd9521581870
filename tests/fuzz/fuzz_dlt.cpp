// Delta animations drawn into both kinds of surface, record by record, with
// a bound on the number of frames (looping files never end by themselves).
#include "surface/FCVSurface.h"
#include "surface/FCVSurface24.h"
#include "surface/image/UxDeltaDecoder.h"
#include "surface/image/UxImageInfo.h"

#include <algorithm>
#include <cstdint>

namespace {
constexpr int maxFrames = 200;
constexpr int maxSide = 64;
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    UxImageInfo::detect(data, size);
    UxDeltaDecoder decoder;
    decoder.read(data, size);
    int width = std::clamp(decoder.width(), 1, maxSide);
    int height = std::clamp(decoder.height(), 1, maxSide);
    FCVSurface24 colour(width, height);
    for (int i = 0; i < maxFrames && decoder.drawNext(colour) != 0; ++i) {
    }
    decoder.rewind(true);
    FCVSurface indexed(width, height);
    for (int i = 0; i < maxFrames && decoder.drawNext(indexed) != 0; ++i) {
    }
    decoder.rewind(false);
    decoder.drawUntilKey(indexed);
    return 0;
}
