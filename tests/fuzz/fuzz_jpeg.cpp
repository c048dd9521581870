/*
 * Feeds arbitrary bytes to the format detector and the JPEG decoder, ignoring every result.
 */
#include "surface/FCDib.h"
#include "surface/image/UxImageInfo.h"
#include "surface/image/UxJpegReader.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    UxImageInfo::detect(data, size);
    FCDib dib;
    UxJpegReader::decode(data, size, dib);
    return 0;
}
