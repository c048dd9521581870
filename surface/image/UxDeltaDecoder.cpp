/*
 * Draws a DLT animation from a private copy of its bytes, one record at a time, into an 8-bit or a
 * 32-bit surface. recordAt parses the record at an offset into flags, a rectangle and colour and
 * alpha blocks. drawRecord handles the end marker, palette records and content, and drawContent
 * sends each kind to drawKey, drawCompressed or a plain paint. Compressed blocks are first
 * expanded with FCCompress method 0 into a temporary buffer. The read position, frame counters,
 * loop state, palette pointer and the untilKey and atEnd flags are shared by all drawing calls, so
 * read must come before any drawing.
 */
#include "surface/image/UxDeltaDecoder.h"

#include "foundation/FCString.h"
#include "platform/dialogs/MessageBox.h"
#include "surface/FCVSurface.h"
#include "surface/FCVSurface24.h"
#include "surface/image/FCCompress.h"
#include "surface/image/UxByteReader.h"
#include "surface/image/UxDibBuilder.h"
#include "surface/image/UxFileBytes.h"
#include "surface/image/UxImageInfo.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace {

using Rect = UxDeltaDecoder::Rect;

// A palette record's colour block is always taken as 1024 bytes, which is 256 entries of 4 bytes,
// whatever size the record states.
constexpr int paletteBytes = 1024;
constexpr int drawFollowing = -1; // a palette record on an 8-bit target
constexpr int copyWhole = -1;     // transparent value that copies every pixel
// The classic codec yields at most 18 bytes per 2 compressed bytes.
constexpr std::size_t expansionLimit = 9;

// A view of the source rows that paint reads. The data is not owned, and size limits how many
// whole rows are drawn.
struct Pixels {
    const BYTE* data;
    std::size_t size;
    // 1 for palette indices or alpha bytes, 4 for blue, green, red and a fourth byte.
    int bytesPerPixel;
    // When true, the first stored row is the rectangle's bottom row.
    bool bottomUp;
    bool byteKeyed; // each zero byte leaves the target byte (direct kind-2 decoding)
};

// The bytes per target pixel, chosen by overload so that the templates can branch on the surface
// type. Rows of FCVSurface24 are addressed at 4 bytes per pixel.
constexpr int pixelBytes(const FCVSurface24&) {
    return 4;
}
constexpr int pixelBytes(const FCVSurface&) {
    return 1;
}

// Entries are stored as blue, green, red and a spare byte, matching RGBQUAD's field order. With no
// palette the index becomes a grey, so 200 gives (200, 200, 200).
RGBQUAD paletteColour(const BYTE* palette, int index) {
    if (!palette)
        return {BYTE(index), BYTE(index), BYTE(index), 0};
    const BYTE* entry = palette + 4 * index;
    return {entry[0], entry[1], entry[2], 0};
}

