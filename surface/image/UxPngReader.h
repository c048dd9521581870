// PNG pictures through libpng, from bytes in memory. Palette pictures
// without transparency and grey ones without alpha become 8-bit bitmaps;
// everything else 24-bit colour plus, when the picture has alpha, an 8-bit
// bitmap of alpha bytes.
#pragma once

#include <cstddef>

class FCDib;

class UxPngReader {
public:
    // False (and empty bitmaps) for bytes that fail the signature or that
    // libpng rejects; a corrupt picture never ends the process.
    // greyTarget: the picture is for an 8-bit surface, so colour pictures
    // become 8-bit bitmaps of grey levels, turned grey by libpng.
    static bool decode(const void* data, std::size_t size, FCDib& colour, FCDib* alpha,
                       bool greyTarget = false);
    // An 8-bit RGBA PNG of width × height pixels (rows top-down, 4 bytes each).
    static bool writeRgba(const char* path, int width, int height, const unsigned char* rgba);
};
