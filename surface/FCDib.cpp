/*
 * Keeps a device-independent bitmap in one zeroed heap block: the header, then its colour entries,
 * then the pixel bytes, with colors_ and bits_ pointing into that block. Every way of filling it
 * ends in adopt, which checks the sizes and allocates the new block before freeing the old one, so
 * a failed allocation leaves the bitmap as it was. Row access turns top-down row numbers into
 * stored rows, and colorAt decodes a pixel of any supported depth.
 */
#include "surface/FCDib.h"

#include "foundation/Diagnostic.h"
#include "foundation/FCHeap.h"
#include "foundation/FCString.h"
#include "platform/dialogs/MessageBox.h"
#include "surface/UxChannelMasks.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

FCDib::FCDib(const FCDib& other) {
    *this = other;
}

FCDib& FCDib::operator=(const FCDib& other) {
    // This check is needed because adopt frees the current block before it copies colours and
    // pixels, and in a self-assignment that block is the source.
    if (this != &other) {
        if (other.isEmpty()) {
            release();
        } else {
            adopt(*other.header_, other.colors_, other.bits_, "(A)");
        }
    }
    return *this;
}

FCDib::~FCDib() {
    release();
}

void FCDib::release() {
    // Only header_ owns memory; colors_ and bits_ point into the same block.
    if (header_) {
        FCHeap::free(header_);
    }
    header_ = nullptr;
    colors_ = nullptr;
    bits_ = nullptr;
}

int FCDib::colorCountOf(const BITMAPINFOHEADER& header) {
    int count = 0;
    // A nonzero biClrUsed is used, capped at 65536; otherwise 8 bits and fewer get 2 to the power
    // of the bit count. BI_BITFIELDS adds three mask entries, so a 16-bit header with biClrUsed 0
    // gives 3.
    if (header.biClrUsed != 0) {
        count = header.biClrUsed > 0x10000 ? 0x10000 : int(header.biClrUsed);
    } else if (header.biBitCount <= 8) {
        count = 1 << header.biBitCount;
    }
    return header.biCompression == BI_BITFIELDS ? count + 3 : count;
}

std::size_t FCDib::pixelSizeOf(const BITMAPINFOHEADER& header) {
    return header.biSizeImage != 0 ? header.biSizeImage : rowsSizeOf(header);
}

std::size_t FCDib::rowsSizeOf(const BITMAPINFOHEADER& header) {
    std::size_t width = std::size_t(std::abs(header.biWidth));
    // Rows are padded to whole 32-bit words: 24 bits at width 10 is 240 bits, and (240 + 31) / 32
    // * 4 = 32 bytes.
    std::size_t rowBytes = (std::size_t(header.biBitCount) * width + 31) / 32 * 4;
    return rowBytes * std::size_t(std::abs(header.biHeight));
}

void FCDib::create(int width, int height, int bitCount) {
    BITMAPINFOHEADER header = {};
    header.biSize = sizeof(BITMAPINFOHEADER);
    header.biWidth = width;
    header.biHeight = height;
    header.biPlanes = 1;
    header.biBitCount = WORD(bitCount);
    header.biCompression = BI_RGB;
    RGBQUAD ramp[256];
    for (int i = 0; i < 256; ++i) {
        ramp[i] = {BYTE(i), BYTE(i), BYTE(i), 0};
    }
    // Only 8 bits gets the ramp; fewer bits keep a zeroed table, and the pixels start zeroed from
    // the allocation.
    adopt(header, bitCount == 8 ? ramp : nullptr, nullptr, "(A)");
}

void FCDib::create(const BITMAPINFOHEADER& header, const RGBQUAD* colors) {
    adopt(header, colors, nullptr, "(A)");
}

bool FCDib::setPacked(const void* packed, std::size_t size) {
    if (!packed || size < sizeof(BITMAPINFOHEADER)) {
        release();
        return false;
    }
    BITMAPINFOHEADER header;
    std::memcpy(&header, packed, sizeof header);
    // A longer header is skipped, so the colours are taken from after it, but the copy keeps only
    // the basic header.
    std::size_t headerSize = header.biSize < sizeof header ? sizeof header : header.biSize;
    std::size_t colorBytes = std::size_t(colorCountOf(header)) * sizeof(RGBQUAD);
    if (headerSize + colorBytes > size) {
        release();
        return false;
    }
    std::size_t available = size - headerSize - colorBytes;
    if (pixelSizeOf(header) > available) {
        header.biSizeImage = 0; // a stated size beyond the data is not trusted
    }
    // Once biSizeImage is cleared, pixelSizeOf falls back to whole rows, so the copy in adopt
    // never reads past size.
    if (rowsSizeOf(header) > available) {
        release();
        return false;
    }
    const BYTE* bytes = static_cast<const BYTE*>(packed);
    return adopt(header, bytes + headerSize, bytes + headerSize + colorBytes, "(A)");
}

