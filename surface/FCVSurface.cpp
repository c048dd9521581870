/*
 * Holds an 8-bit indexed picture: rows whose stride is the width rounded up to 4, a header with a
 * 256-entry colour table, and applied_, the copy of that table handed to the device context.
 * Palette edits change header_.colors and then copy it to applied_ through applyColors; only
 * fadePalette blends into applied_ and leaves header_.colors as the starting point. An optional
 * alpha plane is a second surface of the same size, whose bytes are levels or, with kAlphaBytes,
 * bytes. Loading asks the installed readers, and a failed load leaves a 32 by 32 placeholder.
 */
#include "surface/FCVSurface.h"

#include "foundation/Diagnostic.h"
#include "foundation/FCFile.h"
#include "foundation/FCPathName.h"
#include "foundation/FCRect.h"
#include "foundation/FCString.h"
#include "surface/FCDib.h"
#include "surface/FCSurfaceReader.h"
#include "surface/FCVSurface24.h"
#include "surface/UxAxisMap.h"
#include "surface/UxBlitArea.h"
#include "surface/UxDevicePixels.h"
#include "surface/UxPalette.h"
#include "surface/UxPixelMemory.h"
#include "surface/UxRowScrambler.h"
#include "surface/UxSurfaceRecord.h"
#include "surface/UxTiling.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

FCVSurface::FCVSurface() {
    create(16, 16, -1);
}

FCVSurface::FCVSurface(int width, int height, int fill) {
    create(width, height, fill);
}

FCVSurface::~FCVSurface() {
    releaseImage();
}

// The device-context lock is released first because it was acquired over these pixel bits.
void FCVSurface::releaseImage() {
    dcLock_.reset();
    bits_.reset();
    alpha_.reset();
    width_ = height_ = stride_ = 0;
}

void FCVSurface::allocate(int width, int height) {
    width = std::abs(width);
    height = std::abs(height);
    // Rows are padded to a multiple of 4 bytes, so width 13 gives stride 16. Negative sizes are
    // taken as their absolute values.
    int stride = (width + 3) & ~3;
    bits_ =
        UxPixelMemory::allocate(std::size_t(stride) * std::size_t(height), "FCVSurface - create");
    width_ = width;
    height_ = height;
    stride_ = stride;
    // Resetting the header also clears the colour table, which create then refills.
    header_ = {};
    header_.info.biSize = sizeof(BITMAPINFOHEADER);
    header_.info.biWidth = width;
    header_.info.biHeight = height;
    header_.info.biPlanes = 1;
    header_.info.biBitCount = 8;
}

void FCVSurface::create(int width, int height, int fill) {
    releaseImage();
    allocate(width, height);
    // Without a palettised display the colour table starts as a grey ramp.
    UxPalette::greyRamp(header_.colors);
    applyColors();
    // A fill outside 0 to 255, such as -1, leaves the pixels as allocated.
    if (fill >= 0 && fill <= 255) {
        this->fill(fill, 0, 0, width_, height_);
    }
}

std::unique_ptr<FCVSurface> FCVSurface::clone() const {
    // The copy gets the pixels, padding bytes included, and the palette, but not the alpha plane
    // or the flags.
    auto copy = std::make_unique<FCVSurface>(width_, height_, -1);
    copy->copyPalette(*this);
    std::memcpy(copy->bits(), bits(), std::size_t(stride_) * std::size_t(height_));
    return copy;
}

void FCVSurface::applyColors() {
    std::memcpy(applied_, header_.colors, sizeof applied_);
}

void FCVSurface::acquireDC() {
    dcLock_.acquire(platform::SurfaceBits{row(0), -stride_, width_, height_, 8, applied_});
}

void FCVSurface::releaseDC() {
    dcLock_.release();
}

void FCVSurface::load(const FCPathName& path, int mode, int flags) {
    loadFile(path.text(), mode, flags);
}

