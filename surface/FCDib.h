// A packed device-independent bitmap in memory: the header, its colour table
// (or the three masks of BI_BITFIELDS) and the pixel bytes, rows bottom-up
// when the height is positive. Image readers hand their pictures to surfaces
// in this form.
#pragma once

#include "platform/WinTypes.h"
#include "surface/UxChannelMasks.h"

#include <cstddef>

class FCDib {
public:
    FCDib() = default;
    FCDib(const FCDib& other);
    FCDib& operator=(const FCDib& other);
    virtual ~FCDib();

    // A new bitmap of the size with zeroed pixels; 8 bits and fewer get a full
    // colour table (grey ramp for 8 bits), 16 and 32 bits plain BI_RGB.
    // Throws NotEnoughMemoryException ("FCDib - create").
    void create(int width, int height, int bitCount);
    // A new bitmap of the header with zeroed pixels; colors holds the
    // colorCountOf(header) entries that follow it (null: zeros).
    void create(const BITMAPINFOHEADER& header, const RGBQUAD* colors);
    // Copies a packed DIB whose pixels follow its colour table. A header
    // whose pixel size comes out 0 reports the failure and leaves the
    // bitmap empty; so does a size smaller than the header says.
    bool setPacked(const void* packed, std::size_t size);
    // Copies a header with its colour table and separate pixel bytes.
    bool setPacked(const BITMAPINFO* info, const void* bits);
    void release();

    bool isEmpty() const { return header_ == nullptr; }
    const BITMAPINFOHEADER* header() const { return header_; }
    BITMAPINFOHEADER* header() { return header_; }
    const RGBQUAD* colors() const { return colors_; }
    RGBQUAD* colors() { return colors_; }
    const BYTE* bits() const { return bits_; }
    BYTE* bits() { return bits_; }

    int width() const;
    int height() const; // absolute value
    int bitCount() const;
    bool isBottomUp() const;
    // Bytes from one stored row to the next.
    int stride() const;
    // Row y counted from the top of the picture.
    const BYTE* row(int y) const;
    BYTE* row(int y);
    // The colour of pixel (x, y), counted from the top, of any depth; black
    // where 16 or 32-bit masks are not usable.
    RGBQUAD colorAt(int x, int y) const;
    // The masks of 16 and 32-bit pixels: the stated ones with BI_BITFIELDS,
    // else the fixed ones.
    UxChannelMasks channelMasks() const;
    int colorCount() const { return header_ ? colorCountOf(*header_) : 0; }
    std::size_t pixelSize() const { return header_ ? pixelSizeOf(*header_) : 0; }

    // Entries that follow a header: its colours, plus three masks with
    // BI_BITFIELDS.
    static int colorCountOf(const BITMAPINFOHEADER& header);
    static std::size_t pixelSizeOf(const BITMAPINFOHEADER& header);
    // |height| whole rows of pixels.
    static std::size_t rowsSizeOf(const BITMAPINFOHEADER& header);

private:
    bool adopt(const BITMAPINFOHEADER& header, const void* colors, const void* bits,
               const char* variant);

    BITMAPINFOHEADER* header_ = nullptr;
    RGBQUAD* colors_ = nullptr;
    BYTE* bits_ = nullptr;
};
