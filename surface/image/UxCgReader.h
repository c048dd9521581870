// The CG image format (magic "GYU" 0x1A): a colour image and an optional
// alpha image, each compressed, the colour data optionally scrambled with a
// per-file key, and an optional metadata block.
#pragma once

#include "platform/WinTypes.h"

#include <cstddef>
#include <vector>

class FCDib;
class UxImageInfo;

class UxCgReader {
public:
    static constexpr DWORD modeAlpha = 0x1;
    static constexpr DWORD modeAlphaBytes = 0x2;
    static constexpr DWORD modeKeySupplied = 0x1000;
    static constexpr DWORD modeBitfields = 0x8000;
    static constexpr int headerSize = 36;
    static constexpr int metadataSize = 1024;
    static constexpr int noScrambling = -1;

    // Reads the header and finds the blocks; false when the bytes are not a
    // CG image this reader can decode (hostile sizes included).
    bool parse(const void* data, std::size_t size);
    // The colour bitmap (and the alpha bitmap when asked and present). key:
    // the caller's key, 0 for the one the file stores. False when the file
    // has no pixel data or the stored blocks are short.
    bool decode(FCDib& colour, FCDib* alpha, int key = 0);
    // The header's facts for the type detection (metadata only when the
    // bytes reach the block).
    static void describe(UxImageInfo& info, const void* data, std::size_t size);

    // A CG image of the colour bitmap (8, 16, 24 or 32 bits, bottom-up) and
    // an optional 8-bit alpha bitmap. method: 1 stored, 2 or 4 classic LZSS,
    // 8 the second codec; key -1 leaves the data unscrambled.
    static std::vector<BYTE> encode(const FCDib& colour, const FCDib* alpha, int method, int key,
                                    bool alphaBytes);

    // Exchanges ten pairs of bytes drawn from the key; unscramble undoes it.
    static void scramble(BYTE* data, std::size_t size, int key);
    static void unscramble(BYTE* data, std::size_t size, int key);

    DWORD mode = 0;
    int key = 0;
    int bits = 0;
    int width = 0;
    int height = 0;
    int method() const { return int(mode >> 24); }
    bool hasAlpha() const { return mode & modeAlpha; }
    bool hasPixels() const { return colourSize > 0; }

private:
    bool decodeColour(FCDib& colour, int key);
    bool decodeAlpha(FCDib& alpha);

    const BYTE* table = nullptr;
    int colourCount = 0;
    const BYTE* colourData = nullptr;
    std::size_t colourSize = 0;
    const BYTE* alphaData = nullptr;
    std::size_t alphaSize = 0;
    const BYTE* metadata = nullptr;
};