void FCVSurface::load(const FCString& path, int mode, int flags) {
    loadFile(path.text(), mode, flags);
}

void FCVSurface::load(const char* nameOrId, int mode, HMODULE module, int flags) {
    // Pointer values up to 0xFFFF are integer resource ids rather than strings, and they get the
    // placeholder.
    if (reinterpret_cast<std::uintptr_t>(nameOrId) > 0xFFFF) {
        loadFile(nameOrId, mode, flags);
    } else {
        setFromDib(FCDib(), mode);
    }
}

void FCVSurface::loadFile(const char* path, int mode, int flags) {
    if (!FCSurfaceReader::readAny(path, *this, mode, flags)) {
        setFromDib(FCDib(), mode);
    }
}

void FCVSurface::setFromDib(const FCDib& dib, int mode) {
    // The placeholder is 32 by 32 pixels of index 0, whose colour is set to pure blue.
    if (dib.isEmpty()) {
        create(32, 32, 0);
        setColor(0, 0, 0, 255);
        return;
    }
    create(dib.width(), dib.height(), -1);
    if (dib.bitCount() == 8) {
        // Only the DIB's own entries are copied, at most 256, and the rest keep the grey ramp from
        // create. Rows are copied top-down through dib.row, whatever the DIB's orientation.
        int count = std::min(256, dib.colorCount());
        std::memcpy(header_.colors, dib.colors(), std::size_t(count) * sizeof(RGBQUAD));
        applyColors();
        for (int y = 0; y < height_; ++y) {
            std::memcpy(row(y), dib.row(y), std::size_t(width_));
        }
    } else if (dib.bitCount() < 8) {
        drawDibRows(dib);
    } else {
        copyGreyFrom(dib);
    }
}

// Pictures of fewer colours are drawn onto the grey ramp: each colour takes
// the nearest grey.
void FCVSurface::drawDibRows(const FCDib& dib) {
    for (int y = 0; y < height_; ++y) {
        BYTE* line = row(y);
        for (int x = 0; x < width_; ++x) {
            RGBQUAD c = dib.colorAt(x, y);
            // A rounded average: red 255 alone gives (255 + 1) / 3 = 85.
            line[x] = BYTE((c.rgbRed + c.rgbGreen + c.rgbBlue + 1) / 3);
        }
    }
}

void FCVSurface::copyGreyFrom(const FCDib& dib) {
    for (int y = 0; y < height_; ++y) {
        BYTE* line = row(y);
        for (int x = 0; x < width_; ++x) {
            line[x] = UxPalette::greyIndex(dib.colorAt(x, y));
        }
    }
}

void FCVSurface::setFromDib8(const FCDib& dib) {
    if (dib.bitCount() != 8) {
        return;
    }
    // The conversion goes through a temporary surface, so this surface keeps its size and receives
    // the converted picture at 0, 0 through copyTo.
    FCVSurface converted;
    converted.setFromDib(dib, 0);
    copyPalette(converted);
    converted.copyTo(*this, 0, 0, 0, 0, converted.width(), converted.height());
}

bool FCVSurface::stretchTo24(FCVSurface24& target, int dx, int dy, int dw, int dh, int sx, int sy,
                             int sw, int sh, int flags) {
    bool drawn = false;
    // Flag 1 draws the colours, using expandTo24 without stretching when both sizes match. Flag 2
    // draws the plane from enabledAlpha, which must hold bytes unless flag 0x80 allows its levels
    // to be converted.
    if (flags & 1) {
        drawn = (dw == sw && dh == sh) ? expandTo24(target, dx, dy, sx, sy, dw, dh)
                                       : stretchColorsTo24(target, dx, dy, dw, dh, sx, sy, sw, sh);
    }
    const FCVSurface* plane = enabledAlpha();
    if ((flags & 2) && plane && ((alphaFlags_ & kAlphaBytes) || (flags & 0x80))) {
        target.createAlpha(0);
        target.setAlphaFlags(target.alphaFlags() & ~FCVSurface24::kAlphaInvalid);
        // Levels become bytes before the stretch, so that only drawn bytes change.
        std::unique_ptr<FCVSurface> bytes;
        // The levels are converted on a clone, so this surface's own plane keeps its levels.
        if (!(alphaFlags_ & kAlphaBytes)) {
            bytes = plane->clone();
            bytes->levelsToBytes();
            plane = bytes.get();
        }
        // The result is true when either part drew.
        drawn |= plane->stretchIndices(*target.alpha(), dx, dy, dw, dh, sx, sy, sw, sh);
    }
    return drawn;
}

