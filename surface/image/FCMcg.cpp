/*
 * Decodes and encodes MCG images. readHeader parses the 64-byte header, the optional 12 bytes of
 * masks and the colour table into an McgHeader whose pointers point into the caller's bytes, so
 * those bytes must outlive it. Decoding expands the ring-LZSS data straight into the dib's pixels
 * and then flips the rows to bottom-up. Encoding flips a copy to top-down and compresses it. The
 * table accessors read only the first tableReach bytes of the window, and writeColorTable patches
 * the table in place through writeBytes.
 */
#include "surface/image/FCMcg.h"

#include "surface/FCDib.h"
#include "surface/image/FCCompress.h"
#include "surface/image/UxByteReader.h"
#include "surface/image/UxCompressLzssOrg.h"
#include "surface/image/UxDibBuilder.h"

#include <algorithm>
#include <cstring>

namespace {

// The header, the masks and the longest colour table.
constexpr DWORD tableReach = FCMcg::headerSize + 12 + 256 * 4;

struct McgHeader {
    int width = 0;
    int height = 0;
    int bits = 0;
    DWORD decodedSize = 0;
    DWORD colourCount = 0;
    DWORD compression = 0;
    const BYTE* masks = nullptr;
    const BYTE* table = nullptr;
    std::size_t dataOffset = 0;
};

bool hasMagic(const void* data, std::size_t size) {
    return data && size >= 4 && std::memcmp(data, "MCG ", 4) == 0;
}

// The fields sit at fixed offsets 28 to 52, with the word at 48 skipped. A BI_BITFIELDS image has
// three masks at 64, followed by colourCount four-byte entries. Any short read makes reader.ok()
// false.
bool readHeader(const void* data, std::size_t size, McgHeader& header) {
    if (!hasMagic(data, size))
        return false;
    UxByteReader reader(data, size);
    reader.seek(28);
    header.width = reader.sle32();
    header.height = reader.sle32();
    header.bits = reader.sle32();
    header.decodedSize = reader.le32();
    header.colourCount = reader.le32();
    reader.skip(4);
    header.compression = reader.le32();
    reader.seek(FCMcg::headerSize);
    if (header.compression == BI_BITFIELDS)
        header.masks = reader.take(12);
    // Checked before take, so the table never exceeds the 1024 bytes that tableReach allows for.
    if (header.colourCount > 256)
        return false;
    header.table = reader.take(header.colourCount * 4);
    header.dataOffset = reader.position();
    return reader.ok();
}

void appendLe32(std::vector<BYTE>& out, std::size_t at, DWORD value) {
    for (int i = 0; i < 4; ++i)
        out[at + i] = BYTE(value >> (8 * i));
}

// Rows are exchanged through a buffer with memcpy, which moves whole words.
void flipRows(BYTE* pixels, int stride, int height) {
    std::vector<BYTE> buffer(stride);
    // The two rows meet in the middle, so the middle row of an odd height stays put, and a height
    // of 0 or 1 swaps nothing.
    for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom) {
        BYTE* a = pixels + std::ptrdiff_t(top) * stride;
        BYTE* b = pixels + std::ptrdiff_t(bottom) * stride;
        std::memcpy(buffer.data(), a, stride);
        std::memcpy(a, b, stride);
        std::memcpy(b, buffer.data(), stride);
    }
}

} // namespace

bool FCMcg::isMcg() const {
    std::vector<BYTE> magic = readBytes(0, 4);
    return hasMagic(magic.data(), magic.size());
}

bool FCMcg::decode(FCDib& dib) const {
    std::vector<BYTE> bytes = readAll();
    return decode(bytes.data(), bytes.size(), dib);
}

int FCMcg::readColors(RGBQUAD table[256]) const {
    std::memset(table, 0, 256 * sizeof(RGBQUAD));
    return readColorTable(table);
}

int FCMcg::colorCount() const {
    std::vector<BYTE> bytes = readBytes(0, tableReach);
    McgHeader header;
    return readHeader(bytes.data(), bytes.size(), header) ? int(header.colourCount) : 0;
}

int FCMcg::readColorTable(void* out) const {
    std::vector<BYTE> bytes = readBytes(0, tableReach);
    McgHeader header;
    if (!readHeader(bytes.data(), bytes.size(), header))
        return 0;
    std::memcpy(out, header.table, header.colourCount * 4);
    return int(header.colourCount);
}

