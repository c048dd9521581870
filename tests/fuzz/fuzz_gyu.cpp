/*
 * Runs the format detector on arbitrary bytes and decodes colour and alpha only when parse accepts
 * the header.
 */
#include "surface/FCDib.h"
#include "surface/image/UxCgReader.h"
#include "surface/image/UxImageInfo.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    UxImageInfo::detect(data, size);
    UxCgReader reader;
    FCDib colour;
    FCDib alpha;
    if (reader.parse(data, size))
        reader.decode(colour, &alpha);
    return 0;
}
