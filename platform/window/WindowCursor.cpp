/*
 * Turns the bytes of a .cur file into a CursorImage and keeps the process's cursor handles. The
 * directory entry with the widest image is chosen, then decoded either as a PNG through libpng's
 * simplified API or as a bottom-up device-independent bitmap whose AND mask sets transparency.
 * Standard cursors are fixed entries of a static array, told apart by address. File cursors are
 * allocated by loadCursorFromFile and freed by destroyCursor, which first moves the current cursor
 * off them and tells the backend.
 */
#include "platform/window/WindowCursor.h"

#include "platform/files/AtomicFile.h"
#include "platform/files/Path.h"
#include "platform/window/WindowBackend.h"

#include <png.h>

#include <cstring>

// standardId is 0 for cursors read from files; image stays empty for standard ones.
struct HCURSOR__ {
    int standardId;
    platform::CursorImage image;
};

namespace platform {

namespace {

// loadCursor hands out pointers into this array, and isStandard tests its address range, so these
// entries are never freed.
HCURSOR__ standardCursors[] = {{IDC_ARROW, {}},  {IDC_IBEAM, {}},    {IDC_WAIT, {}},
                               {IDC_CROSS, {}},  {IDC_UPARROW, {}},  {32640, {}},
                               {32641, {}},      {IDC_SIZENWSE, {}}, {IDC_SIZENESW, {}},
                               {IDC_SIZEWE, {}}, {IDC_SIZENS, {}},   {IDC_SIZEALL, {}},
                               {IDC_NO, {}},     {IDC_HAND, {}},     {IDC_APPSTARTING, {}}};

bool isStandard(HCURSOR cursor) {
    return cursor >= std::begin(standardCursors) && cursor < std::end(standardCursors);
}

// Little-endian reads that fail beyond the end.
class Reader {
public:
    // Keeps a reference, so the string must outlive the Reader. get does no bounds check: callers
    // prove the range with has first.
    explicit Reader(const std::string& bytes) : bytes_(bytes) {}
    // Written as a subtraction so that offset + size cannot overflow.
    bool has(std::size_t offset, std::size_t size) const {
        return offset <= bytes_.size() && size <= bytes_.size() - offset;
    }
    // Builds the value from the highest byte down, so the bytes 01 02 read with size 2 give
    // 0x0201. size is at most 4.
    std::uint32_t get(std::size_t offset, int size) const {
        std::uint32_t value = 0;
        for (int i = size - 1; i >= 0; --i) {
            value = (value << 8) | static_cast<unsigned char>(bytes_[offset + std::size_t(i)]);
        }
        return value;
    }
    const std::string& bytes() const { return bytes_; }

private:
    const std::string& bytes_;
};

// Rows are padded to whole 32-bit words: width 5 at 4 bits is 20 bits, so 4 bytes; width 33 at 1
// bit is 33 bits, so 8 bytes.
std::size_t rowBytes(int width, int bits) {
    return ((std::size_t(width) * bits + 31) / 32) * 4;
}

// offset is where the colour table starts; colours is its entry count, 0 for 24- and 32-bit
// images.
struct Palette {
    std::size_t offset;
    std::uint32_t colours;
};

// Indices beyond the table are black, as Windows draws them.
std::uint32_t paletteColour(const Reader& in, Palette palette, std::uint32_t index) {
    if (index >= palette.colours) {
        return 0xFF000000u;
    }
    // Table entries are 4 bytes with the fourth byte unused, so it is masked off and replaced by
    // full alpha.
    return 0xFF000000u | (in.get(palette.offset + index * 4, 4) & 0xFFFFFFu);
}

// The colour of pixel x of a bitmap row, before the AND mask applies.
std::uint32_t bitmapPixel(const Reader& in, std::size_t row, Palette palette, int bits, int x) {
    // A 32-bit pixel keeps its own alpha and a 24-bit one is made opaque. Packed indices run from
    // the most significant bit: at 4 bits, x = 3 is bit 12, byte 1, shift 8 - 4 - 4 = 0, the low
    // nibble.
    switch (bits) {
    case 32:
        return in.get(row + std::size_t(x) * 4, 4);
    case 24:
        return 0xFF000000u | in.get(row + std::size_t(x) * 3, 3);
    default: {
        const std::size_t bit = std::size_t(x) * bits;
        const unsigned byte = static_cast<unsigned char>(in.bytes()[row + bit / 8]);
        const unsigned index = (byte >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
        return paletteColour(in, palette, index);
    }
    }
}

// The header is at offset, and its first dword is the header size, which must be at least 40.
bool readBitmapImage(const Reader& in, std::size_t offset, CursorImage& out) {
    if (!in.has(offset, 40) || in.get(offset, 4) < 40) {
        return false;
    }
    const int width = int(in.get(offset + 4, 4));
    const int height = int(in.get(offset + 8, 4)) / 2; // colour rows, then the mask's
    const int bits = int(in.get(offset + 14, 2));
    const bool known = bits == 1 || bits == 4 || bits == 8 || bits == 24 || bits == 32;
    // Only uncompressed images (compression field 0) of known depth, 1 to 256 pixels a side, are
    // accepted.
    if (!known || in.get(offset + 16, 4) != 0 || width <= 0 || height <= 0 || width > 256 ||
        height > 256) {
        return false;
    }
    std::uint32_t colours = in.get(offset + 32, 4);
    // A zero or too-large colour count falls back to the full table of 1 << bits entries.
    if (bits <= 8 && (colours == 0 || colours > (1u << bits))) {
        colours = 1u << bits;
    }
    // The colour table follows the header, whose length is its first dword.
    const Palette palette{offset + in.get(offset, 4), bits <= 8 ? colours : 0};
    const std::size_t pixels = palette.offset + std::size_t(palette.colours) * 4;
    const std::size_t mask = pixels + rowBytes(width, bits) * height;
    // One check covers the colour rows and the mask rows together. The palette lies before them,
    // so the unchecked reads in the loops below stay inside the bytes.
    if (!in.has(pixels, rowBytes(width, bits) * height + rowBytes(width, 1) * height)) {
        return false;
    }
    out.width = width;
    out.height = height;
    out.argb.assign(std::size_t(width) * height, 0);
    bool hasAlpha = false;
    for (int y = 0; y < height; ++y) {
        // Rows are stored bottom-up, so output row y comes from stored row height - 1 - y.
        const std::size_t row = pixels + rowBytes(width, bits) * std::size_t(height - 1 - y);
        const std::size_t maskRow = mask + rowBytes(width, 1) * std::size_t(height - 1 - y);
        for (int x = 0; x < width; ++x) {
            std::uint32_t colour = bitmapPixel(in, row, palette, bits, x);
            const unsigned maskByte = static_cast<unsigned char>(in.bytes()[maskRow + x / 8]);
            if ((maskByte >> (7 - x % 8)) & 1) {
                colour &= 0x00FFFFFFu; // transparent where the mask keeps the screen
            }
            // Remembers whether any 32-bit pixel left after the mask carried alpha of its own.
            hasAlpha = hasAlpha || (bits == 32 && (colour >> 24) != 0);
            out.argb[std::size_t(y) * width + x] = colour;
        }
    }
    // 32-bit images without alpha values rely on the mask alone.
    if (bits == 32 && !hasAlpha) {
        // Second pass: every pixel the mask leaves opaque (bit 0) gets full alpha.
        for (int y = 0; y < height; ++y) {
            const std::size_t maskRow = mask + rowBytes(width, 1) * std::size_t(height - 1 - y);
            for (int x = 0; x < width; ++x) {
                const unsigned maskByte = static_cast<unsigned char>(in.bytes()[maskRow + x / 8]);
                if (!((maskByte >> (7 - x % 8)) & 1)) {
                    out.argb[std::size_t(y) * width + x] |= 0xFF000000u;
                }
            }
        }
    }
    return true;
}

// size is the directory entry's length, so libpng reads only that entry's bytes.
bool readPngImage(const Reader& in, std::size_t offset, std::size_t size, CursorImage& out) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, in.bytes().data() + offset, size)) {
        return false;
    }
    // BGRA bytes read as a little-endian uint32 put alpha in the high byte, matching CursorImage.
    image.format = PNG_FORMAT_BGRA; // little-endian words: alpha in the high byte
    if (image.width == 0 || image.height == 0 || image.width > 256 || image.height > 256) {
        png_image_free(&image);
        return false;
    }
    out.width = int(image.width);
    out.height = int(image.height);
    out.argb.assign(std::size_t(out.width) * out.height, 0);
    // A row stride of 0 makes libpng use width * 4 bytes, which is exactly the layout of out.argb.
    const bool read = png_image_finish_read(&image, nullptr, out.argb.data(), 0, nullptr) != 0;
    png_image_free(&image);
    return read;
}

} // namespace

