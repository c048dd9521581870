// The pixel operations whose source is an 8-bit surface.
#include "surface/FCVSurface.h"
#include "surface/FCVSurface24.h"
#include "surface/UxAxisMap.h"
#include "surface/UxBlitArea.h"
#include "surface/UxMaskBlend.h"
#include "surface/UxPalette.h"
#include "surface/UxPixelKernels.h"
#include "surface/UxRowOrder.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Every pixel but the key becomes its colour word: the level blend's result
// at level 16, in a loop of its own as layers are drawn this way most.
void expandRows(const FCVSurface& source, FCVSurface24& target, const UxBlitArea& area, int key,
                const std::uint32_t* words) {
    // Each pixel is written by copying the whole 4-byte word from the table, which also sets the
    // fourth byte to 0.
    for (int i = 0; i < area.h; ++i) {
        const BYTE* from = source.row(area.sy + i) + area.sx;
        BYTE* to = target.row(area.dy + i) + 4 * area.dx;
        // A negative key means there is no key, so every pixel is copied without the comparison.
        if (key < 0) {
            for (int j = 0; j < area.w; ++j) {
                std::memcpy(to + 4 * j, &words[from[j]], 4);
            }
            continue;
        }
        for (int j = 0; j < area.w; ++j) {
            if (from[j] != key) {
                std::memcpy(to + 4 * j, &words[from[j]], 4);
            }
        }
    }
}

} // namespace

bool FCVSurface::copyTo(FCVSurface& target, int dx, int dy, int sx, int sy, int w, int h,
                        int key) const {
    UxBlitArea area{dx, dy, sx, sy, w, h};
    if (!area.clip(target.width_, target.height_, width_, height_)) {
        return false;
    }
    key = resolveKey(key);
    // The opacities are copied before the colours are, and only while keepAlpha_ is not set.
    if (!keepAlpha_) {
        copyAlphaRows(target, area, key);
    }
    const bool same = &target == this;
    const UxPixelKernels& kernels = UxPixelKernels::active();
    // Staging is used only on the keyed path within one surface; the unkeyed path uses memmove,
    // which handles overlapping memory itself.
    std::vector<BYTE> staged(same ? std::size_t(area.w) : 0);
    UxRowOrder::walk(area.h, same && area.dy > area.sy, [&](int i) {
        const BYTE* from = row(area.sy + i) + area.sx;
        BYTE* to = target.row(area.dy + i) + area.dx;
        if (key == kNoKey) {
            std::memmove(to, from, std::size_t(area.w));
            return;
        }
        if (same) {
            from = static_cast<BYTE*>(std::memcpy(staged.data(), from, std::size_t(area.w)));
        }
        kernels.copyKeyed(to, from, area.w, BYTE(key));
    });
    return true;
}

// The alpha plane travels with the colours where both surfaces have an
// enabled one; keyed pixels leave the target's opacity alone.
void FCVSurface::copyAlphaRows(FCVSurface& target, const UxBlitArea& area, int key) const {
    const FCVSurface* from = enabledAlpha();
    FCVSurface* to = target.enabledAlpha();
    // Both planes must cover the clipped area, or else no opacity is copied at all.
    if (!from || !to || to->width_ < area.dx + area.w || to->height_ < area.dy + area.h ||
        from->width_ < area.sx + area.w || from->height_ < area.sy + area.h) {
        return;
    }
    const bool same = &target == this;
    // The staging buffer holds the colour row in its first half and the opacity row in its second
    // half.
    std::vector<BYTE> staged(same ? std::size_t(area.w) * 2 : 0);
    UxRowOrder::walk(area.h, same && area.dy > area.sy, [&](int i) {
        const BYTE* colours = row(area.sy + i) + area.sx;
        const BYTE* opacity = from->row(area.sy + i) + area.sx;
        if (same) {
            std::memcpy(staged.data(), colours, std::size_t(area.w));
            std::memcpy(staged.data() + area.w, opacity, std::size_t(area.w));
            colours = staged.data();
            opacity = staged.data() + area.w;
        }
        BYTE* out = to->row(area.dy + i) + area.dx;
        for (int j = 0; j < area.w; ++j) {
            // The colour index is compared with the key, so the target's opacity changes exactly
            // where its colour is overwritten.
            if (colours[j] != key) {
                out[j] = opacity[j];
            }
        }
    });
}

bool FCVSurface::copyTo24(FCVSurface24& target, int dx, int dy, int sx, int sy, int w, int h,
                          int key) {
    // This is the level blend at full level 16, still going through the enabled alpha plane when
    // there is one.
    return blendLevels(target, dx, dy, sx, sy, w, h, 16, key, enabledAlpha(), nullptr);
}

bool FCVSurface::blendTo24(FCVSurface24& target, int dx, int dy, int sx, int sy, int w, int h,
                           int level) {
    return blendLevels(target, dx, dy, sx, sy, w, h, level, kNoKey, enabledAlpha(), nullptr);
}

bool FCVSurface::blendTo24(FCVSurface24& target, int dx, int dy, int sx, int sy, int w, int h,
                           int level, int key) {
    return blendLevels(target, dx, dy, sx, sy, w, h, level, key, enabledAlpha(), nullptr);
}

