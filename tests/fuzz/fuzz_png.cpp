/*
 * Feeds arbitrary bytes to the format detector and the PNG decoder, with an alpha surface.
 */
#include "surface/FCDib.h"
#include "surface/image/UxImageInfo.h"
#include "surface/image/UxPngReader.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    UxImageInfo::detect(data, size);
    FCDib colour;
    FCDib alpha;
    UxPngReader::decode(data, size, colour, &alpha);
    return 0;
}