bool FCMcg::writeColorTable(const void* table, int entries) {
    std::vector<BYTE> bytes = readBytes(0, tableReach);
    McgHeader header;
    if (entries < 0 || !readHeader(bytes.data(), bytes.size(), header) ||
        DWORD(entries) > header.colourCount)
        return false;
    // The table's distance from bytes.data() equals its offset within the image, because bytes
    // were read from offset 0.
    return writeBytes(DWORD(header.table - bytes.data()), table, DWORD(entries) * 4);
}

bool FCMcg::decode(const void* data, std::size_t size, FCDib& dib) const {
    dib.release();
    McgHeader header;
    if (!readHeader(data, size, header))
        return false;
    // The number of pixel bytes the dib will hold, computed as long long; decodedSize must be at
    // least this much.
    long long rows = UxDibBuilder::strideOf(header.width, header.bits) * header.height;
    if (!UxDibBuilder::validSize(header.width, header.height, header.bits) ||
        header.decodedSize < rows)
        return false;
    RGBQUAD table[256] = {};
    std::memcpy(table, header.table, header.colourCount * 4);
    // The fourth byte of each entry is cleared for the dib, unlike readColors, which keeps it as
    // stored.
    for (DWORD i = 0; i < header.colourCount; ++i)
        table[i].rgbReserved = 0;
    // With BI_BITFIELDS the three masks take the place of the colour table, so count is 3 and
    // biClrUsed is 0.
    const RGBQUAD* colours =
        header.compression == BI_BITFIELDS ? reinterpret_cast<const RGBQUAD*>(header.masks) : table;
    int count = header.compression == BI_BITFIELDS ? 3 : int(header.colourCount);
    BITMAPINFOHEADER info =
        UxDibBuilder::headerOf(header.width, header.height, header.bits, header.compression);
    info.biClrUsed = header.compression == BI_BITFIELDS ? 0 : header.colourCount;
    BYTE* pixels = UxDibBuilder::create(dib, info, colours, count);
    if (!pixels)
        return false;
    const auto* bytes = static_cast<const BYTE*>(data);
    // rows is passed as the output size, and the input length is capped at 2^30 so that it fits an
    // int.
    UxCompressLzssOrg().decodeRing(pixels, int(rows), bytes + header.dataOffset,
                                   int(std::min<std::size_t>(size - header.dataOffset, 1u << 30)),
                                   0, UxCompressLzssOrg::Layout::nibbleSwapped);
    flipRows(pixels, dib.stride(), header.height);
    return true;
}

std::vector<BYTE> FCMcg::encode(const FCDib& dib) {
    int stride = dib.stride();
    int height = dib.height();
    int rows = stride * height;
    bool masks = dib.header()->biCompression == BI_BITFIELDS;
    // The dib's colour count includes the three masks when it has them. They are subtracted so the
    // header counts only table entries, while the copy below takes the masks and the entries
    // together.
    int count = dib.bitCount() <= 8 ? dib.colorCount() - (masks ? 3 : 0) : 0;
    std::size_t tableBytes = (masks ? 12 : 0) + count * 4;

    std::vector<BYTE> topDown(dib.bits(), dib.bits() + rows);
    flipRows(topDown.data(), stride, height);
    // encodeBound(rows) reserves room for the compressed pixels, and out is cut to the real length
    // afterwards. For example, 1000 bytes of rows reserve 1000 + 125 + 16 bytes after the header
    // and table.
    std::vector<BYTE> out(headerSize + tableBytes + FCCompress::encodeBound(rows));
    std::memcpy(out.data(), "MCG ", 4);
    appendLe32(out, 28, DWORD(dib.width()));
    appendLe32(out, 32, DWORD(height));
    appendLe32(out, 36, DWORD(dib.bitCount()));
    appendLe32(out, 40, DWORD(rows));
    appendLe32(out, 44, DWORD(count));
    appendLe32(out, 52, dib.header()->biCompression);
    std::memcpy(out.data() + headerSize, dib.colors(), tableBytes);
    std::size_t start = headerSize + tableBytes;
    int packed =
        UxCompressLzssOrg().encodeRing(out.data() + start, int(out.size() - start), topDown.data(),
                                       rows, UxCompressLzssOrg::Layout::nibbleSwapped);
    out.resize(start + packed);
    return out;
}
