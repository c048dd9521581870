#include "surface/image/UxDibBuilder.h"

#include "surface/FCDib.h"

#include <algorithm>
#include <cstring>
#include <vector>

long long UxDibBuilder::strideOf(int width, int bits) {
    return (static_cast<long long>(bits) * width + 31) / 32 * 4;
}

bool UxDibBuilder::validSize(int width, int height, int bits) {
    return width >= 1 && width <= maxSide && height >= 1 && height <= maxSide && bits >= 1 &&
           bits <= 32 && strideOf(width, bits) * height <= maxPixelBytes;
}

BYTE* UxDibBuilder::create(FCDib& dib, int width, int height, int bits, DWORD compression,
                           const RGBQUAD* table, int count) {
    dib.release();
    if (!validSize(width, height, bits))
        return nullptr;
    if (compression != BI_BITFIELDS) {
        dib.create(width, height, bits);
        if (dib.isEmpty())
            return nullptr;
        int entries = bits <= 8 ? 1 << bits : 0;
        if (entries > 0) {
            std::memset(dib.colors(), 0, entries * sizeof(RGBQUAD));
            if (table)
                std::memcpy(dib.colors(), table, std::min(count, entries) * sizeof(RGBQUAD));
        }
        return dib.bits();
    }
    // Masks exist only for 16 and 32 bits per pixel.
    if (bits != 16 && bits != 32)
        return nullptr;
    std::vector<BYTE> info(sizeof(BITMAPINFOHEADER) + 3 * sizeof(RGBQUAD));
    BITMAPINFOHEADER header = {};
    header.biSize = sizeof header;
    header.biWidth = width;
    header.biHeight = height;
    header.biPlanes = 1;
    header.biBitCount = WORD(bits);
    header.biCompression = BI_BITFIELDS;
    std::memcpy(info.data(), &header, sizeof header);
    if (table)
        std::memcpy(info.data() + sizeof header, table, std::min(count, 3) * sizeof(RGBQUAD));
    std::vector<BYTE> pixels(strideOf(width, bits) * height);
    if (!dib.setPacked(reinterpret_cast<const BITMAPINFO*>(info.data()), pixels.data()))
        return nullptr;
    return dib.bits();
}
