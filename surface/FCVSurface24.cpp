/*
 * Holds a picture of four bytes per pixel (blue, green, red and a zero byte) with an optional
 * alpha plane kept as an 8-bit FCVSurface. Pictures come in through FCSurfaceReader or a DIB; when
 * nothing can be read, the surface becomes a 32x32 blue placeholder. They go out by plain copies,
 * nearest-neighbour stretches, reduction to an 8-bit target's colour table, drawing to device
 * contexts, surface records and 24-bit BMP files. With flag 2, the stretch methods carry the alpha
 * plane along with the colours. GDI work on the pixels happens between acquireDC and releaseDC.
 */
#include "surface/FCVSurface24.h"

#include "foundation/Diagnostic.h"
#include "foundation/FCFile.h"
#include "foundation/FCRect.h"
#include "surface/FCDib.h"
#include "surface/FCSurfaceReader.h"
#include "surface/FCVSurface.h"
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
#include <unordered_map>
#include <vector>

namespace {

// COLORREF keeps red in its low byte, so the bytes are stored reversed into blue, green, red
// order. The fourth byte is always written as zero.
void putColour(BYTE* p, COLORREF colour) {
    p[0] = GetBValue(colour);
    p[1] = GetGValue(colour);
    p[2] = GetRValue(colour);
    p[3] = 0;
}

} // namespace

// False leaves the surface empty, for callers that create or load it themselves right after.
FCVSurface24::FCVSurface24(bool create) {
    if (create) {
        this->create(16, 16);
    }
}

FCVSurface24::FCVSurface24(int width, int height) {
    create(width, height);
}

FCVSurface24::~FCVSurface24() {
    releaseImage();
}

// The device-context lock is reset before the pixels it was handed are freed. The header_ is left
// as it is until the next create.
void FCVSurface24::releaseImage() {
    dcLock_.reset();
    bits_.reset();
    alpha_.reset();
    scratch_.clear();
    scratch_.shrink_to_fit();
    width_ = height_ = 0;
}

// Negative sizes are taken as their absolute values, and any earlier picture and alpha plane are
// dropped. The byte count is computed in size_t, so 10 x 3 gives 120 bytes. The positive biHeight
// marks a bottom-up DIB.
void FCVSurface24::create(int width, int height) {
    releaseImage();
    width = std::abs(width);
    height = std::abs(height);
    std::size_t size = std::size_t(width) * std::size_t(height) * 4;
    bits_ = UxPixelMemory::allocate(size, "FCVSurface24 - create");
    width_ = width;
    height_ = height;
    header_ = {};
    header_.biSize = sizeof header_;
    header_.biWidth = width;
    header_.biHeight = height;
    header_.biPlanes = 1;
    header_.biBitCount = 32;
    header_.biSizeImage = DWORD(size);
}

void FCVSurface24::acquireDC() {
    // The lock gets the top row's address and a negative step, so it walks the rows from the top
    // down.
    dcLock_.acquire(platform::SurfaceBits{row(0), -stride(), width_, height_, 32, nullptr});
}

void FCVSurface24::releaseDC() {
    dcLock_.release();
}

void FCVSurface24::load(const char* path, int mode, int flags) {
    loadFile(path, mode, flags);
}

void FCVSurface24::load(FCFile& file, int mode, int flags) {
    // When no reader accepts the file, the surface gets the placeholder from an empty DIB.
    if (!FCSurfaceReader::readAny(file, *this, mode, flags)) {
        setFromDib(FCDib(), mode);
    }
}

void FCVSurface24::loadFile(const char* path, int mode, int flags) {
    if (!FCSurfaceReader::readAny(path, *this, mode, flags)) {
        setFromDib(FCDib(), mode);
    }
}

void FCVSurface24::setFromDib(const FCDib& dib, int mode) {
    // An empty DIB gives a 32x32 surface filled with pure blue instead of failing.
    if (dib.isEmpty()) {
        create(32, 32);
        fill(RGB(0, 0, 255), 0, 0, width_, height_);
        return;
    }
    create(dib.width(), dib.height());
    // Plain 32-bit rows are copied whole and then have their fourth byte cleared. Every other
    // format goes through colorAt pixel by pixel.
    const bool plain32 = dib.bitCount() == 32 && dib.channelMasks().isPlain32();
    for (int y = 0; y < height_; ++y) {
        BYTE* to = row(y);
        if (plain32) {
            std::memcpy(to, dib.row(y), std::size_t(width_) * 4);
            for (int x = 0; x < width_; ++x) {
                to[4 * x + 3] = 0;
            }
            continue;
        }
        for (int x = 0; x < width_; ++x, to += 4) {
            RGBQUAD c = dib.colorAt(x, y);
            to[0] = c.rgbBlue;
            to[1] = c.rgbGreen;
            to[2] = c.rgbRed;
            to[3] = 0;
        }
    }
}

