// What the first bytes of an image file say about it: its type, size, depth
// and alpha, and for CG images their metadata.
#pragma once

#include "foundation/FCString.h"
#include "platform/WinTypes.h"

#include <cstddef>

class UxImageInfo {
public:
    enum Type {
        unknown = 0, // left to the plug-ins
        mcg = 1,
        cg = 3,
        png = 4,
        jpeg = 5,
        bmp = 6,
        unreadable = 240,
        delta = 241,
        mpeg = 242,
    };
    enum Alpha { noAlpha = 0, alphaLevels = 1, alphaBytes = 2 };

    static constexpr std::size_t headSize = 4096;

    // Detection from the first bytes of a file (at most headSize are looked at).
    static UxImageInfo detect(const void* bytes, std::size_t size);
    static const char* typeName(int type);

    int alpha() const { return flags & 3; }
    int metadataKind() const { return (flags >> 6) & 3; }

    int type = unknown;
    int width = 0;
    int height = 0;
    int bits = 0;
    BYTE flags = 0;
    DWORD key = 0;
    int metadataNumbers[2] = {0, 0};
    FCString metadataText;
};
