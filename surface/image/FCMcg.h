// The MCG image format (magic "MCG "): one palettised or true-colour bitmap
// compressed with the ring LZSS in its nibble-swapped layout, rows top-down.
// Reads an image from a window of an open file (FCCg) or from memory.
#pragma once

#include "surface/image/FCCg.h"

#include <cstddef>
#include <vector>

class FCDib;

class FCMcg : public FCCg {
public:
    static constexpr int headerSize = 64;

    // Whether the image in the file begins with the magic.
    virtual bool isMcg() const;
    // The whole image of the file as a bitmap.
    virtual bool decode(FCDib& dib) const;
    // The bitmap, or false (and an empty dib) when the bytes are not an MCG
    // image this reader can decode: a wrong magic, a size that cannot be
    // allocated, more than 256 colours, a decoded size smaller than the rows.
    virtual bool decode(const void* data, std::size_t size, FCDib& dib) const;
    // The colour table: zeroed, then the file's entries (fourth bytes kept).
    virtual int readColors(RGBQUAD table[256]) const;
    virtual int colorCount() const;
    // The file's entries, 4 bytes each, as stored; their number.
    virtual int readColorTable(void* out) const;
    // Overwrites the file's table with entries (at most as many as it has).
    virtual bool writeColorTable(const void* table, int entries);

    // An MCG image of the bitmap (BI_RGB or BI_BITFIELDS, bottom-up).
    static std::vector<BYTE> encode(const FCDib& dib);
};
