// The MCG image format (magic "MCG "): one palettised or true-colour bitmap
// compressed with the ring LZSS in its nibble-swapped layout, rows top-down.
#pragma once

#include "platform/WinTypes.h"

#include <cstddef>
#include <vector>

class FCDib;

class FCMcg {
public:
    static constexpr int headerSize = 64;

    // The bitmap, or false (and an empty dib) when the bytes are not an MCG
    // image this reader can decode: a wrong magic, a size that cannot be
    // allocated, more than 256 colours, a decoded size smaller than the rows.
    static bool decode(const void* data, std::size_t size, FCDib& dib);
    static bool isMcg(const void* data, std::size_t size);
    // The colour table: zeroed, then the file's entries (fourth bytes kept).
    static int readColors(const void* data, std::size_t size, RGBQUAD table[256]);
    // An MCG image of the bitmap (BI_RGB or BI_BITFIELDS, bottom-up).
    static std::vector<BYTE> encode(const FCDib& dib);
};
