// The 14-byte header of a BMP file: "BM", the file size, two reserved zeros
// and the offset of the pixels.
#pragma once

#include "platform/WinTypes.h"

#include <cstddef>

class FCBitmapFileHeader {
public:
    static constexpr std::size_t size = sizeof(BITMAPFILEHEADER);

    // A header for a file of fileSize bytes whose pixels start at offset.
    void create(DWORD fileSize, DWORD offset);
    // The first 14 bytes; false (and the header cleared) unless they begin with "BM".
    bool read(const void* data, std::size_t length);
    void write(BYTE out[size]) const;

    DWORD fileSize() const { return header.bfSize; }
    DWORD offset() const { return header.bfOffBits; }

private:
    BITMAPFILEHEADER header = {};
};
