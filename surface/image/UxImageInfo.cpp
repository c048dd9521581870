/*
 * Identifies an image from its first bytes by matching a signature at offset 0, then reads width,
 * height and depth from fixed offsets in that format's own header. Each header reader fills a
 * default UxImageInfo in place. CG files and delta animations are described by their own readers.
 * Bytes that match nothing come back with type unknown and zero sizes. With the detailed flag, a
 * PNG's type is widened by flags that tell grey pictures and pictures with alpha apart.
 */
#include "surface/image/UxImageInfo.h"

#include "surface/image/UxByteReader.h"
#include "surface/image/UxCgReader.h"
#include "surface/image/UxDeltaDecoder.h"

#include <algorithm>
#include <cstring>

namespace {

// Fewer bytes than this, or a null pointer, give the default info: type unknown and every size
// zero.
constexpr std::size_t minimumBytes = 8;
constexpr std::size_t mpegSearch = 4092;

// Compares only when the buffer holds the whole signature, so a short buffer never matches.
bool startsWith(const BYTE* bytes, std::size_t size, const char* magic, std::size_t length) {
    return size >= length && std::memcmp(bytes, magic, length) == 0;
}

void readBmp(UxImageInfo& info, const BYTE* bytes, std::size_t size) {
    UxByteReader reader(bytes, size);
    // Skips the 14-byte file header; a 12-byte info header stores 16-bit width and height, while
    // larger headers store signed 32-bit values.
    reader.seek(14);
    DWORD headerSize = reader.le32();
    if (headerSize == 12) {
        info.width = reader.le16();
        info.height = reader.le16();
    } else {
        info.width = reader.sle32();
        // A negative height marks rows stored top-down, so only its magnitude is kept.
        info.height = std::abs(reader.sle32());
    }
    // Skips the plane count that comes before the bit depth.
    reader.le16();
    info.bits = reader.le16();
}

void readMcg(UxImageInfo& info, const BYTE* bytes, std::size_t size) {
    UxByteReader reader(bytes, size);
    reader.seek(28);
    info.width = reader.sle32();
    info.height = reader.sle32();
    info.bits = reader.sle32();
}

void readPng(UxImageInfo& info, const BYTE* bytes, std::size_t size) {
    UxByteReader reader(bytes, size);
    // Past the 8-byte signature and the first chunk's length and name, width and height follow
    // big-endian.
    reader.seek(16);
    info.width = int(reader.be32());
    info.height = int(reader.be32());
    // The bit depth is skipped and only the colour type decides bits and alpha: 4 is grey with
    // alpha, 6 is colour with alpha, 2 is colour, and anything else counts as 8 bits.
    reader.u8();
    switch (reader.u8()) {
    case 4:
        info.bits = 8;
        info.flags = UxImageInfo::alphaBytes;
        break;
    case 6:
        info.bits = 24;
        info.flags = UxImageInfo::alphaBytes;
        break;
    case 2:
        info.bits = 24;
        break;
    default:
        info.bits = 8;
    }
}

// The first sequence header of an MPEG-1 stream holds the picture size.
void readMpeg(UxImageInfo& info, const BYTE* bytes, std::size_t size) {
    // Only the first 4092 bytes are searched, and i + 7 <= end keeps all seven bytes read at a
    // match inside them.
    std::size_t end = std::min(size, mpegSearch);
    for (std::size_t i = 0; i + 7 <= end; ++i) {
        if (bytes[i] == 0 && bytes[i + 1] == 0 && bytes[i + 2] == 1 && bytes[i + 3] == 0xB3) {
            // Width is the 12 bits after the start code and height the next 12: bytes 14 00 F0
            // give width 0x140 = 320 and height 0xF0 = 240.
            info.width = (bytes[i + 4] << 4) | (bytes[i + 5] >> 4);
            info.height = ((bytes[i + 5] & 0x0F) << 8) | bytes[i + 6];
            return;
        }
    }
}

// The first start-of-frame marker holds the picture size and components.
void readJpeg(UxImageInfo& info, const BYTE* bytes, std::size_t size) {
    // Starts after the two-byte start marker; the walk stops at the first position that does not
    // hold 0xFF, or that is too near the end for a frame header.
    std::size_t pos = 2;
    while (pos + 9 < size && bytes[pos] == 0xFF) {
        BYTE marker = bytes[pos + 1];
        std::size_t length = (bytes[pos + 2] << 8) | bytes[pos + 3];
        // Markers C0 to CF are frames, except C4, C8 and CC, which are other segments.
        bool frame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            // After the marker and length comes one precision byte, then height, width and the
            // component count; one component means 8-bit grey, and any other count means 24 bits.
            info.height = (bytes[pos + 5] << 8) | bytes[pos + 6];
            info.width = (bytes[pos + 7] << 8) | bytes[pos + 8];
            info.bits = bytes[pos + 9] == 1 ? 8 : 24;
            return;
        }
        // The segment length counts its own two bytes but not the marker, so the next marker sits
        // 2 + length further on.
        pos += 2 + length;
    }
}

// Alpha decides first: a grey picture with alpha needs the alpha plane as
// much as a colour one does.
int detailedPngType(const UxImageInfo& info) {
    if (info.alpha() != UxImageInfo::noAlpha)
        return UxImageInfo::png | UxImageInfo::pngAlphaFlag;
    if (info.bits == 8)
        return UxImageInfo::png | UxImageInfo::pngGreyFlag;
    return UxImageInfo::png;
}

} // namespace

UxImageInfo UxImageInfo::detect(const void* data, std::size_t size, bool detailed) {
    UxImageInfo info;
    const auto* bytes = static_cast<const BYTE*>(data);
    if (!bytes || size < minimumBytes)
        return info;
    if (startsWith(bytes, size, "BM", 2)) {
        info.type = bmp;
        readBmp(info, bytes, size);
    } else if (startsWith(bytes, size, "GYU\x1A", 4)) {
        info.type = cg;
        UxCgReader::describe(info, bytes, size);
    } else if (startsWith(bytes, size, "MCG ", 4)) {
        info.type = mcg;
        readMcg(info, bytes, size);
    } else if (startsWith(bytes, size, "\x89PNG", 4)) {
        info.type = png;
        readPng(info, bytes, size);
        if (detailed)
            info.type = detailedPngType(info);
    } else if (startsWith(bytes, size, "\0\0\1\xBA", 4) && (bytes[4] >> 4) == 2) {
        info.type = mpeg;
        readMpeg(info, bytes, size);
    } else if (startsWith(bytes, size, "\xFF\xD8\xFF", 3)) {
        info.type = jpeg;
        readJpeg(info, bytes, size);
    } else if (UxDeltaDecoder::describe(info, bytes, size)) {
        info.type = delta;
    }
    return info;
}

// Detailed PNG types such as 68 or 132 match no case and are named unknown.
const char* UxImageInfo::typeName(int type) {
    switch (type) {
    case mcg:
        return "MCG";
    case cg:
        return "GYU";
    case png:
        return "PNG";
    case jpeg:
        return "JPEG";
    case bmp:
        return "BMP";
    case unreadable:
        return "unreadable";
    case delta:
        return "DLT";
    case mpeg:
        return "MPEG";
    default:
        return "unknown";
    }
}