bool FCVSurface::stretchTo(FCVSurface& target, int dx, int dy, int dw, int dh, int sx, int sy,
                           int sw, int sh, int flags) {
    bool drawn = false;
    if (flags & 1) {
        drawn = stretchIndices(target, dx, dy, dw, dh, sx, sy, sw, sh);
    }
    const FCVSurface* plane = enabledAlpha();
    if ((flags & 2) && plane && ((alphaFlags_ & kAlphaBytes) || (flags & 0x80))) {
        // The target's plane is remade only when it is missing or has another size, as a keyless
        // plane filled with 0; it is then enabled and takes this surface's bytes-or-levels flag.
        if (!target.alpha() || target.alpha()->width() != target.width() ||
            target.alpha()->height() != target.height()) {
            target.createAlpha(kNoKey, false, 0);
        }
        target.enableAlpha(true);
        target.setAlphaFlags((target.alphaFlags() & ~kAlphaBytes) | (alphaFlags_ & kAlphaBytes));
        drawn |= plane->stretchIndices(*target.alpha(), dx, dy, dw, dh, sx, sy, sw, sh);
    }
    return drawn;
}

bool FCVSurface::stretchIndices(FCVSurface& target, int dx, int dy, int dw, int dh, int sx, int sy,
                                int sw, int sh) const {
    UxAxisMap columns, rows;
    // Copies the nearest index without any palette mapping; the result is false when either axis
    // map cannot be made.
    if (!columns.stretch(dx, dw, target.width(), sx, sw, width_) ||
        !rows.stretch(dy, dh, target.height(), sy, sh, height_)) {
        return false;
    }
    return mapIndices(target, rows, columns);
}

bool FCVSurface::mapIndices(FCVSurface& target, const UxAxisMap& rows,
                            const UxAxisMap& columns) const {
    if (&target == this) {
        // Drawing onto itself reads from a clone, so rows already written are not read back as
        // source.
        return clone()->mapIndices(target, rows, columns);
    }
    for (int i = 0; i < rows.count(); ++i) {
        const BYTE* from = row(rows.source(i));
        BYTE* to = target.row(rows.first() + i) + columns.first();
        for (int j = 0; j < columns.count(); ++j) {
            to[j] = from[columns.source(j)];
        }
    }
    return true;
}

void FCVSurface::grab(const FCVSurface& source, int x, int y, int w, int h) {
    // The source rectangle is stretched over the whole of this surface.
    source.stretchIndices(*this, 0, 0, width_, height_, x, y, w, h);
}

void FCVSurface::grab(HWND window, int x, int y, int w, int h) {
    // An empty size does nothing, and when withWindowDC returns false the surface is left
    // unchanged.
    if (w <= 0 || h <= 0) {
        return;
    }
    FCVSurface24 picture(w, h);
    if (UxDevicePixels::withWindowDC(window,
                                     [&](HDC dc) { UxDevicePixels::read(dc, x, y, picture); })) {
        // The 24-bit capture is reduced to this surface's full size.
        picture.reduceTo(*this, 0, 0, width_, height_, 0, 0, w, h);
    }
}

void FCVSurface::draw(HDC dc, const FCRect& area) {
    draw(dc, area.left, area.top, area.width(), area.height(), area.left, area.top);
}

