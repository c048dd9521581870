/*
 * Reads and writes CG images. The file starts with a 36-byte header: magic, mode flags, key,
 * depth, width, height, colour block size, alpha block size and table count. After it come the
 * table, the colour block, the alpha block and an optional metadata block. parse only records
 * pointers into the caller's bytes, and decode turns them into DIBs through UxDibBuilder. Colour
 * data is unscrambled and then expanded by FCCompress, with the codec chosen by the method in
 * mode's top byte. encode writes the same layout in the same order, without metadata.
 */
#include "surface/image/UxCgReader.h"

#include "foundation/UxStaticRandom.h"
#include "surface/FCDib.h"
#include "surface/image/FCCompress.h"
#include "surface/image/UxByteReader.h"
#include "surface/image/UxDibBuilder.h"
#include "surface/image/UxImageInfo.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace {

// Each scramble and unscramble performs this many swaps.
constexpr int scramblePairs = 10;
constexpr int storedMethod = 1;

// Maps a file method to an FCCompress codec: 2 and 4 share codec 0, 8 uses codec 3. Any other
// method gives -1, for which decodeColour expands nothing.
int codecOf(int method) {
    if (method == 2 || method == 4)
        return 0;
    if (method == 8)
        return 3;
    return -1;
}

using Pairs = std::vector<std::pair<std::size_t, std::size_t>>;

// A fresh generator is seeded with the key on every call. So scramble and unscramble, given the
// same size and key, work through the same list of position pairs.
Pairs scramblePairsOf(std::size_t size, int key) {
    UxStaticRandom random(0, -1);
    random.seed(DWORD(key));
    Pairs pairs;
    for (int i = 0; i < scramblePairs; ++i) {
        std::size_t p = random.next(int(size));
        std::size_t q = random.next(int(size));
        pairs.emplace_back(p, q);
    }
    return pairs;
}

// Four characters as a decimal number, the way the metadata writes them.
int fourDigits(const BYTE* text) {
    // The zeroed fifth byte ends the string for atoi, so four digit characters become one number
    // and a non-digit stops it early.
    char digits[5] = {};
    std::memcpy(digits, text, 4);
    return std::atoi(digits);
}

// The block opens with two four-character numbers. The text starts at byte 16 and runs to the
// first NUL, or over all metadataSize - 16 bytes when there is none.
void readMetadata(UxImageInfo& info, const BYTE* block) {
    info.metadataNumbers[0] = fourDigits(block);
    info.metadataNumbers[1] = fourDigits(block + 4);
    const char* text = reinterpret_cast<const char*>(block + 16);
    const void* end = std::memchr(text, 0, UxCgReader::metadataSize - 16);
    std::size_t length = end ? static_cast<const char*>(end) - text : UxCgReader::metadataSize - 16;
    info.metadataText = FCString();
    info.metadataText.append(text, int(length));
}

void appendLe32(std::vector<BYTE>& out, DWORD value) {
    for (int i = 0; i < 4; ++i)
        out.push_back(BYTE(value >> (8 * i)));
}

// The buffer is sized by encodeBound and then trimmed to what encode reports, so an encode that
// returns 0 leaves an empty vector.
std::vector<BYTE> compress(const BYTE* data, int size, int codec) {
    FCCompress compressor;
    std::vector<BYTE> out(FCCompress::encodeBound(size));
    out.resize(compressor.encode(out.data(), int(out.size()), data, size, codec));
    return out;
}

} // namespace

