/*
 * Builds, parses and serialises the 14-byte BMP file header, held in one BITMAPFILEHEADER. read
 * decodes each field little-endian and keeps the result only when the magic matches.
 */
#include "surface/image/FCBitmapFileHeader.h"

#include "surface/image/UxByteReader.h"

#include <cstring>

namespace {
// The bytes "BM" read as a little-endian word: 0x42 then 0x4D give 0x4D42.
constexpr WORD magic = 'B' | ('M' << 8);
}

void FCBitmapFileHeader::create(DWORD fileSize, DWORD offset) {
    header = {};
    header.bfType = magic;
    header.bfSize = fileSize;
    header.bfOffBits = offset;
}

bool FCBitmapFileHeader::read(const void* data, std::size_t length) {
    header = {};
    UxByteReader reader(data, length);
    BITMAPFILEHEADER read = {};
    read.bfType = reader.le16();
    read.bfSize = reader.le32();
    read.bfReserved1 = reader.le16();
    read.bfReserved2 = reader.le16();
    read.bfOffBits = reader.le32();
    if (!reader.ok() || read.bfType != magic)
        return false;
    header = read;
    return true;
}

void FCBitmapFileHeader::write(BYTE out[size]) const {
    std::memcpy(out, &header, size);
}
