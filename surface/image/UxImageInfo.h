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

    // PNG types reported with the detailed flag: png plus one of these.
    static constexpr int pngGreyFlag = 64;
    static constexpr int pngAlphaFlag = 128;

    // Detection from the first bytes of a file (at most headSize are looked
    // at). With detailed, a PNG's type also says what it holds: 132 with
    // alpha (grey or colour), 68 for 8 bits without alpha, otherwise 4.
    static UxImageInfo detect(const void* bytes, std::size_t size, bool detailed = false);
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