void FCVSurface::draw(HDC dc) {
    draw(dc, 0, 0, width_, height_, 0, 0);
}

void FCVSurface::draw(HDC dc, int dx, int dy, int w, int h, int sx, int sy) {
    std::uint32_t words[256];
    colourWords(words);
    // A width or height of 0 means the surface's own. Each run of indices becomes colour words
    // through the 256-entry table that colourWords fills.
    UxDevicePixels::draw(dc, {dx, dy, sx, sy, w ? w : width_, h ? h : height_}, width_, height_,
                         [&](int x, int y, int count, std::uint32_t* out) {
                             const BYTE* from = row(y) + x;
                             std::transform(from, from + count, out,
                                            [&words](BYTE index) { return words[index]; });
                         });
}

void FCVSurface::draw(HWND window) {
    UxDevicePixels::withWindowDC(window, [this](HDC dc) { draw(dc); });
}

void FCVSurface::tile(FCVSurface& target, const FCRect* area, bool takePalette) {
    if (takePalette) {
        target.copyPalette(*this);
    }
    // With no area the whole target is tiled, and each tile copies from this surface's top-left
    // corner.
    const FCRect box = area ? *area : FCRect(0, 0, target.width(), target.height());
    UxTiling::each(box, width_, height_, target.width(), target.height(),
                   [&](int x, int y, int w, int h) { copyTo(target, x, y, 0, 0, w, h); });
}

void FCVSurface::copyColors(const RGBQUAD* table, int dst, int src, int count) {
    dst = std::clamp(dst, 0, 255);
    src = std::clamp(src, 0, 255);
    // Count becomes at least 1 and must fit after the larger index: dst 250, src 10 and count 20
    // give 6. memmove lets table be this surface's own colours.
    count = std::min(std::max(count, 1), 256 - std::max(dst, src));
    std::memmove(header_.colors + dst, table + src, std::size_t(count) * sizeof(RGBQUAD));
    applyColors();
}

void FCVSurface::setColors(const RGBQUAD* table, int start, int count) {
    start = std::clamp(start, 0, 255);
    count = std::min(count, 256 - start);
    if (count > 0) {
        // table is read at the same indices that are written, so it must be a full table.
        std::memmove(header_.colors + start, table + start, std::size_t(count) * sizeof(RGBQUAD));
    }
    applyColors();
}

void FCVSurface::copyPalette(const FCVSurface& other) {
    if (&other != this) {
        // Copying onto itself is skipped, and only the apply happens.
        std::memcpy(header_.colors, other.header_.colors, sizeof header_.colors);
    }
    applyColors();
}

void FCVSurface::setPalette(const FCDib& dib) {
    // Only the table of an 8-bit DIB is taken; any other DIB changes nothing.
    if (dib.bitCount() == 8) {
        int count = std::min(256, dib.colorCount());
        std::memcpy(header_.colors, dib.colors(), std::size_t(count) * sizeof(RGBQUAD));
        applyColors();
    }
}

void FCVSurface::blendPalette(const RGBQUAD* from, const RGBQUAD* to, int step, int steps) {
    if (steps <= 0) {
        return;
    }
    // The last step and any beyond it store to exactly; earlier steps blend from and to into the
    // stored table.
    if (step >= steps) {
        std::memcpy(header_.colors, to, sizeof header_.colors);
    } else {
        UxPalette::blend(header_.colors, from, to, step, steps);
    }
    applyColors();
}

void FCVSurface::fadePalette(const RGBQUAD* target, int step, int steps, bool apply) {
    // Out of range, including step == steps, the target becomes the stored table. In range, only
    // applied_ is blended between the stored table and the target, so every step starts from the
    // same colours: with steps 4, steps 0 to 3 blend and step 4 stores.
    if (step < 0 || step >= steps) {
        std::memcpy(header_.colors, target, sizeof header_.colors);
        if (apply) {
            applyColors();
        }
        return;
    }
    if (apply) {
        UxPalette::blend(applied_, header_.colors, target, step, steps);
    }
}