// This surface is not recreated. The DIB is converted into a temporary and copied to this
// surface's top-left corner, so this surface keeps its own size.
void FCVSurface24::setFromDib24(const FCDib& dib) {
    FCVSurface24 converted(false);
    converted.setFromDib(dib, 0);
    converted.copyTo(*this, 0, 0, 0, 0, converted.width(), converted.height());
}

void FCVSurface24::createAlpha(int fill) {
    try {
        // An existing plane of the same size is kept as it is, and fill is then not applied. Both
        // kinds of allocation failure are turned into NotEnoughMemoryException naming this method.
        if (alpha_ && alpha_->width() == width_ && alpha_->height() == height_) {
            return;
        }
        alpha_ = std::make_unique<FCVSurface>(width_, height_, fill);
    } catch (const std::bad_alloc&) {
        throw NotEnoughMemoryException("FCVSurface24 - createAlpha()");
    } catch (const NotEnoughMemoryException&) {
        throw NotEnoughMemoryException("FCVSurface24 - createAlpha()");
    }
}

void FCVSurface24::releaseAlpha() {
    alpha_.reset();
}

void FCVSurface24::fill(COLORREF colour, const FCRect* area) {
    if (area) {
        fill(colour, area->left, area->top, area->width(), area->height());
    } else {
        fill(colour, 0, 0, width_, height_);
    }
}

void FCVSurface24::fill(COLORREF colour, int x, int y, int w, int h) {
    // The area serves as both source and target, so clipping against this surface's size on both
    // sides keeps every write inside the pixels.
    UxBlitArea area{x, y, x, y, w, h};
    if (!area.clip(width_, height_, width_, height_)) {
        return;
    }
    for (int line = area.dy; line < area.dy + area.h; ++line) {
        BYTE* p = row(line) + 4 * area.dx;
        for (int i = 0; i < area.w; ++i, p += 4) {
            putColour(p, colour);
        }
    }
}

COLORREF FCVSurface24::pixel(int x, int y) const {
    // Positions outside the surface read as 0, the same value as a black pixel.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        return 0;
    }
    const BYTE* p = row(y) + 4 * x;
    return RGB(p[2], p[1], p[0]);
}

void FCVSurface24::setPixel(int x, int y, COLORREF colour) {
    if (x >= 0 && y >= 0 && x < width_ && y < height_) {
        putColour(row(y) + 4 * x, colour);
    }
}

bool FCVSurface24::stretchTo24(FCVSurface24& target, int dx, int dy, int dw, int dh, int sx, int sy,
                               int sw, int sh, int flags) {
    bool drawn = false;
    // With equal sizes the pixels are copied unscaled, otherwise they are stretched. drawn becomes
    // true if either the colours or the alpha plane drew anything.
    if (flags & 1) {
        drawn = (dw == sw && dh == sh) ? copyTo(target, dx, dy, sx, sy, dw, dh)
                                       : stretchPixels(target, dx, dy, dw, dh, sx, sy, sw, sh);
    }
    FCVSurface* plane = validAlpha();
    if ((flags & 2) && plane) {
        // createAlpha keeps a target plane that already has the right size. The plane is stretched
        // with flag 1 only, so its indices are copied without its own alpha.
        target.createAlpha(0);
        target.setAlphaFlags(target.alphaFlags() & ~kAlphaInvalid);
        drawn |= plane->stretchTo(*target.alpha(), dx, dy, dw, dh, sx, sy, sw, sh, 1);
    }
    return drawn;
}

bool FCVSurface24::stretchTo24(FCVSurface24& target, int dx, int dy, int w, int h) {
    // The whole of this surface goes to (dx, dy, w, h), with both colours and alpha.
    return stretchTo24(target, dx, dy, w, h, 0, 0, width_, height_, 3);
}

