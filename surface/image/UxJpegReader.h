// JPEG pictures through libjpeg, from bytes in memory, into 24-bit bitmaps.
#pragma once

#include <cstddef>

class FCDib;

class UxJpegReader {
public:
    // False (and an empty dib) for data libjpeg rejects: its fatal errors
    // come back to this reader instead of ending the process.
    static bool decode(const void* data, std::size_t size, FCDib& dib);
};