void FCVSurface::greyPalette(bool staticColours) {
    if (staticColours) {
        UxPalette::staticColours(header_.colors);
    } else {
        UxPalette::greyRamp(header_.colors);
    }
    applyColors();
}

void FCVSurface::setColor(int index, int red, int green, int blue) {
    if (index < 0 || index > 255) {
        return;
    }
    header_.colors[index] = {BYTE(blue), BYTE(green), BYTE(red), 0};
    applyColors();
}

int FCVSurface::pixel(int x, int y) const {
    // Anything outside the surface reads as index 0.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        return 0;
    }
    return row(y)[x];
}

int FCVSurface::resolveKey(int key) const {
    // kTopLeftKey takes the index of the top-left pixel, and values outside 0 to 255 mean no key.
    if (key == kTopLeftKey) {
        return pixel(0, 0);
    }
    return (key >= 0 && key <= 255) ? key : kNoKey;
}

void FCVSurface::fill(int index, const FCRect* area) {
    if (area) {
        fill(index, area->left, area->top, area->width(), area->height());
    } else {
        fill(index, 0, 0, width_, height_);
    }
}

void FCVSurface::fill(int index, int x, int y, int w, int h) {
    UxBlitArea area{x, y, x, y, w, h};
    if (!area.clip(width_, height_, width_, height_)) {
        return;
    }
    for (int line = area.dy; line < area.dy + area.h; ++line) {
        // The index is masked to a byte, so 256 fills with 0.
        std::memset(row(line) + area.dx, index & 0xFF, std::size_t(area.w));
    }
}

void FCVSurface::convertArea(int x, int y, int w, int h, BYTE (*convert)(BYTE)) {
    UxBlitArea area{x, y, x, y, w, h};
    if (!area.clip(width_, height_, width_, height_)) {
        return;
    }
    for (int line = area.dy; line < area.dy + area.h; ++line) {
        BYTE* p = row(line) + area.dx;
        std::transform(p, p + area.w, p, convert);
    }
}

void FCVSurface::enableAlpha(bool enable) {
    // The flag marks the plane as disabled, and enabling clears it.
    surfaceFlags_ =
        enable ? BYTE(surfaceFlags_ & ~kAlphaDisabled) : BYTE(surfaceFlags_ | kAlphaDisabled);
}

void FCVSurface::releaseAlpha() {
    alpha_.reset();
}

void FCVSurface::createAlpha(int key, bool useAlways, int fill) {
    try {
        // The plane is replaced only once the new one is built. Either kind of allocation failure
        // is rethrown as NotEnoughMemoryException with this method's name.
        alpha_ = std::make_unique<FCVSurface>(width_, height_, fill);
    } catch (const std::bad_alloc&) {
        throw NotEnoughMemoryException("FCVSurface - createAlpha()");
    } catch (const NotEnoughMemoryException&) {
        throw NotEnoughMemoryException("FCVSurface - createAlpha()");
    }
    key = resolveKey(key);
    if (key != kNoKey) {
        // With a key, traceEdges writes levels over the fill; without one the plane holds only the
        // fill.
        traceEdges(key);
    }
    // useAlways sets kAlphaBytes, and otherwise kAlphaBytes is cleared.
    alphaFlags_ = useAlways ? (alphaFlags_ | kAlphaBytes) : (alphaFlags_ & ~kAlphaBytes);
}