// Nearest neighbour: target column j reads source column
// (j * (sw * 4096 / dw)) >> 12, rows likewise.
bool FCVSurface24::stretchPixels(FCVSurface24& target, int dx, int dy, int dw, int dh, int sx,
                                 int sy, int sw, int sh) const {
    // For example, sw 4 and dw 8 give a step of 2048, so target column 5 reads source column (5 *
    // 2048) >> 12 = 2.
    UxAxisMap columns, rows;
    if (!columns.stretch(dx, dw, target.width_, sx, sw, width_) ||
        !rows.stretch(dy, dh, target.height_, sy, sh, height_)) {
        return false;
    }
    // When drawing into itself, rows written early would be read again later, so the stretch reads
    // from a copy of the pixels instead.
    if (&target == this) {
        FCVSurface24 copy(width_, height_);
        std::memcpy(copy.bits(), bits(), std::size_t(stride()) * std::size_t(height_));
        return copy.stretchPixels(target, dx, dy, dw, dh, sx, sy, sw, sh);
    }
    for (int i = 0; i < rows.count(); ++i) {
        auto* from = reinterpret_cast<const std::uint32_t*>(row(rows.source(i)));
        auto* to = reinterpret_cast<std::uint32_t*>(target.row(rows.first() + i)) + columns.first();
        for (int j = 0; j < columns.count(); ++j) {
            // Whole 32-bit words are copied, so the fourth byte travels with each pixel.
            to[j] = from[columns.source(j)];
        }
    }
    return true;
}

bool FCVSurface24::stretchTo(FCVSurface& target, int dx, int dy, int dw, int dh, int sx, int sy,
                             int sw, int sh, int flags) {
    // The && skips reduceTo entirely when flag 1 is not set.
    bool drawn = (flags & 1) && reduceTo(target, dx, dy, dw, dh, sx, sy, sw, sh);
    FCVSurface* plane = validAlpha();
    if ((flags & 2) && plane) {
        if (!target.alpha() || target.alpha()->width() != target.width() ||
            target.alpha()->height() != target.height()) {
            // A missing plane, or one whose size differs from the target's, is replaced by a new
            // one filled with 0. The target plane is then enabled and marked as holding bytes
            // 0-255.
            target.createAlpha(FCVSurface::kNoKey, true, 0);
        }
        target.enableAlpha(true);
        target.setAlphaFlags(target.alphaFlags() | FCVSurface::kAlphaBytes);
        drawn |= plane->stretchTo(*target.alpha(), dx, dy, dw, dh, sx, sy, sw, sh, 1);
    }
    return drawn;
}

// Colours onto an 8-bit target take the nearest entry of its table.
bool FCVSurface24::reduceTo(FCVSurface& target, int dx, int dy, int dw, int dh, int sx, int sy,
                            int sw, int sh) {
    // If either size is negative, both are replaced. For example, dw -1 with dh 50 makes both the
    // target's size.
    if (dw < 0 || dh < 0) {
        dw = target.width();
        dh = target.height();
    }
    if (sw < 0 || sh < 0) {
        sw = width_;
        sh = height_;
    }
    UxAxisMap columns, rows;
    if (!columns.stretch(dx, dw, target.width(), sx, sw, width_) ||
        !rows.stretch(dy, dh, target.height(), sy, sh, height_)) {
        return false;
    }
    // Each distinct colour is looked up in the table only once. The key packs blue low and red
    // high, so bytes (0x10, 0x20, 0x30) give 0x302010 and a lookup with red 0x30, green 0x20, blue
    // 0x10.
    std::unordered_map<std::uint32_t, BYTE> chosen;
    for (int i = 0; i < rows.count(); ++i) {
        const BYTE* from = row(rows.source(i));
        BYTE* to = target.row(rows.first() + i) + columns.first();
        for (int j = 0; j < columns.count(); ++j) {
            const BYTE* p = from + 4 * columns.source(j);
            std::uint32_t colour = p[0] | (p[1] << 8) | (p[2] << 16);
            auto found = chosen.find(colour);
            if (found == chosen.end()) {
                found =
                    chosen.emplace(colour, UxPalette::nearest(target.colors(), p[2], p[1], p[0]))
                        .first;
            }
            to[j] = found->second;
        }
    }
    return true;
}

bool FCVSurface24::reduceTo(FCVSurface& target, int dx, int dy, int w, int h) {
    // A negative w or h here means the whole target.
    return reduceTo(target, dx, dy, w, h, 0, 0, width_, height_);
}

void FCVSurface24::draw(HDC dc, const FCRect& area) {
    draw(dc, area.left, area.top, area.width(), area.height(), area.left, area.top);
}

