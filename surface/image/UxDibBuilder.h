// Makes the packed bitmaps that the image readers fill, after checking that
// the size a file states is one that can be allocated at all.
#pragma once

#include "platform/WinTypes.h"

class FCDib;

class UxDibBuilder {
public:
    static constexpr int maxSide = 32767;
    static constexpr long long maxPixelBytes = 1ll << 28;

    // Bytes of one stored row: bits × width rounded up to 4 bytes.
    static long long strideOf(int width, int bits);
    // Sides 1-32767, 1 to 32 bits per pixel, at most 256 MB of pixels.
    static bool validSize(int width, int height, int bits);
    // A bottom-up header (40 bytes, one plane) with the other fields 0.
    static BITMAPINFOHEADER headerOf(int width, int height, int bits, DWORD compression);
    // A bitmap of the header with zeroed pixels and the first count entries
    // of the table (the rest of its colours 0); with BI_BITFIELDS (16 and
    // 32 bits only) the table starts with the three masks. The pixels, or
    // null when the size is not valid.
    static BYTE* create(FCDib& dib, const BITMAPINFOHEADER& header, const RGBQUAD* table,
                        int count);
    // The same with headerOf's header.
    static BYTE* create(FCDib& dib, int width, int height, int bits, DWORD compression,
                        const RGBQUAD* table, int count);
};