bool FCVSurface::blendTo24(FCVSurface24& target, const FCVSurface* mask,
                           const FCVSurface* screenMask, int dx, int dy, int sx, int sy, int w,
                           int h, int level, int key) {
    if (!screenMask) {
        return blendLevels(target, dx, dy, sx, sy, w, h, level, key, enabledAlpha(), mask);
    }
    // The key is resolved once here, before the callback runs, and the resolved value is captured
    // for each call.
    key = resolveKey(key);
    return UxMaskBlend::blend(
        target, *screenMask, dx, dy, dx, dy, w, h, [&](FCVSurface24& copy, int x, int y) {
            return blendLevels(copy, x, y, sx, sy, w, h, level, key, enabledAlpha(), mask);
        });
}

bool FCVSurface::expandTo24(FCVSurface24& target, int dx, int dy, int sx, int sy, int w, int h) {
    // With no plane, no mask and level 16, this always takes the fast expandRows path, so every
    // pixel is opaque.
    return blendLevels(target, dx, dy, sx, sy, w, h, 16, kNoKey, nullptr, nullptr);
}

// Each pixel's level d comes from the constant level and, when given, the
// alpha plane: d = (level * alpha) >> 4, and a mask of bytes over the source
// limits it to (d * (m + 1)) >> 8. Every channel becomes
// (t * (16 - d) + p * d) >> 4 for the palette colour p; d = 16 is p itself.
bool FCVSurface::blendLevels(FCVSurface24& target, int dx, int dy, int sx, int sy, int w, int h,
                             int level, int key, const FCVSurface* plane, const FCVSurface* mask) {
    level = std::clamp(level, 0, 16);
    UxBlitArea area{dx, dy, sx, sy, w, h};
    // A mask smaller than the surface narrows the area that can be clipped, so its rows are never
    // read out of range.
    const int sourceWidth = mask ? std::min(width_, mask->width_) : width_;
    const int sourceHeight = mask ? std::min(height_, mask->height_) : height_;
    if (level == 0 || !area.clip(target.width(), target.height(), sourceWidth, sourceHeight)) {
        return false;
    }
    // A plane smaller than the surface is dropped, and the constant level then applies to every
    // pixel.
    if (plane && (plane->width_ < width_ || plane->height_ < height_)) {
        plane = nullptr;
    }
    key = resolveKey(key);
    // With kAlphaBytes set, the plane holds opacities from 0 to 255 that are converted to levels.
    // Otherwise it holds levels, clamped to 16.
    const bool bytes = alphaFlags_ & kAlphaBytes;
    std::uint32_t opaque[256];
    colourWords(opaque);
    // Only full opacity with neither a plane nor a mask takes the fast copy of colour words.
    if (level == 16 && !plane && !mask) {
        expandRows(*this, target, area, key, opaque);
        return true;
    }
    for (int i = 0; i < area.h; ++i) {
        const BYTE* from = row(area.sy + i) + area.sx;
        const BYTE* opacity = plane ? plane->row(area.sy + i) + area.sx : nullptr;
        const BYTE* limit = mask ? mask->row(area.sy + i) + area.sx : nullptr;
        BYTE* to = target.row(area.dy + i) + 4 * area.dx;
        for (int j = 0; j < area.w; ++j, to += 4) {
            if (from[j] == key) {
                continue;
            }
            int d = level;
            if (opacity) {
                int a = bytes ? UxPalette::byteToLevel(opacity[j]) : std::min<int>(opacity[j], 16);
                // For example, level 8 with a = 16 gives d = 8, and level 16 with a = 12 gives d =
                // 12.
                d = (level * a) >> 4;
            }
            if (limit) {
                // For example, with d = 16, a mask byte of 255 keeps 16, 127 gives 8 and 0 gives
                // 0.
                d = (d * (limit[j] + 1)) >> 8;
            }
            if (d == 16) {
                std::memcpy(to, &opaque[from[j]], 4); // the formula's result at d = 16
                continue;
            }
            if (d == 0) {
                continue;
            }
            // The blend reads the applied table (applied_), the same colours that colourWords
            // packed into opaque.
            const RGBQUAD& p = applied_[from[j]];
            to[0] = BYTE((to[0] * (16 - d) + p.rgbBlue * d) >> 4);
            to[1] = BYTE((to[1] * (16 - d) + p.rgbGreen * d) >> 4);
            to[2] = BYTE((to[2] * (16 - d) + p.rgbRed * d) >> 4);
            to[3] = 0;
        }
    }
    return true;
}

// The applied colours as 32-bit pixels: blue, green, red, 0.
void FCVSurface::colourWords(std::uint32_t* words) const {
    for (int i = 0; i < 256; ++i) {
        // Packing the bytes and copying them keeps the memory order blue, green, red, 0 whatever
        // the machine's byte order is.
        const BYTE pixel[4] = {applied_[i].rgbBlue, applied_[i].rgbGreen, applied_[i].rgbRed, 0};
        std::memcpy(&words[i], pixel, 4);
    }
}