void FCVSurface24::draw(HDC dc) {
    draw(dc, 0, 0, width_, height_, 0, 0);
}

void FCVSurface24::draw(HDC dc, int dx, int dy, int w, int h, int sx, int sy) {
    // The callback hands over count pixels of row y starting at column x, exactly as they are
    // stored.
    UxDevicePixels::draw(dc, {dx, dy, sx, sy, w, h}, width_, height_,
                         [this](int x, int y, int count, std::uint32_t* out) {
                             std::memcpy(out, row(y) + 4 * x, std::size_t(count) * 4);
                         });
}

void FCVSurface24::draw(HWND window) {
    UxDevicePixels::withWindowDC(window, [this](HDC dc) { draw(dc); });
}

void FCVSurface24::grab(HANDLE dcOrWindow, bool fromWindow) {
    // The device context is read into the whole surface at its current size. The handle is taken
    // as a window when fromWindow is set, otherwise as a device context.
    auto readWhole = [this](HDC dc) { UxDevicePixels::read(dc, 0, 0, *this); };
    if (fromWindow) {
        UxDevicePixels::withWindowDC(static_cast<HWND>(dcOrWindow), readWhole);
    } else {
        readWhole(static_cast<HDC>(dcOrWindow));
    }
}

void FCVSurface24::tile(FCVSurface24& target, const FCRect* area) {
    // A null area means the whole target. Each tile is copied from this surface's top-left corner,
    // at the size UxTiling gives it.
    const FCRect box = area ? *area : FCRect(0, 0, target.width(), target.height());
    UxTiling::each(box, width_, height_, target.width(), target.height(),
                   [&](int x, int y, int w, int h) { copyTo(target, x, y, 0, 0, w, h); });
}

void FCVSurface24::write(FCFile& file) const {
    // The record holds the "FCVSurface24" signature, the header, and stride x height pixel bytes.
    UxSurfaceRecord::write(file, "FCVSurface24", &header_, sizeof header_, bits(),
                           DWORD(stride()) * DWORD(height_));
}

bool FCVSurface24::read(FCFile& file) {
    FCDib dib;
    // On success the surface is rebuilt through setFromDib, which recreates it and so drops any
    // alpha plane.
    if (!UxSurfaceRecord::read(file, "FCVSurface24", sizeof header_, 32, dib)) {
        return false;
    }
    setFromDib(dib, 0);
    return true;
}

void FCVSurface24::writeBmp(FCFile& file) const {
    if (!file.isOpen()) {
        return;
    }
    // Rows of three bytes per pixel are padded to 4 bytes, so width 5 gives 15 bytes, rounded to
    // 18. The 54 bytes are the 14-byte file header plus the 40-byte info header.
    const int rowBytes = (width_ * 3 + 3) & ~3;
    const DWORD pixels = DWORD(rowBytes) * DWORD(height_);
    UxSurfaceRecord::writeFileHeader(file, pixels + 54, 54);
    BITMAPINFOHEADER header = header_;
    header.biBitCount = 24;
    header.biSizeImage = pixels;
    file.write(&header, sizeof header);
    // The padding bytes stay zero, because only the first width x 3 bytes of the line are
    // overwritten for each row.
    std::vector<BYTE> line(std::size_t(rowBytes), 0);
    // Rows are written bottom first, as a positive biHeight requires.
    for (int y = height_ - 1; y >= 0; --y) {
        const BYTE* p = row(y);
        for (int x = 0; x < width_; ++x) {
            std::memcpy(&line[std::size_t(x) * 3], p + 4 * x, 3);
        }
        file.write(line.data(), DWORD(rowBytes));
    }
}

void FCVSurface24::saveBmp(const char* path) const {
    UxSurfaceRecord::saveBmp(path, [this](FCFile& file) { writeBmp(file); });
}

void FCVSurface24::saveScrambledBmp(const char* path, int key) const {
    FCVSurface24 copy(width_, height_);
    std::memcpy(copy.bits(), bits(), std::size_t(stride()) * std::size_t(height_));
    // The key is compared as a DWORD, so a negative key such as -1 becomes 0xFFFFFFFF. The copy is
    // then saved without rotation.
    if (DWORD(key) <= 0xFFFF) {
        UxRowScrambler([&copy](int y) { return copy.row(y); }, height_, stride())
            .rotate(DWORD(key));
    }
    copy.saveBmp(path);
}
