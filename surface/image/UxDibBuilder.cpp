/*
 * Checks the bitmap sizes that files state against fixed limits and creates FCDib bitmaps from a
 * header and an optional colour table. The size overload builds its header with headerOf and
 * passes it to the header overload.
 */
#include "surface/image/UxDibBuilder.h"

#include "surface/FCDib.h"

#include <algorithm>
#include <cstring>
#include <vector>

long long UxDibBuilder::strideOf(int width, int bits) {
    // Width 3 at 24 bits: 72 + 31 = 103, 103 / 32 = 3, times 4 gives 12 bytes. 64-bit arithmetic
    // keeps large widths from overflowing.
    return (static_cast<long long>(bits) * width + 31) / 32 * 4;
}

bool UxDibBuilder::validSize(int width, int height, int bits) {
    // 32767 by 32767 at 32 bits is about 4.3 GB, so it is rejected.
    return width >= 1 && width <= maxSide && height >= 1 && height <= maxSide && bits >= 1 &&
           bits <= 32 && strideOf(width, bits) * height <= maxPixelBytes;
}

BITMAPINFOHEADER UxDibBuilder::headerOf(int width, int height, int bits, DWORD compression) {
    BITMAPINFOHEADER header = {};
    header.biSize = sizeof header;
    header.biWidth = width;
    header.biHeight = height;
    header.biPlanes = 1;
    header.biBitCount = WORD(bits);
    header.biCompression = compression;
    return header;
}

BYTE* UxDibBuilder::create(FCDib& dib, const BITMAPINFOHEADER& header, const RGBQUAD* table,
                           int count) {
    // Released first, so a rejected header leaves the dib empty.
    dib.release();
    int bits = header.biBitCount;
    if (!validSize(header.biWidth, header.biHeight, bits))
        return nullptr;
    // Masks exist only for 16 and 32 bits per pixel.
    if (header.biCompression == BI_BITFIELDS && bits != 16 && bits != 32)
        return nullptr;
    std::vector<RGBQUAD> colours(FCDib::colorCountOf(header), RGBQUAD{0, 0, 0, 0});
    if (table)
        std::copy_n(table, std::clamp(count, 0, int(colours.size())), colours.begin());
    dib.create(header, colours.data());
    return dib.isEmpty() ? nullptr : dib.bits();
}

BYTE* UxDibBuilder::create(FCDib& dib, int width, int height, int bits, DWORD compression,
                           const RGBQUAD* table, int count) {
    return create(dib, headerOf(width, height, bits, compression), table, count);
}