// Only locates the blocks. The pointers point into data, which must stay alive until decode has
// finished. Fields are read in the order encode writes them.
bool UxCgReader::parse(const void* data, std::size_t size) {
    UxByteReader reader(data, size);
    const BYTE* magic = reader.take(4);
    if (!magic || std::memcmp(magic, "GYU\x1A", 4) != 0)
        return false;
    mode = reader.le32();
    key = reader.sle32();
    // Only the low 16 bits of the depth field count.
    bits = reader.le32() & 0xFFFF;
    width = reader.sle32();
    height = reader.sle32();
    colourSize = reader.le32();
    DWORD storedAlpha = reader.le32();
    // Without the alpha flag the stored alpha size is ignored, so the alpha take below asks for 0
    // bytes.
    alphaSize = hasAlpha() ? storedAlpha : 0;
    DWORD count = reader.le32();
    // A count above 256 is refused before it can size the table read.
    if (!reader.ok() || count > 256)
        return false;
    colourCount = int(count);
    table = reader.take(std::size_t(colourCount) * 4);
    colourData = reader.take(colourSize);
    alphaData = reader.take(alphaSize);
    // Bits 6 and 7 of mode give the metadata kind. Kinds 1 and 2 carry a metadataSize block after
    // the alpha data.
    int kind = (mode >> 6) & 3;
    metadata = kind == 1 || kind == 2 ? reader.take(metadataSize) : nullptr;
    // The result depends only on the table. A short colour or alpha block shows up later, when
    // decode finds colourData or alphaData null.
    return table != nullptr || colourCount == 0;
}

bool UxCgReader::decode(FCDib& colour, FCDib* alpha, int callerKey) {
    if (!colourData || colourSize == 0 || (hasAlpha() && !alphaData))
        return false;
    // A file that stores no key takes the caller's and remembers that it did.
    if (key == 0) {
        key = callerKey;
        mode |= modeKeySupplied;
    }
    // A nonzero caller key wins over the stored one. Example: encode with key -1 stores -1, so a
    // later decode with key 0 keeps -1 and decodeColour skips unscrambling.
    if (!decodeColour(colour, callerKey != 0 ? callerKey : key))
        return false;
    // A failed alpha decode also releases the colour bitmap, so false never leaves half a result
    // behind.
    if (alpha && hasAlpha() && !decodeAlpha(*alpha)) {
        colour.release();
        return false;
    }
    return true;
}

