/*
 * Decodes BMP bytes into an FCDib in two passes. First, readLayout parses the info or core header,
 * the masks and the colour table into a BmpLayout. Then decode checks the size and placement and
 * fills the dib. Uncompressed rows go through copyRow, which converts 16- and 32-bit pixels
 * through the masks into 32-bit ones. RLE data is expanded by UxBmpRunLength into one index per
 * pixel and packed back by putSample. The dib is created BI_RGB, with the masks already applied.
 */
#include "surface/image/UxBmpReader.h"

#include "surface/FCDib.h"
#include "surface/UxChannelMasks.h"
#include "surface/image/FCBitmapFileHeader.h"
#include "surface/image/UxBmpRunLength.h"
#include "surface/image/UxByteReader.h"
#include "surface/image/UxDibBuilder.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr DWORD coreHeaderSize = 12;
constexpr DWORD infoHeaderSize = 40;
constexpr DWORD maxHeaderSize = 1024;
// Masks with a fourth one for alpha, after a 40-byte header.
constexpr DWORD alphaBitfields = 6;

// colourCount stays 0 for 16-, 24- and 32-bit pictures, so any table they carry is not read.
struct BmpLayout {
    int width = 0;
    int height = 0; // negative: rows stored top-down
    int bits = 0;
    DWORD compression = BI_RGB;
    DWORD imageSize = 0;
    int colourCount = 0;
    RGBQUAD table[256] = {};
    UxChannelMasks masks;
    std::size_t tableEnd = 0;

    bool indexed() const { return bits == 1 || bits == 4 || bits == 8; }
    bool masked() const { return bits == 16 || bits == 32; }
    bool runLength() const { return compression == BI_RLE8 || compression == BI_RLE4; }
};

// The masks lie in the header from V2 on, and after a 40-byte one.
bool readMasks(UxByteReader& reader, DWORD headerSize, BmpLayout& layout) {
    if (layout.compression == BI_RGB) {
        layout.masks = UxChannelMasks::plain(layout.bits);
        return true;
    }
    // The three masks are read at 54, right after a 40-byte header; for a V2 or later header, that
    // position lies inside the header.
    reader.seek(FCBitmapFileHeader::size + infoHeaderSize);
    DWORD red = reader.le32();
    DWORD green = reader.le32();
    DWORD blue = reader.le32();
    // For a 40-byte header the masks follow it, so the table starts after them, skipping a fourth
    // alpha mask under alphaBitfields. A larger header holds the masks, so the table starts at its
    // end.
    if (headerSize == infoHeaderSize)
        reader.skip(layout.compression == alphaBitfields ? 4 : 0);
    else
        reader.seek(FCBitmapFileHeader::size + headerSize);
    return reader.ok() && layout.masks.set(red, green, blue, layout.bits);
}

bool readTable(UxByteReader& reader, int entrySize, BmpLayout& layout) {
    for (int i = 0; i < layout.colourCount; ++i) {
        const BYTE* entry = reader.take(entrySize);
        if (!entry)
            return false;
        // Core entries are three bytes and info entries four. Both keep blue, green and red and
        // drop the fourth byte.
        layout.table[i] = {entry[0], entry[1], entry[2], 0};
    }
    return true;
}

bool knownFormat(const BmpLayout& layout) {
    switch (layout.compression) {
    case BI_RGB:
        return layout.indexed() || layout.masked() || layout.bits == 24;
    case BI_RLE8:
        // Run-length data is laid out from the bottom, so negative (top-down) heights are refused.
        return layout.bits == 8 && layout.height > 0;
    case BI_RLE4:
        return layout.bits == 4 && layout.height > 0;
    case BI_BITFIELDS:
    case alphaBitfields:
        return layout.masked();
    default:
        return false;
    }
}

bool readLayout(UxByteReader& reader, BmpLayout& layout) {
    reader.seek(FCBitmapFileHeader::size);
    DWORD headerSize = reader.le32();
    bool core = headerSize == coreHeaderSize;
    DWORD used = 0;
    if (core) {
        layout.width = reader.le16();
        // Core fields are 16-bit and unsigned, so a core picture is never top-down.
        layout.height = reader.le16();
        reader.le16();
        layout.bits = reader.le16();
    } else {
        if (headerSize < infoHeaderSize || headerSize > maxHeaderSize)
            return false;
        layout.width = reader.sle32();
        layout.height = reader.sle32();
        reader.le16();
        layout.bits = reader.le16();
        layout.compression = reader.le32();
        layout.imageSize = reader.le32();
        reader.skip(8);
        used = reader.le32();
    }
    if (!reader.ok() || used > 256 || !knownFormat(layout))
        return false;
    reader.seek(FCBitmapFileHeader::size + headerSize);
    if (layout.masked() && !readMasks(reader, headerSize, layout))
        return false;
    if (layout.indexed()) {
        int entries = 1 << layout.bits;
        // A count of 0, or one larger than 2^bits, means the full table. For example, a 4-bit
        // picture with 20 colours used reads 20 entries, and with 0 it reads 16.
        layout.colourCount = used == 0 || int(used) > entries ? entries : int(used);
    }
    if (!readTable(reader, core ? 3 : 4, layout))
        return false;
    layout.tableEnd = reader.position();
    return true;
}

