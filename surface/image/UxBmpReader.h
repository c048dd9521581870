// BMP files: the file header, then a packed bitmap with a core (12-byte) or
// info header. 1- and 4-bit pictures are widened to 8 bits and top-down ones
// turned bottom-up, so that every surface can take the result.
#pragma once

#include <cstddef>

class FCDib;

class UxBmpReader {
public:
    // False (and an empty dib) for anything but an uncompressed 1, 4, 8, 24
    // or 32-bit picture whose pixels lie inside the file.
    static bool decode(const void* data, std::size_t size, FCDib& dib);
};