bool readCursorFile(const std::string& bytes, CursorImage& out) {
    const Reader in(bytes);
    // The header must read reserved 0 and type 2 with a nonzero image count; the 16-byte directory
    // entries start at byte 6.
    if (!in.has(0, 6) || in.get(0, 2) != 0 || in.get(2, 2) != 2 || in.get(4, 2) == 0) {
        return false;
    }
    const std::size_t count = in.get(4, 2);
    if (!in.has(6, count * 16)) {
        return false;
    }
    std::size_t best = 0;
    for (std::size_t i = 1; i < count; ++i) {
        // A width byte of 0 stands for 256. The widest entry wins, and on a tie the earlier one
        // stays.
        const auto size = [&](std::size_t entry) {
            const std::uint32_t w = in.get(6 + entry * 16, 1);
            return w == 0 ? 256u : w;
        };
        if (size(i) > size(best)) {
            best = i;
        }
    }
    const std::size_t entry = 6 + best * 16;
    // Each entry holds the image length at +8 and its offset at +12; the hotspot x and y are at +4
    // and +6.
    const std::size_t length = in.get(entry + 8, 4);
    const std::size_t offset = in.get(entry + 12, 4);
    // Requiring at least 8 bytes keeps the PNG signature comparison inside the image.
    if (!in.has(offset, length) || length < 8) {
        return false;
    }
    const bool png = bytes.compare(offset, 8, "\x89PNG\r\n\x1a\n") == 0;
    if (!(png ? readPngImage(in, offset, length, out) : readBitmapImage(in, offset, out))) {
        return false;
    }
    // The hotspot is clamped into the image: x = 40 on a 32-wide image becomes 31.
    out.hotspot = POINT{LONG(std::min<std::uint32_t>(in.get(entry + 4, 2), out.width - 1)),
                        LONG(std::min<std::uint32_t>(in.get(entry + 6, 2), out.height - 1))};
    return true;
}