bool FCVSurface::stretchColorsTo24(FCVSurface24& target, int dx, int dy, int dw, int dh, int sx,
                                   int sy, int sw, int sh) const {
    UxAxisMap columns, rows;
    // Returns false when either axis cannot be mapped onto the target.
    if (!columns.stretch(dx, dw, target.width(), sx, sw, width_) ||
        !rows.stretch(dy, dh, target.height(), sy, sh, height_)) {
        return false;
    }
    std::uint32_t opaque[256];
    colourWords(opaque);
    // This is a nearest-neighbour stretch of colours only: no key, no level and no alpha plane are
    // applied.
    for (int i = 0; i < rows.count(); ++i) {
        const BYTE* from = row(rows.source(i));
        BYTE* to = target.row(rows.first() + i) + 4 * columns.first();
        for (int j = 0; j < columns.count(); ++j, to += 4) {
            std::memcpy(to, &opaque[from[columns.source(j)]], 4);
        }
    }
    return true;
}

void FCVSurface::copyAlphaTo(FCVSurface24& target) {
    FCVSurface* plane = enabledAlpha();
    if (!plane) {
        return;
    }
    // A missing target plane, or one whose size does not match the target, is replaced by a new
    // plane filled with 0.
    if (!target.alpha() || target.alpha()->width() != target.width() ||
        target.alpha()->height() != target.height()) {
        target.createAlpha(0);
    }
    // The target's plane is marked valid before it is filled, so validAlpha will return it
    // afterwards.
    target.setAlphaFlags(target.alphaFlags() & ~FCVSurface24::kAlphaInvalid);
    FCVSurface& out = *target.alpha();
    // Only the area that both planes cover is copied.
    int w = std::min(plane->width_, out.width_), h = std::min(plane->height_, out.height_);
    plane->copyTo(out, 0, 0, 0, 0, w, h);
    if (!(alphaFlags_ & kAlphaBytes)) {
        // A source plane that holds levels from 0 to 16 is converted to bytes in the target, which
        // expects opacities from 0 to 255.
        out.convertArea(0, 0, w, h, UxPalette::levelToByte);
    }
}

void FCVSurface::levelsToBytes() {
    // The whole surface is converted in place; this code does not change alphaFlags_.
    convertArea(0, 0, width_, height_, UxPalette::levelToByte);
}

void FCVSurface::bytesToLevels() {
    convertArea(0, 0, width_, height_, UxPalette::byteToLevel);
}

bool FCVSurface::copyMirrored(int flags, FCVSurface& target, int dx, int dy, int sx, int sy, int w,
                              int h) {
    // The rectangle is clipped first; what is left of it is mirrored.
    UxBlitArea area{dx, dy, sx, sy, w, h};
    if (!area.clip(target.width_, target.height_, width_, height_)) {
        return false;
    }
    UxAxisMap columns, rows;
    // Flag 2 mirrors the columns and flag 1 the rows, the same meaning the flags have in flip.
    columns.mirror(area.dx, area.sx, area.w, target.width_, width_, flags & 2);
    rows.mirror(area.dy, area.sy, area.h, target.height_, height_, flags & 1);
    mapIndices(target, rows, columns);
    const FCVSurface* from = enabledAlpha();
    FCVSurface* to = target.enabledAlpha();
    // The alpha plane is mirrored along with the colours only when both planes match their
    // surfaces' sizes exactly.
    if (from && to && from->width_ == width_ && from->height_ == height_ &&
        to->width_ == target.width_ && to->height_ == target.height_) {
        from->mapIndices(*to, rows, columns);
    }
    return true;
}

bool FCVSurface::copyScaled(FCVSurface& target, int dx, int dy, int sx, int sy, int w, int h,
                            int fx, int fy) {
    auto zoom = [](int& f, int n) {
        // Factors from -1 to 1 count as 1. For example, with n = 10, a factor of 3 gives a span of
        // 30 and a factor of -3 gives (10 + 3 - 1) / 3 = 4.
        f = (f >= -1 && f <= 1) ? 1 : f;
        return f > 0 ? std::int64_t(n) * f : (std::int64_t(n) - f - 1) / -f;
    };
    std::int64_t tw = zoom(fx, w), th = zoom(fy, h);
    // When neither axis is scaled, this is a plain copy.
    if (fx == 1 && fy == 1) {
        return copyTo(target, dx, dy, sx, sy, w, h);
    }
    // A scaled span that does not fit in an int is rejected rather than cast.
    if (w <= 0 || h <= 0 || tw > 0x7FFFFFFF || th > 0x7FFFFFFF) {
        return false;
    }
    auto along = [](int s, int f) {
        // A positive factor repeats each source pixel f times, as j / f. A negative factor takes
        // every -f-th pixel: with f = -3, j = 0, 1 and 2 read s, s + 3 and s + 6.
        return [s, f](int j) { return f > 0 ? s + j / f : s + j * -f; };
    };
    UxAxisMap columns, rows;
    if (!columns.build(dx, int(tw), target.width_, width_, along(sx, fx)) ||
        !rows.build(dy, int(th), target.height_, height_, along(sy, fy))) {
        return false;
    }
    return mapIndices(target, rows, columns);
}