void putSample(BYTE* row, int x, int bits, int index) {
    if (bits == 8) {
        row[x] = BYTE(index);
        return;
    }
    int perByte = 8 / bits;
    int shift = 8 - bits * (x % perByte + 1);
    // ORs the index into place, so the byte must start at 0. The leftmost pixel takes the high
    // bits: at 4 bits, x=3 goes in the low nibble of byte 1; at 1 bit, x=0 goes in bit 7.
    row[x / perByte] |= BYTE(index << shift);
}

DWORD pixelAt(const BYTE* row, int x, int bits) {
    const BYTE* p = row + x * (bits / 8);
    return bits == 16 ? UxByteReader::le16(p) : UxByteReader::le32(p);
}

void copyRow(BYTE* target, const BYTE* source, const BmpLayout& layout, int width) {
    if (!layout.masked()) {
        // The depth is the same in and out, so a whole stride, padding included, is copied.
        std::memcpy(target, source, std::size_t(UxDibBuilder::strideOf(width, layout.bits)));
        return;
    }
    for (int x = 0; x < width; ++x, target += 4) {
        RGBQUAD colour = layout.masks.colour(pixelAt(source, x, layout.bits));
        std::memcpy(target, &colour, 4);
    }
}

int targetBits(const BmpLayout& layout) {
    return layout.masked() ? 32 : layout.bits;
}

bool rowsFit(std::size_t available, const BmpLayout& layout) {
    long long stride = UxDibBuilder::strideOf(layout.width, layout.bits);
    return (long long)available >= stride * std::abs(layout.height);
}

void decodeRows(const BYTE* source, const BmpLayout& layout, FCDib& dib) {
    int height = std::abs(layout.height);
    long long stride = UxDibBuilder::strideOf(layout.width, layout.bits);
    bool topDown = layout.height < 0;
    for (int stored = 0; stored < height; ++stored) {
        // Example: in a bottom-up picture of height 3, stored row 0 lands in row 2 from the top.
        int y = topDown ? stored : height - 1 - stored; // row from the top
        copyRow(dib.row(y), source + stride * stored, layout, layout.width);
    }
}

void decodeRuns(const BYTE* source, std::size_t available, const BmpLayout& layout, FCDib& dib) {
    // A nonzero biSizeImage smaller than the bytes that follow the offset limits the run data.
    if (layout.imageSize != 0 && layout.imageSize < available)
        available = layout.imageSize;
    std::vector<BYTE> indices =
        UxBmpRunLength::decode(source, available, layout.width, layout.height, layout.bits);
    for (int stored = 0; stored < layout.height; ++stored) {
        BYTE* row = dib.row(layout.height - 1 - stored);
        const BYTE* from = indices.data() + std::size_t(stored) * layout.width;
        for (int x = 0; x < layout.width; ++x)
            putSample(row, x, layout.bits, from[x]);
    }
}

} // namespace

bool UxBmpReader::decode(const void* data, std::size_t size, FCDib& dib) {
    dib.release();
    FCBitmapFileHeader fileHeader;
    if (!fileHeader.read(data, size))
        return false;
    UxByteReader reader(data, size);
    BmpLayout layout;
    if (!readLayout(reader, layout))
        return false;
    int height = std::abs(layout.height);
    if (!UxDibBuilder::validSize(layout.width, height, targetBits(layout)))
        return false;
    // The pixels never start inside the header, masks or table, whatever bfOffBits says.
    std::size_t offset = std::max<std::size_t>(fileHeader.offset(), layout.tableEnd);
    // Run-length data needs no size check here, since its decoder stops at the end of its input.
    if (offset > size || (!layout.runLength() && !rowsFit(size - offset, layout)))
        return false;
    if (!UxDibBuilder::create(dib, layout.width, height, targetBits(layout), BI_RGB, layout.table,
                              layout.colourCount))
        return false;
    const BYTE* source = static_cast<const BYTE*>(data) + offset;
    if (layout.runLength())
        decodeRuns(source, size - offset, layout, dib);
    else
        decodeRows(source, layout, dib);
    return true;
}