int standardCursorId(HCURSOR cursor) {
    // A null handle gives 0, the same as a cursor from a file.
    return cursor ? cursor->standardId : 0;
}

const CursorImage* cursorImage(HCURSOR cursor) {
    return cursor && !isStandard(cursor) ? &cursor->image : nullptr;
}

// A number not in the table gives null.
HCURSOR loadCursor(int standardId) {
    for (HCURSOR__& cursor : standardCursors) {
        if (cursor.standardId == standardId) {
            return &cursor;
        }
    }
    return nullptr;
}

// A null path, a path toPosixPath rejects, a read failure or a parse failure each give null. The
// caller owns the result and frees it with destroyCursor.
HCURSOR loadCursorFromFile(const char* path) {
    const auto posixPath = path ? toPosixPath(path) : std::nullopt;
    std::string bytes;
    CursorImage image;
    if (!posixPath || !readWholeFile(*posixPath, bytes) || !readCursorFile(bytes, image)) {
        return nullptr;
    }
    return new HCURSOR__{0, std::move(image)};
}

void destroyCursor(HCURSOR cursor) {
    // Null and standard cursors are left alone.
    if (cursor && !isStandard(cursor)) {
        // Switches to the arrow first, so the shared cursor state never holds the pointer about to
        // be freed.
        if (getCursor() == cursor) {
            setCursor(loadCursor(IDC_ARROW));
        }
        windowBackend().cursorDestroyed(cursor);
        delete cursor;
    }
}

} // namespace platform
