/*
 * Decodes arbitrary bytes through FCMcg into a surface, ignoring the result.
 */
#include "surface/FCDib.h"
#include "surface/image/FCMcg.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FCDib dib;
    FCMcg().decode(data, size, dib);
    return 0;
}
