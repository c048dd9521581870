// The file forms that both surface classes share: the surface record
// (signature, header, pixels) and the frame of a BMP file.
#pragma once

#include "platform/WinTypes.h"

#include <functional>

class FCDib;
class FCFile;

class UxSurfaceRecord {
public:
    // Writes signature, headerSize bytes of header and pixelSize bytes of
    // pixels; nothing when the file is not open.
    static void write(FCFile& file, const char* signature, const void* header, DWORD headerSize,
                      const void* pixels, DWORD pixelSize);
    // Reads a record of this signature into dib when the next record is one
    // with a header of headerSize bytes and bitCount bits per pixel. The
    // length of the pixels follows from the stated width and height. On any
    // mismatch or a short file the file is left where it was.
    static bool read(FCFile& file, const char* signature, DWORD headerSize, int bitCount,
                     FCDib& dib);
    // The 14-byte file header of a BMP file.
    static void writeFileHeader(FCFile& file, DWORD fileSize, DWORD pixelOffset);
    // path + ".bmp", created or replaced, written by writeBmp.
    static void saveBmp(const char* path, const std::function<void(FCFile&)>& writeBmp);
};
