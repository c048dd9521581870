#include "surface/image/UxBmpReader.h"

#include "surface/FCDib.h"
#include "surface/image/FCBitmapFileHeader.h"
#include "surface/image/UxByteReader.h"
#include "surface/image/UxDibBuilder.h"

#include <cstdlib>
#include <cstring>

namespace {

constexpr DWORD coreHeaderSize = 12;

struct BmpLayout {
    int width = 0;
    int height = 0; // negative: rows stored top-down
    int bits = 0;
    DWORD compression = 0;
    int colourCount = 0;
    RGBQUAD table[256] = {};
};

// A 32-bit picture with BI_BITFIELDS is taken when its masks are the plain
// blue-green-red order.
bool plainMasks(UxByteReader& reader) {
    reader.seek(FCBitmapFileHeader::size + 40);
    DWORD red = reader.le32();
    DWORD green = reader.le32();
    DWORD blue = reader.le32();
    return reader.ok() && red == 0x00FF0000 && green == 0x0000FF00 && blue == 0x000000FF;
}

bool readLayout(UxByteReader& reader, BmpLayout& layout, std::size_t& tableEnd) {
    reader.seek(FCBitmapFileHeader::size);
    DWORD headerSize = reader.le32();
    bool core = headerSize == coreHeaderSize;
    if (core) {
        layout.width = reader.le16();
        layout.height = reader.le16();
        reader.le16();
        layout.bits = reader.le16();
    } else {
        if (headerSize < 40 || headerSize > 1024)
            return false;
        layout.width = reader.sle32();
        layout.height = reader.sle32();
        reader.le16();
        layout.bits = reader.le16();
        layout.compression = reader.le32();
        reader.skip(12);
        DWORD used = reader.le32();
        if (used > 256)
            return false;
        layout.colourCount = int(used);
    }
    if (!reader.ok())
        return false;
    if (layout.compression == BI_BITFIELDS && layout.bits == 32 && plainMasks(reader))
        layout.compression = BI_RGB;
    if (layout.compression != BI_RGB)
        return false;
    bool indexed = layout.bits == 1 || layout.bits == 4 || layout.bits == 8;
    if (!indexed && layout.bits != 24 && layout.bits != 32)
        return false;
    if (indexed && (layout.colourCount == 0 || layout.colourCount > (1 << layout.bits)))
        layout.colourCount = 1 << layout.bits;
    if (!indexed)
        layout.colourCount = 0;
    int entrySize = core ? 3 : 4;
    reader.seek(FCBitmapFileHeader::size + headerSize);
    for (int i = 0; i < layout.colourCount; ++i) {
        const BYTE* entry = reader.take(entrySize);
        if (!entry)
            return false;
        layout.table[i] = {entry[0], entry[1], entry[2], 0};
    }
    tableEnd = reader.position();
    return true;
}

int sampleAt(const BYTE* row, int x, int bits) {
    if (bits == 8)
        return row[x];
    int perByte = 8 / bits;
    int shift = 8 - bits * (x % perByte + 1);
    return (row[x / perByte] >> shift) & ((1 << bits) - 1);
}

void copyRow(BYTE* target, const BYTE* source, const BmpLayout& layout, int width) {
    if (layout.bits >= 8) {
        std::memcpy(target, source, std::size_t(width) * (layout.bits / 8));
        return;
    }
    for (int x = 0; x < width; ++x)
        target[x] = BYTE(sampleAt(source, x, layout.bits));
}

} // namespace

bool UxBmpReader::decode(const void* data, std::size_t size, FCDib& dib) {
    dib.release();
    FCBitmapFileHeader fileHeader;
    if (!fileHeader.read(data, size))
        return false;
    UxByteReader reader(data, size);
    BmpLayout layout;
    std::size_t tableEnd = 0;
    if (!readLayout(reader, layout, tableEnd))
        return false;
    int width = layout.width;
    int height = std::abs(layout.height);
    if (!UxDibBuilder::validSize(width, height, layout.bits))
        return false;
    long long sourceStride = UxDibBuilder::strideOf(width, layout.bits);
    std::size_t offset = fileHeader.offset() >= tableEnd ? fileHeader.offset() : tableEnd;
    if (offset > size || (long long)(size - offset) < sourceStride * height)
        return false;
    int targetBits = layout.bits < 8 ? 8 : layout.bits;
    BYTE* pixels = UxDibBuilder::create(dib, width, height, targetBits, BI_RGB, layout.table,
                                        layout.colourCount);
    if (!pixels)
        return false;
    const BYTE* source = static_cast<const BYTE*>(data) + offset;
    bool topDown = layout.height < 0;
    for (int stored = 0; stored < height; ++stored) {
        int y = topDown ? stored : height - 1 - stored; // row from the top
        copyRow(dib.row(y), source + sourceStride * stored, layout, width);
    }
    return true;
}
