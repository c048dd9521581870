// BMP files: the file header, then a packed bitmap with a core (12-byte),
// info (40-byte) or later (V2-V5) header. Indexed pictures of 1, 4 and 8
// bits keep their depth, run-length ones (RLE4, RLE8) are expanded, 24-bit
// ones are kept, and 16 and 32-bit ones, with the fixed masks or any
// BI_BITFIELDS masks, become 32-bit blue-green-red pixels (their alpha is
// left out, as Windows draws them). Top-down pictures are turned bottom-up.
#pragma once

#include <cstddef>

class FCDib;

class UxBmpReader {
public:
    // False (and an empty dib) for anything else: other depths or
    // compressions, masks that are 0, overlap or leave the pixel, and
    // uncompressed pixels that do not lie inside the file.
    static bool decode(const void* data, std::size_t size, FCDib& dib);
};