// Opaque pixels at the edge of the keyed area get partial opacity so that
// cut-outs do not look jagged.
void FCVSurface::traceEdges(int key) {
    // A one-pixel border is filled with key + 1 masked to a byte, a value that never equals key.
    // The border therefore counts as opaque, and the picture's own edges are not faded.
    const int w = width_ + 2, h = height_ + 2;
    std::vector<BYTE> work(std::size_t(w) * std::size_t(h), BYTE((key + 1) & 0xFF));
    auto at = [&](int x, int y) -> BYTE& { return work[std::size_t(y) * w + x]; };
    for (int y = 0; y < height_; ++y) {
        std::memcpy(&at(1, y + 1), row(y), std::size_t(width_));
    }
    for (BYTE& b : work) {
        // Each cell becomes 0 when it holds the key, meaning transparent, and 16 otherwise,
        // meaning opaque.
        b = b == key ? 0 : 16;
    }
    for (int y = 1; y < h - 1; ++y) {
        for (int x = 1; x < w - 1; ++x) {
            if (at(x, y) == 16 && (at(x - 1, y) == 0 || at(x + 1, y) == 0 || at(x, y - 1) == 0 ||
                                   at(x, y + 1) == 0)) {
                // Opaque cells that touch a transparent one become 8. Marking in place does no
                // harm because the test only looks for 0.
                at(x, y) = 8;
            }
        }
    }
    for (int y = 1; y < h - 1; ++y) {
        BYTE* plane = alpha_->row(y - 1);
        for (int x = 1; x < w - 1; ++x) {
            if (at(x, y) == 0) {
                continue;
            }
            const BYTE around[4] = {at(x - 1, y), at(x + 1, y), at(x, y - 1), at(x, y + 1)};
            int transparent = int(std::count(around, around + 4, 0));
            bool besideEdge = std::count(around, around + 4, 8) > 0;
            // Levels are 4 with two or more transparent neighbours, 8 with one, 12 beside a marked
            // edge cell and 16 otherwise. Transparent pixels keep the plane's fill.
            plane[x - 1] = transparent >= 2 ? 4 : transparent == 1 ? 8 : besideEdge ? 12 : 16;
        }
    }
}

void FCVSurface::write(FCFile& file) const {
    // The record holds the header of kHeaderSize bytes and every row with its padding.
    UxSurfaceRecord::write(file, "FCVSurface", &header_, kHeaderSize, bits(),
                           DWORD(stride_) * DWORD(height_));
}

bool FCVSurface::read(FCFile& file) {
    FCDib dib;
    // On failure the surface is left as it was.
    if (!UxSurfaceRecord::read(file, "FCVSurface", kHeaderSize, 8, dib)) {
        return false;
    }
    setFromDib(dib, 0);
    return true;
}

void FCVSurface::writeBmp(FCFile& file) const {
    if (!file.isOpen()) {
        return;
    }
    const DWORD pixels = DWORD(stride_) * DWORD(height_);
    // The 14 bytes are the BMP file header, and the pixels start right after it and the info
    // header. Rows are written in memory order, padding included.
    UxSurfaceRecord::writeFileHeader(file, pixels + 14 + kHeaderSize, 14 + kHeaderSize);
    file.write(&header_, kHeaderSize);
    file.write(bits(), pixels);
}

void FCVSurface::saveBmp(const char* path) const {
    UxSurfaceRecord::saveBmp(path, [this](FCFile& file) { writeBmp(file); });
}

void FCVSurface::saveScrambledBmp(const char* path, int key) const {
    // Scrambling works on a clone, so this surface is unchanged.
    std::unique_ptr<FCVSurface> copy = clone();
    UxRowScrambler scrambler([&copy](int y) { return copy->row(y); }, height_, stride_);
    const DWORD k = DWORD(key);
    // Up to 0xFFFF rotates only, 0x10000 to 0x1FFFF shuffles only, and 0x20000 to 0x2FFFF rotates
    // then shuffles, each by the low 16 bits; 0x20005 rotates by 5 and then shuffles by 5. Larger
    // values, and negative keys that become large, do neither.
    if (k <= 0xFFFF || (k >= 0x20000 && k <= 0x2FFFF)) {
        scrambler.rotate(k & 0xFFFF);
    }
    if (k >= 0x10000 && k <= 0x2FFFF) {
        scrambler.shuffle(k & 0xFFFF);
    }
    copy->saveBmp(path);
}