// Linear search for the smallest squared distance. It stops at an exact match, and ties keep the
// lower index. For example, pixel (12, 20, 27) against entry (10, 20, 30) gives 4 + 0 + 9 = 13.
int nearestIndex(const RGBQUAD* table, BYTE blue, BYTE green, BYTE red) {
    int best = 0;
    int bestDistance = 1 << 30;
    for (int i = 0; i < 256 && bestDistance > 0; ++i) {
        int db = table[i].rgbBlue - blue;
        int dg = table[i].rgbGreen - green;
        int dr = table[i].rgbRed - red;
        int distance = db * db + dg * dg + dr * dr;
        if (distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

// All four bytes count, so a pixel whose fourth byte is not zero is drawn.
bool isZero(const BYTE* p) {
    return (p[0] | p[1] | p[2] | p[3]) == 0;
}

// There are three cases. Index pixels go through the palette and skip the transparent index; since
// copyWhole is -1 and no byte equals it, every index is drawn. Byte-keyed pixels change only their
// non-zero bytes. Other pixels are copied whole unless they are all zero, and always when
// transparent is copyWhole.
void put(FCVSurface24&, BYTE* target, const BYTE* source, const Pixels& pixels, int transparent,
         const BYTE* palette) {
    if (pixels.bytesPerPixel == 1) {
        if (source[0] == transparent)
            return;
        RGBQUAD colour = paletteColour(palette, source[0]);
        target[0] = colour.rgbBlue;
        target[1] = colour.rgbGreen;
        target[2] = colour.rgbRed;
        target[3] = 0;
    } else if (pixels.byteKeyed) {
        for (int i = 0; i < 4; ++i)
            if (source[i] != 0)
                target[i] = source[i];
    } else if (transparent == copyWhole || !isZero(source)) {
        std::memcpy(target, source, 4);
    }
}

// Indices are copied unless they equal the transparent value. A 4-byte pixel is mapped to the
// nearest entry of the surface's current colour table, which costs up to 256 comparisons per
// pixel.
void put(FCVSurface& surface, BYTE* target, const BYTE* source, const Pixels& pixels,
         int transparent, const BYTE*) {
    if (pixels.bytesPerPixel == 1) {
        if (source[0] != transparent)
            target[0] = source[0];
    } else if (transparent == copyWhole || !isZero(source)) {
        target[0] = BYTE(nearestIndex(surface.colors(), source[0], source[1], source[2]));
    }
}

// Draws the rectangle's pixels, clipped to the surface and to the rows that
// the data holds.
template <class Surface>
void paint(Surface& target, Rect rect, const Pixels& pixels, int transparent, const BYTE* palette) {
    // This also keeps rowBytes above zero for the division below.
    if (rect.w <= 0 || rect.h <= 0)
        return;
    std::size_t rowBytes = std::size_t(rect.w) * pixels.bytesPerPixel;
    // Only whole rows present in the data are drawn. With w 10 at 4 bytes, rowBytes is 40, so 1000
    // bytes give 25 rows even when h is 100.
    long long rows = std::min<long long>(rect.h, pixels.size / rowBytes);
    long long left = std::max<long long>(0, rect.x);
    // Clipping to the surface's width uses 64-bit arithmetic, so x + w cannot overflow.
    long long right = std::min<long long>(target.width(), (long long)rect.x + rect.w);
    for (long long stored = 0; stored < rows; ++stored) {
        // Bottom-up data puts stored row 0 at rect.y + h - 1. A short block therefore fills the
        // rectangle from its bottom.
        long long y = (long long)rect.y + (pixels.bottomUp ? rect.h - 1 - stored : stored);
        // Rows off the surface are skipped, but line still advances by stored row, so later rows
        // keep their place.
        if (y < 0 || y >= target.height())
            continue;
        const BYTE* line = pixels.data + stored * rowBytes;
        BYTE* out = target.row(int(y));
        // With a negative rect.x, left is 0 and reading starts at source column -rect.x.
        for (long long x = left; x < right; ++x)
            put(target, out + x * pixelBytes(target), line + (x - rect.x) * pixels.bytesPerPixel,
                pixels, transparent, palette);
    }
}

// The bytes a compressed block of the rectangle expands to (as far as the
// data can reach), or none for a rectangle no file could fill.
std::vector<BYTE> expand(const BYTE* data, std::size_t size, Rect rect, int bytesPerPixel) {
    long long need = (long long)rect.w * rect.h * bytesPerPixel;
    // Beyond maxPixelBytes the result is empty, and paint then draws no rows.
    if (rect.w <= 0 || rect.h <= 0 || need > UxDibBuilder::maxPixelBytes)
        return {};
    // The buffer is capped by what the input can expand to. For example, 100 compressed bytes give
    // at most 918 bytes, so a huge stated rectangle cannot force a huge allocation.
    std::size_t reach = std::min<std::size_t>(need, size * expansionLimit + 18);
    std::vector<BYTE> buffer(reach);
    // The buffer is trimmed to the count that decode returns.
    buffer.resize(FCCompress().decode(buffer.data(), int(reach), data, int(size), 0));
    return buffer;
}

// The alpha plane is created when the surface has none. Later records then draw into the same
// plane.
FCVSurface& alphaPlane(FCVSurface24& target, bool) {
    if (!target.alpha())
        target.createAlpha(0);
    return *target.alpha();
}

FCVSurface& alphaPlane(FCVSurface& target, bool bytes) {
    if (!target.alpha())
        target.createAlpha(FCVSurface::kNoKey, bytes, 0);
    return *target.alpha();
}

// The part after the last backslash or slash: "a\\b/c.dlt" gives "c.dlt".
const char* fileNameOf(const char* path) {
    const char* name = path;
    for (const char* p = path; *p; ++p)
        if (*p == '\\' || *p == '/')
            name = p + 1;
    return name;
}

} // namespace

// Two forms are accepted. One has "DLT" with its terminating zero at offset 28, whatever the
// version. The other has a version from 0x100 to 0x103 at offset 0, zero words at 24 and 28, and a
// non-zero frame count and flags word.
bool UxDeltaDecoder::isDelta(const void* data, std::size_t size) {
    if (!data || size < std::size_t(headerSize))
        return false;
    const auto* p = static_cast<const BYTE*>(data);
    if (std::memcmp(p + 28, "DLT", 4) == 0)
        return true;
    DWORD version = UxByteReader::le32(p);
    return version >= 0x100 && version <= 0x103 && UxByteReader::le32(p + 24) == 0 &&
           UxByteReader::le32(p + 28) == 0 && UxByteReader::le32(p + 12) != 0 &&
           UxByteReader::le32(p + 16) != 0;
}

// Flags 0x0806 give 8 bits, because the second byte is 8, and byte-wise alpha, because both
// hasAlpha and alphaBytes are set. The version word becomes the key.
bool UxDeltaDecoder::describe(UxImageInfo& info, const void* data, std::size_t size) {
    if (!isDelta(data, size))
        return false;
    const auto* p = static_cast<const BYTE*>(data);
    DWORD flags = UxByteReader::le32(p + 16);
    info.width = int(UxByteReader::le32(p + 4));
    info.height = int(UxByteReader::le32(p + 8));
    info.bits = ((flags >> 8) & 0xFF) == 8 ? 8 : 24;
    info.key = UxByteReader::le32(p);
    if (flags & hasAlpha)
        info.flags = (flags & alphaBytes) ? UxImageInfo::alphaBytes : UxImageInfo::alphaLevels;
    return true;
}

// Offsets past the copy read as 0, so the size and flag accessors give 0 before a successful read.
DWORD UxDeltaDecoder::word(std::size_t offset) const {
    return bytes.size() >= offset + 4 ? UxByteReader::le32(bytes.data() + offset) : 0;
}

bool UxDeltaDecoder::read(const void* data, std::size_t size, int x, int y, const char* path) {
    // Clearing the copy and marking the end first means a rejected input leaves a decoder that
    // draws nothing.
    bytes.clear();
    atEnd = true;
    if (!isDelta(data, size))
        return false;
    const auto* p = static_cast<const BYTE*>(data);
    bytes.assign(p, p + size);
    offsetX = x;
    offsetY = y;
    currentPalette = nullptr;
    frameCounter = 0;
    // Starts at the first record, leading key images included. rewind also sets atEnd back to
    // false.
    rewind(false);
    // A newer version returns false, but the copy and the rewound state remain, so drawing still
    // works.
    if (word(0) <= newestVersion)
        return true;
    reportVersion(path);
    return false;
}

bool UxDeltaDecoder::read(FCFile& file, int size, int x, int y, const char* path) {
    // A size of 0 becomes -1, which UxFileBytes reads to the file's end.
    std::vector<BYTE> data = UxFileBytes::read(file, size == 0 ? -1 : size);
    return read(data.data(), data.size(), x, y, path);
}

// The message names the file, or a fixed text when there is no path, and shows the file's version
// in hex next to the newest supported one.
void UxDeltaDecoder::reportVersion(const char* path) const {
    FCString text(path ? fileNameOf(path) : "指定されたDLT");
    FCString version;
    // At least four digits: a version beyond 0xFFFF shows whole.
    version.create("%04X", unsigned(word(0)));
    text.append("のデータバージョンは、ver.");
    text.append(version);
    text.append(" です。");
    text.append("\nこのアプリケーションで想定されているデータバージョンは、ver.");
    text.append("0103");
    text.append(" までなので、再生できない可能性があります。");
    text.append("\n\n最新のアプリケーションをご利用ください。");
    platform::messageBox(nullptr, text, "data version checker", MB_TASKMODAL | MB_ICONEXCLAMATION);
}

// Layout: flags, colour size, then four signed rectangle words unless the record is whole-image,
// nothing-to-draw or the end, then an alpha size when withAlpha is set, then the colour and alpha
// blocks. A false result, from any read past the end, is treated by callers as the animation's
// end.
bool UxDeltaDecoder::recordAt(std::size_t pos, Record& record) const {
    UxByteReader reader(bytes.data(), bytes.size());
    reader.seek(pos);
    record = Record();
    record.flags = reader.le32();
    std::size_t colourSize = reader.le32();
    if (!(record.flags & (wholeImage | nothingToDraw | endMarker))) {
        record.rect.x = reader.sle32();
        record.rect.y = reader.sle32();
        record.rect.w = reader.sle32();
        record.rect.h = reader.sle32();
    }
    record.alphaSize = (record.flags & withAlpha) ? reader.le32() : 0;
    bool paletteRecord = record.kind() == palette && !(record.flags & endMarker);
    // The stated size is still read, so the reader stays in step, but palette records replace it
    // with 1024.
    record.colourSize = paletteRecord ? paletteBytes : colourSize;
    record.colour = reader.take(record.colourSize);
    record.alpha = reader.take(record.alphaSize);
    record.next = reader.position();
    return reader.ok();
}

// Returns to the first record and clears the loop state. frameCounter keeps its value, since only
// read resets it. With skipLeadingKeys, the opening run of key images and palette records is
// stepped over and counted in frameIndex, and the last palette passed becomes the current one.
void UxDeltaDecoder::rewind(bool skipLeadingKeys) {
    position = headerSize;
    frameIndex = 0;
    previousFrame = 0;
    loop = Loop();
    atEnd = bytes.empty();
    Record record;
    while (skipLeadingKeys && recordAt(position, record) && !(record.flags & endMarker) &&
           (record.kind() == compressedKey || record.kind() == storedKey ||
            record.kind() == palette)) {
        if (record.kind() == palette)
            currentPalette = record.colour;
        ++frameIndex;
        position = record.next;
    }
}

// These entry points instantiate the drawing templates for each surface type.
int UxDeltaDecoder::drawNext(FCVSurface24& target) {
    return drawFrame(target);
}

int UxDeltaDecoder::drawNext(FCVSurface& target) {
    return drawFrame(target);
}

void UxDeltaDecoder::drawUntilKey(FCVSurface24& target) {
    drawToKey(target);
}

void UxDeltaDecoder::drawUntilKey(FCVSurface& target) {
    drawToKey(target);
}

// One frame: a palette record on an 8-bit target is drawn together with the
// record after it.
template <class Surface> int UxDeltaDecoder::drawFrame(Surface& target) {
    int result;
    // Only a palette record on an 8-bit target returns drawFollowing.
    while ((result = drawRecord(target)) == drawFollowing) {
    }
    return result;
}

template <class Surface> void UxDeltaDecoder::drawToKey(Surface& target) {
    // drawKey clears untilKey after drawing a key image, and the end marker clears it too. The
    // loop therefore stops after the frame that holds a key image, or at the end or a parse
    // failure.
    untilKey = true;
    while (untilKey && drawFrame(target) != 0) {
    }
    // Cleared afterwards, so that later drawNext calls treat the end marker normally.
    untilKey = false;
}

template <class Surface> int UxDeltaDecoder::drawRecord(Surface& target) {
    Record record;
    // A record that does not fit in the data ends the animation for good.
    if (atEnd || !recordAt(position, record)) {
        atEnd = true;
        return 0;
    }
    if (record.flags & endMarker) {
        ++frameCounter;
        // The position stays on the marker, so the next drawNext meets it again and counts it
        // again.
        if (untilKey) {
            untilKey = false;
            return 0;
        }
        if (animationFlags() & loops)
            return restartAtEnd(target);
        atEnd = true;
        return 0;
    }
    // Palette records flagged nothingToDraw go through drawContent instead, which returns at once,
    // and count as a frame. On a 32-bit target a palette record also counts as its own frame.
    bool paletteOnly = record.kind() == palette && !(record.flags & nothingToDraw);
    if (paletteOnly && pixelBytes(target) == 1) {
        // Part of the frame that follows: it counts no frame of its own but
        // may start or end a loop.
        setPalette(target, record.colour);
        // frameCounter is passed unchanged because this record counts no frame.
        if (!followLoop(record, frameCounter))
            position = record.next;
        return drawFollowing;
    }
    drawContent(target, record);
    ++frameCounter;
    return advance(record, 1);
}

// A looping animation starts again after its leading key images; one that
// has nothing else stops rather than rewinding for ever.
template <class Surface> int UxDeltaDecoder::restartAtEnd(Surface& target) {
    // Restarts after the opening key images. If only the end marker follows, the animation stops.
    rewind(true);
    Record next;
    if (!recordAt(position, next) || (next.flags & endMarker)) {
        atEnd = true;
        return 0;
    }
    // The first frame after the restart is drawn straight away, and 2 reports the restart.
    return drawFrame(target) == 0 ? 0 : 2;
}

template <class Surface> void UxDeltaDecoder::drawContent(Surface& target, const Record& record) {
    if (record.flags & nothingToDraw)
        return;
    Rect rect = (record.flags & wholeImage) ? Rect{0, 0, width(), height()} : record.rect;
    // The offset is added in 64 bits, and a record whose position leaves int range is skipped, for
    // example rect.x of INT_MAX with offsetX of 1.
    long long x = (long long)rect.x + offsetX;
    long long y = (long long)rect.y + offsetY;
    if (x < INT_MIN || x > INT_MAX || y < INT_MIN || y > INT_MAX)
        return;
    rect.x = int(x);
    rect.y = int(y);
    bool bottom = record.flags & bottomUp;
    switch (record.kind()) {
    case noDrawing:
        return;
    case palette:
        setPalette(target, record.colour);
        return;
    case compressedPartial:
        drawCompressed(target, record, rect);
        return;
    case compressedKey:
    case storedKey:
        drawKey(target, record, rect);
        // A key image ends drawUntilKey's run.
        untilKey = false;
        return;
    // Any other kind is drawn as uncompressed pixels at the header's depth. Zero indices, or
    // all-zero pixels, leave the target alone.
    default:
        paint(target, rect,
              Pixels{record.colour, record.colourSize, indexedPixels() ? 1 : 4, bottom, false}, 0,
              currentPalette);
        if (record.flags & withAlpha)
            drawAlpha(target, record.alpha, record.alphaSize, rect, bottom, 0);
    }
}

template <class Surface>
void UxDeltaDecoder::drawKey(Surface& target, const Record& record, Rect rect) {
    // Stored key images are always drawn bottom-up, whatever their flags say.
    int depth = indexedPixels() ? 1 : 4;
    bool alpha = record.flags & withAlpha;
    if (record.kind() == storedKey) {
        bool whole = target.width() == width() && target.height() == height() && offsetX == 0 &&
                     offsetY == 0;
        // When the target is exactly the animation's size with no offset, zero pixels are copied
        // too. Otherwise they stay see-through.
        int transparent = whole ? copyWhole : 0;
        paint(target, rect, Pixels{record.colour, record.colourSize, depth, true, false},
              transparent, currentPalette);
        if (alpha)
            drawAlpha(target, record.alpha, record.alphaSize, rect, true, transparent);
        return;
    }
    // The block is expanded with room for 4 bytes per pixel even for indexed data; paint reads
    // only the whole rows it needs.
    std::vector<BYTE> colour = expand(record.colour, record.colourSize, rect, 4);
    paint(target, rect, Pixels{colour.data(), colour.size(), depth, true, false}, 0,
          currentPalette);
    if (alpha) {
        std::vector<BYTE> opacity = expand(record.alpha, record.alphaSize, rect, 1);
        drawAlpha(target, opacity.data(), opacity.size(), rect, true, 0);
    }
}

template <class Surface>
void UxDeltaDecoder::drawCompressed(Surface& target, const Record& record, Rect rect) {
    bool indexed = indexedPixels();
    int depth = indexed ? 1 : 4;
    bool bottom = record.flags & bottomUp;
    // Whole-width 32-bit rectangles decode straight onto the rows, where each
    // zero byte leaves the target byte alone.
    bool direct =
        bottom && rect.x == 0 && rect.w == target.width() && !indexed && pixelBytes(target) == 4;
    // Index 254 is see-through only on 8-bit targets of animations flagged transparent254.
    // Otherwise index 0 or an all-zero pixel is.
    int transparent = pixelBytes(target) == 1 && (animationFlags() & transparent254) ? 254 : 0;
    std::vector<BYTE> colour;
    Pixels pixels{record.colour, record.colourSize, depth, bottom, direct};
    // Indexed records flagged storedColours are painted straight from the file. All others are
    // expanded first.
    if (!(indexed && (record.flags & storedColours))) {
        colour = expand(record.colour, record.colourSize, rect, depth);
        pixels.data = colour.data();
        pixels.size = colour.size();
    }
    paint(target, rect, pixels, transparent, currentPalette);
    if (!(record.flags & withAlpha))
        return;
    if (record.flags & storedAlpha) {
        // Alpha bytes of 254 leave the plane unchanged, whether the alpha is stored or compressed.
        drawAlpha(target, record.alpha, record.alphaSize, rect, bottom, 254);
        return;
    }
    std::vector<BYTE> opacity = expand(record.alpha, record.alphaSize, rect, 1);
    drawAlpha(target, opacity.data(), opacity.size(), rect, bottom, 254);
}

template <class Surface>
void UxDeltaDecoder::drawAlpha(Surface& target, const BYTE* data, std::size_t size, Rect rect,
                               bool bottom, int transparent) {
    // An empty block, such as from a rectangle that expand refused, draws nothing.
    if (!data || size == 0)
        return;
    FCVSurface& plane =
        alphaPlane(target, (animationFlags() & (hasAlpha | alphaBytes)) == (hasAlpha | alphaBytes));
    paint(plane, rect, Pixels{data, size, 1, bottom, false}, transparent, nullptr);
}

void UxDeltaDecoder::setPalette(FCVSurface24&, const BYTE* entries) {
    // On 32-bit targets the palette is only remembered, and put looks index pixels up through it.
    currentPalette = entries;
}

void UxDeltaDecoder::setPalette(FCVSurface& target, const BYTE* entries) {
    currentPalette = entries;
    RGBQUAD table[256];
    for (int i = 0; i < 256; ++i)
        table[i] = paletteColour(entries, i);
    // 8-bit targets load all 256 entries into their colour table.
    target.setColors(table, 0, 256);
}

bool UxDeltaDecoder::followLoop(const Record& record, int countersBefore) {
    // Right after a jump back the record at the loop's start is met again, and its loopEnd flag is
    // then ignored.
    bool loopStart = loop.remaining > 0 && loop.start == position;
    if ((record.flags & loopEnd) && loop.remaining > 0 && !loopStart) {
        // With a repeat of 3, the section plays three times: the loop ends decrement remaining to
        // 2, then 1, and then 0 clears the loop. A repeat of 1 plays it once.
        if (--loop.remaining >= 1) {
            position = loop.start;
            frameIndex = loop.frameIndex;
            // The counters go back to their values before the section, so the repeated frames
            // count again from there.
            frameCounter = loop.frameCounter;
            return true;
        }
        loop = Loop();
    }
    // A new loop starts only when none is active, so a repeat met inside a running loop is
    // ignored.
    if (record.repeat() > 0 && loop.remaining == 0)
        loop = Loop{position, record.repeat(), frameIndex, countersBefore};
    return false;
}

int UxDeltaDecoder::advance(const Record& record, int result) {
    // frameCounter - 1 is the count before this record, since drawRecord has already counted it.
    if (followLoop(record, frameCounter - 1))
        return result;
    previousFrame = frameIndex;
    ++frameIndex;
    position = record.next;
    return result;
}