bool UxCgReader::decodeColour(FCDib& colour, int useKey) {
    if (bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return false;
    // The mode bit tells decodeColour that the stored table entries are colour masks rather than a
    // palette.
    DWORD compression = (mode & modeBitfields) ? BI_BITFIELDS : BI_RGB;
    if (!UxDibBuilder::validSize(width, height, bits))
        return false;
    // validSize runs first, so this product is only formed for dimensions it accepts.
    int size = int(UxDibBuilder::strideOf(width, bits) * height);
    BITMAPINFOHEADER header = UxDibBuilder::headerOf(width, height, bits, compression);
    header.biSizeImage = DWORD(size);
    // With masks the stored entries are the masks, which the compression
    // already counts.
    header.biClrUsed = compression == BI_RGB ? DWORD(colourCount) : 0;
    BYTE* pixels =
        UxDibBuilder::create(colour, header, reinterpret_cast<const RGBQUAD*>(table), colourCount);
    if (!pixels)
        return false;
    // Method 1 copies raw rows, so the stored block must hold at least one full image.
    if (method() == storedMethod) {
        if (colourSize < std::size_t(size)) {
            colour.release();
            return false;
        }
        std::memcpy(pixels, colourData, size);
        return true;
    }
    int codec = codecOf(method());
    if (codec < 0)
        return true;
    // Works on a copy, because unscrambling swaps bytes in place and colourData points into the
    // caller's bytes.
    std::vector<BYTE> stored(colourData, colourData + colourSize);
    if (useKey != noScrambling)
        unscramble(stored.data(), stored.size(), useKey);
    // The decoder is given size, the DIB's byte count, as its output limit.
    FCCompress().decode(pixels, size, stored.data(), int(stored.size()), codec);
    return true;
}

bool UxCgReader::decodeAlpha(FCDib& alpha) {
    BYTE* pixels = UxDibBuilder::create(alpha, width, height, 8, BI_RGB, nullptr, 0);
    if (!pixels)
        return false;
    // Palette entry i is the grey (i, i, i), so each alpha byte reads as a level.
    for (int i = 0; i < 256; ++i)
        alpha.colors()[i] = {BYTE(i), BYTE(i), BYTE(i), 0};
    int size = int(UxDibBuilder::strideOf(width, 8) * height);
    // Alpha always uses codec 0 and is never unscrambled, matching what encode writes.
    FCCompress().decode(pixels, size, alphaData, int(alphaSize), 0);
    return true;
}

// parse's result is ignored, so fields it could not reach keep their defaults or the zeros a short
// read yields. metadata stays null unless its block was in range.
void UxCgReader::describe(UxImageInfo& info, const void* data, std::size_t size) {
    UxCgReader reader;
    reader.parse(data, size);
    info.width = reader.width;
    info.height = reader.height;
    info.bits = reader.bits;
    info.key = DWORD(reader.key);
    int alphaKind = (reader.mode & (modeAlpha | modeAlphaBytes)) == (modeAlpha | modeAlphaBytes)
                        ? UxImageInfo::alphaBytes
                    : reader.hasAlpha() ? UxImageInfo::alphaLevels
                                        : UxImageInfo::noAlpha;
    // Bits 6 and 7 of mode, the metadata kind, pass through beside the alpha kind.
    info.flags = BYTE(alphaKind | (reader.mode & 0xC0));
    if (reader.metadata && ((reader.mode >> 6) & 3) == 2)
        readMetadata(info, reader.metadata);
}

// Applies the pairs in reverse order. Each swap undoes itself, so unscramble's forward pass
// restores the input. A zero size returns before any pair is drawn.
void UxCgReader::scramble(BYTE* data, std::size_t size, int key) {
    if (size == 0)
        return;
    Pairs pairs = scramblePairsOf(size, key);
    for (auto it = pairs.rbegin(); it != pairs.rend(); ++it)
        std::swap(data[it->first], data[it->second]);
}

void UxCgReader::unscramble(BYTE* data, std::size_t size, int key) {
    if (size == 0)
        return;
    for (auto [p, q] : scramblePairsOf(size, key))
        std::swap(data[p], data[q]);
}

// Colour pixels are stored raw for method 1. Otherwise they are compressed, and scrambled unless
// key is noScrambling. Alpha is always compressed with codec 0.
std::vector<BYTE> UxCgReader::encode(const FCDib& colour, const FCDib* alpha, int method, int key,
                                     bool alphaBytes) {
    int w = colour.width();
    int h = colour.height();
    int depth = colour.bitCount();
    int pixelSize = colour.stride() * h;
    std::vector<BYTE> data;
    if (method == storedMethod) {
        data.assign(colour.bits(), colour.bits() + pixelSize);
    } else {
        data = compress(colour.bits(), pixelSize, codecOf(method));
        if (key != noScrambling)
            scramble(data.data(), data.size(), key);
    }
    std::vector<BYTE> alphaPacked;
    // With masks, the three masks are the stored table.
    bool masks = colour.header()->biCompression == BI_BITFIELDS;
    // The method goes in the top byte, where method() reads it back. For example, method 8 with no
    // masks and no alpha gives flags 0x08000000.
    DWORD flags = (DWORD(method) << 24) | (masks ? modeBitfields : 0);
    if (alpha) {
        alphaPacked = compress(alpha->bits(), alpha->stride() * h, 0);
        flags |= modeAlpha | (alphaBytes ? modeAlphaBytes : 0);
    }
    // The table holds three masks with bitfields, the palette at 8 bits or less, and nothing
    // otherwise.
    int count = masks ? 3 : depth <= 8 ? colour.colorCount() : 0;

    // The header written here is headerSize bytes, in the order parse reads it, followed by the
    // table, colour block and alpha block.
    std::vector<BYTE> out{'G', 'Y', 'U', 0x1A};
    appendLe32(out, flags);
    appendLe32(out, DWORD(key));
    appendLe32(out, DWORD(depth));
    appendLe32(out, DWORD(w));
    appendLe32(out, DWORD(h));
    appendLe32(out, DWORD(data.size()));
    appendLe32(out, DWORD(alphaPacked.size()));
    appendLe32(out, DWORD(count));
    const BYTE* colours = reinterpret_cast<const BYTE*>(colour.colors());
    out.insert(out.end(), colours, colours + count * 4);
    out.insert(out.end(), data.begin(), data.end());
    out.insert(out.end(), alphaPacked.begin(), alphaPacked.end());
    return out;
}