bool FCDib::setPacked(const BITMAPINFO* info, const void* bits) {
    if (!info || !bits) {
        release();
        return false;
    }
    return adopt(info->bmiHeader, info->bmiColors, bits, "(B)");
}

bool FCDib::adopt(const BITMAPINFOHEADER& source, const void* colors, const void* bits,
                  const char* variant) {
    BITMAPINFOHEADER header = source;
    header.biSize = sizeof header;
    std::size_t pixels = pixelSizeOf(header);
    // A zero width or height gives 0 rows and fails, with the variant tag in the message, even
    // when biSizeImage is set.
    if (pixels == 0 || rowsSizeOf(header) == 0) {
        release();
        FCString text;
        text.create("FCDibの作成に失敗しました%s\ncolor depth:%d\nwidth:%d\nheight:%d", variant,
                    int(header.biBitCount), int(header.biWidth), int(header.biHeight));
        platform::messageBox(nullptr, text, "FCString class", MB_TASKMODAL);
        return false;
    }
    std::size_t colorBytes = std::size_t(colorCountOf(header)) * sizeof(RGBQUAD);
    // Room for whole rows even when the header states a smaller image size.
    std::size_t room = std::max(pixels, rowsSizeOf(header));
    auto* block =
        static_cast<BYTE*>(FCHeap::malloc(sizeof header + colorBytes + room, HEAP_ZERO_MEMORY));
    // The throw comes before release, so the old bitmap survives.
    if (!block) {
        throw NotEnoughMemoryException("FCDib - create");
    }
    release();
    header_ = reinterpret_cast<BITMAPINFOHEADER*>(block);
    *header_ = header;
    colors_ = reinterpret_cast<RGBQUAD*>(block + sizeof header);
    bits_ = block + sizeof header + colorBytes;
    if (colors) {
        std::memcpy(colors_, colors, colorBytes);
    }
    if (bits) {
        // Copies the stated image size, and any remaining row bytes stay zero.
        std::memcpy(bits_, bits, pixels);
    }
    return true;
}

int FCDib::width() const {
    return header_ ? std::abs(header_->biWidth) : 0;
}

int FCDib::height() const {
    return header_ ? std::abs(header_->biHeight) : 0;
}

int FCDib::bitCount() const {
    return header_ ? header_->biBitCount : 0;
}

bool FCDib::isBottomUp() const {
    return header_ && header_->biHeight > 0;
}

int FCDib::stride() const {
    return header_ ? int(((header_->biBitCount * width() + 31) / 32) * 4) : 0;
}

const BYTE* FCDib::row(int y) const {
    // Expects 0 <= y < height(); with a positive height and 4 rows, y 0 is stored row 3.
    int stored = isBottomUp() ? height() - 1 - y : y;
    return bits_ + std::ptrdiff_t(stride()) * stored;
}

BYTE* FCDib::row(int y) {
    return const_cast<BYTE*>(static_cast<const FCDib*>(this)->row(y));
}

UxChannelMasks FCDib::channelMasks() const {
    int bits = bitCount();
    if (!header_ || header_->biCompression != BI_BITFIELDS) {
        return UxChannelMasks::plain(bits);
    }
    // The masks come first, before any colour table.
    const auto* masks = reinterpret_cast<const DWORD*>(colors_);
    UxChannelMasks result;
    result.set(masks[0], masks[1], masks[2], bits);
    return result;
}

RGBQUAD FCDib::colorAt(int x, int y) const {
    const BYTE* line = row(y);
    int bits = bitCount();
    // Only 1, 2, 4, 8, 16, 24 and 32 bits are decoded, and any other depth gives black.
    if (bits == 0 || bits > 32 || (bits < 8 && 8 % bits != 0) || (bits > 8 && bits % 8 != 0)) {
        return {0, 0, 0, 0};
    }
    if (bits <= 8) {
        int perByte = 8 / bits;
        // Pixels are packed from the high bits: at 4 bits, x 3 lies in byte 1 with shift 8 - 4 * 2
        // = 0, which is the low nibble.
        int shift = 8 - bits * (x % perByte + 1);
        int index = (line[x / perByte] >> shift) & ((1 << bits) - 1);
        // The mask entries are not colours, so they are left out of the index range; an index past
        // the table gives black.
        int count = colorCount() - (header_->biCompression == BI_BITFIELDS ? 3 : 0);
        return index < count ? colors_[index] : RGBQUAD{0, 0, 0, 0};
    }
    if (bits == 16 || bits == 32) {
        const BYTE* p = line + x * (bits / 8);
        DWORD pixel = bits == 16 ? DWORD(p[0] | (p[1] << 8))
                                 : DWORD(p[0] | (p[1] << 8) | (p[2] << 16) | (DWORD(p[3]) << 24));
        return channelMasks().colour(pixel);
    }
    // 24-bit pixels are stored blue, green, red, which is RGBQUAD's field order.
    const BYTE* p = line + x * (bits / 8);
    return {p[0], p[1], p[2], 0};
}
