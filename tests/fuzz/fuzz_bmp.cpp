/*
 * Feeds arbitrary bytes to the format detector and the BMP decoder, ignoring results so only
 * crashes count.
 */
#include "surface/FCDib.h"
#include "surface/image/UxBmpReader.h"
#include "surface/image/UxImageInfo.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    UxImageInfo::detect(data, size);
    FCDib dib;
    UxBmpReader::decode(data, size, dib);
    return 0;
}
