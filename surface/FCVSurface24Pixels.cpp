// The pixel operations whose source is a 32-bit surface.
#include "surface/FCVSurface.h"
#include "surface/FCVSurface24.h"
#include "surface/UxBilinearScaler.h"
#include "surface/UxBlitArea.h"
#include "surface/UxLanczosScaler.h"
#include "surface/UxMaskBlend.h"
#include "surface/UxPalette.h"
#include "surface/UxPixelKernels.h"
#include "surface/UxRowOrder.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Mirrors the rows (flag 1) and the columns (flag 2) of a rectangle of
// pixels of type Pixel.
template <class Pixel, class RowOf>
void flipPixels(RowOf rowOf, int x, int y, int w, int h, int flags) {
    // Rows are swapped in pairs from the outside in, so the middle row of an odd height stays
    // where it is.
    if (flags & 1) {
        for (int i = 0; i < h / 2; ++i) {
            std::swap_ranges(reinterpret_cast<Pixel*>(rowOf(y + i)) + x,
                             reinterpret_cast<Pixel*>(rowOf(y + i)) + x + w,
                             reinterpret_cast<Pixel*>(rowOf(y + h - 1 - i)) + x);
        }
    }
    if (flags & 2) {
        for (int i = 0; i < h; ++i) {
            Pixel* line = reinterpret_cast<Pixel*>(rowOf(y + i)) + x;
            std::reverse(line, line + w);
        }
    }
}

} // namespace

// Runs step(target row, source row, source row index) over the clipped
// area; inside one surface the rows are walked in a safe order and each
// source row is staged first, so nothing is read after it was overwritten.
template <class Step>
bool FCVSurface24::eachRow(FCVSurface24& target, UxBlitArea area, int sourceWidth, int sourceHeight,
                           Step step) {
    // The source size passed in can be smaller than this surface: callers pass the smaller of the
    // surface and its mask or plane, so the rows of both stay in range.
    if (!area.clip(target.width_, target.height_, sourceWidth, sourceHeight)) {
        return false;
    }
    const bool same = &target == this;
    // Staging is needed only when source and target are the same surface. A step that reads and
    // writes the same memory would otherwise see pixels it has already overwritten.
    std::vector<BYTE> staged(same ? std::size_t(area.w) * 4 : 0);
    // The order flag is set only when the target rows lie further down than the source rows within
    // one surface.
    UxRowOrder::walk(area.h, same && area.dy > area.sy, [&](int i) {
        const BYTE* from = row(area.sy + i) + 4 * area.sx;
        if (same) {
            from = static_cast<BYTE*>(std::memcpy(staged.data(), from, staged.size()));
        }
        // The step also gets the source row index, so it can read the alpha or mask row that lines
        // up with the source pixels.
        step(target.row(area.dy + i) + 4 * area.dx, from, area.sy + i, area);
    });
    return true;
}

bool FCVSurface24::copyTo(FCVSurface24& target, int dx, int dy, int sx, int sy, int w, int h,
                          bool withAlpha) {
    if (withAlpha && validAlpha()) {
        // With a valid alpha plane, the copy becomes a byte blend at full opacity, so transparent
        // pixels leave the target as it is.
        return blendAlphaRows(target, {dx, dy, sx, sy, w, h}, 255, nullptr);
    }
    // A whole picture onto one of its size is one block of memory: copied
    // at once, large copies stream past the cache, which rows cannot.
    const bool whole = dx == 0 && dy == 0 && sx == 0 && sy == 0 && w == width_ && h == height_ &&
                       target.width_ == width_ && target.height_ == height_;
    // This covers copying a surface onto itself, which memmove handles; both surfaces need pixel
    // memory for the single block copy.
    if (whole && bits_ && target.bits_) {
        std::memmove(target.bits(), bits(), std::size_t(stride()) * std::size_t(height_));
        return true;
    }
    return eachRow(target, {dx, dy, sx, sy, w, h}, width_, height_,
                   [](BYTE* to, const BYTE* from, int, const UxBlitArea& area) {
                       std::memmove(to, from, std::size_t(area.w) * 4);
                   });
}

bool FCVSurface24::blendTo(FCVSurface24& target, int dx, int dy, int sx, int sy, int w, int h,
                           int level) {
    level = std::clamp(level, 0, 16);
    // Level 0 returns false before any clipping.
    if (level == 0) {
        return false;
    }
    if (validAlpha()) {
        return blendAlphaRows(target, {dx, dy, sx, sy, w, h}, UxPalette::levelToByte(BYTE(level)),
                              nullptr);
    }
    // At full level with no alpha plane, the blend is a plain copy.
    if (level == 16) {
        return copyTo(target, dx, dy, sx, sy, w, h);
    }
    const UxPixelKernels& kernels = UxPixelKernels::active();
    return eachRow(target, {dx, dy, sx, sy, w, h}, width_, height_,
                   [&](BYTE* to, const BYTE* from, int, const UxBlitArea& area) {
                       kernels.blendConstant(to, from, area.w, level);
                   });
}

bool FCVSurface24::blendTo(FCVSurface24& target, const FCVSurface* mask, int dx, int dy, int sx,
                           int sy, int w, int h, int level) {
    if (!mask) {
        // Without a mask this is the plain level blend.
        return blendTo(target, dx, dy, sx, sy, w, h, level);
    }
    level = std::clamp(level, 0, 16);
    if (level == 0) {
        return false;
    }
    const int opacity = UxPalette::levelToByte(BYTE(level));
    if (!validAlpha()) {
        // Without a valid alpha plane, the mask's bytes stand in for the alpha plane.
        return blendAlphaRows(target, {dx, dy, sx, sy, w, h}, opacity, mask);
    }
    // Source alpha a and mask m: k = ((m + 1) * (o + 1) * a) >> 16, and each
    // channel t = ((s - t) * k + t * 256) >> 8.
    const FCVSurface& plane = *validAlpha();
    // The source area is clipped to the smaller of this surface and the mask, so mask rows are
    // never read out of range.
    return eachRow(target, {dx, dy, sx, sy, w, h}, std::min(width_, mask->width()),
                   std::min(height_, mask->height()),
                   [&](BYTE* to, const BYTE* from, int y, const UxBlitArea& area) {
                       const BYTE* m = mask->row(y) + area.sx;
                       const BYTE* a = plane.row(y) + area.sx;
                       for (int j = 0; j < area.w; ++j, to += 4, from += 4) {
                           // For example, m = 255, o = 255 and a = 255 give (256 * 256 * 255) >>
                           // 16 = 255. With m = 127, o = 255 and a = 200 the result is (128 * 256
                           // * 200) >> 16 = 100.
                           int k = ((m[j] + 1) * (opacity + 1) * a[j]) >> 16;
                           if (k == 0) {
                               // When k is 0 the target pixel is left alone, including its fourth
                               // byte.
                               continue;
                           }
                           for (int c = 0; c < 3; ++c) {
                               // k reaches at most 255, so the result is weighted by k / 256 and
                               // never lands exactly on the source colour.
                               to[c] = BYTE((to[c] * (256 - k) + from[c] * k) >> 8);
                           }
                           to[3] = 0;
                       }
                   });
}

bool FCVSurface24::blendTo(FCVSurface24& target, const FCVSurface* mask,
                           const FCVSurface* screenMask, int dx, int dy, int sx, int sy, int w,
                           int h, int level) {
    if (!screenMask) {
        return blendTo(target, mask, dx, dy, sx, sy, w, h, level);
    }
    // The callback draws this surface with the source mask into the copy it is handed, at the
    // position it is given; the screen mask then decides how much of that result reaches the
    // target.
    return UxMaskBlend::blend(target, *screenMask, dx, dy, dx, dy, w, h,
                              [&](FCVSurface24& copy, int x, int y) {
                                  return blendTo(copy, mask, x, y, sx, sy, w, h, level);
                              });
}

// The byte blend with the source's alpha plane, or with the mask's bytes
// in its place, at an opacity byte.
bool FCVSurface24::blendAlphaRows(FCVSurface24& target, const UxBlitArea& area, int opacity,
                                  const FCVSurface* mask) {
    // A mask, when given, takes the place of the alpha plane. Without a mask, the caller must make
    // sure a valid alpha plane exists, because it is dereferenced here.
    const FCVSurface& plane = mask ? *mask : *validAlpha();
    const UxPixelKernels& kernels = UxPixelKernels::active();
    return eachRow(target, area, std::min(width_, plane.width()), std::min(height_, plane.height()),
                   [&](BYTE* to, const BYTE* from, int y, const UxBlitArea& clipped) {
                       kernels.blendAlpha(to, from, plane.row(y) + clipped.sx, clipped.w, opacity);
                   });
}

void FCVSurface24::flip(int flags, int x, int y, int w, int h) {
    // A width or height of 0 means everything from x or y to the edge of the surface.
    w = w == 0 ? width_ - x : w;
    h = h == 0 ? height_ - y : h;
    UxBlitArea area{x, y, x, y, w, h};
    if (!area.clip(width_, height_, width_, height_)) {
        return;
    }
    // Each pixel is moved as one 32-bit word, so its four bytes stay together.
    flipPixels<std::uint32_t>([&](int r) { return row(r); }, area.dx, area.dy, area.w, area.h,
                              flags);
    // The alpha plane is mirrored the same way only when it is valid and exactly the size of the
    // surface, so opacities stay aligned with their colours.
    if (FCVSurface* plane = alpha();
        plane && validAlpha() && plane->width() == width_ && plane->height() == height_) {
        flipPixels<BYTE>([&](int r) { return plane->row(r); }, area.dx, area.dy, area.w, area.h,
                         flags);
    }
}

void FCVSurface24::tint(int red, int green, int blue) {
    BYTE table[3][256];
    // The channels are listed blue, green, red to match the byte order of a pixel.
    const int colour[3] = {std::clamp(blue, 0, 255), std::clamp(green, 0, 255),
                           std::clamp(red, 0, 255)};
    for (int c = 0; c < 3; ++c) {
        for (int l = 0; l < 256; ++l) {
            // Each table maps a brightness from 0 to 255 onto a share of one channel. For example,
            // with a red of 200, brightness 255 gives 200 and brightness 128 gives 200 * 128 / 255
            // = 100.
            table[c][l] = BYTE(colour[c] * l / 255);
        }
    }
    for (int y = 0; y < height_; ++y) {
        BYTE* p = row(y);
        for (int x = 0; x < width_; ++x, p += 4) {
            // The weights add up to 100, so l stays between 0 and 255. White gives 255 and
            // therefore the tint colour itself.
            int l = (59 * p[1] + 30 * p[2] + 11 * p[0]) / 100;
            p[0] = table[0][l];
            p[1] = table[1][l];
            p[2] = table[2][l];
            p[3] = 0;
        }
    }
}

void FCVSurface24::threshold(int flag, COLORREF colourIfZero, COLORREF colourIfNotZero) {
    // Only flag 0 changes anything; any other flag returns without touching the pixels.
    if (flag != 0) {
        return;
    }
    for (int y = 0; y < height_; ++y) {
        BYTE* p = row(y);
        for (int x = 0; x < width_; ++x, p += 4) {
            // All four bytes take part in the test, so a black pixel counts as zero only if its
            // fourth byte is also 0.
            bool zero = (p[0] | p[1] | p[2] | p[3]) == 0;
            COLORREF c = zero ? colourIfZero : colourIfNotZero;
            // The COLORREF is split into channels and stored in the pixel's blue, green, red
            // order.
            p[0] = GetBValue(c);
            p[1] = GetGValue(c);
            p[2] = GetRValue(c);
            p[3] = 0;
        }
    }
}

void FCVSurface24::effect(int type, int a, int b, int c, int d, int e) {
    switch (type) {
    case 1:
    case 2:
        // Types 1 and 2 are the row and column flip flags; b to e give the area, and a is not
        // used.
        flip(type, b, c, d, e);
        break;
    case 4:
        // The arguments a, b and c are passed on as red, green and blue.
        tint(a, b, c);
        break;
    case 16:
        threshold(a, COLORREF(b), COLORREF(c));
        break;
    // Any other type is ignored.
    default:
        break;
    }
}

bool FCVSurface24::scaleBilinear(FCVSurface24& target, int dx, int dy, int dw, int dh, int sx,
                                 int sy, int sw, int sh) {
    return scaleWith(target, dx, dy, dw, dh, sx, sy, sw, sh, false);
}

bool FCVSurface24::scaleLanczos(FCVSurface24& target, int dx, int dy, int dw, int dh, int sx,
                                int sy, int sw, int sh) {
    return scaleWith(target, dx, dy, dw, dh, sx, sy, sw, sh, true);
}

bool FCVSurface24::scaleWith(FCVSurface24& target, int dx, int dy, int dw, int dh, int sx, int sy,
                             int sw, int sh, bool lanczos) {
    // The source rectangle is held to the surface; the target is clipped.
    int left = std::max(sx, 0), top = std::max(sy, 0);
    // The sum is taken in 64 bits so that sx + sw cannot overflow. For example, sx = -5 and sw =
    // 20 on a width of 10 give left = 0 and sw = 10: the clamped source is then scaled onto the
    // whole of dw x dh.
    sw = int(std::min<std::int64_t>(std::int64_t(sx) + sw, width_)) - left;
    sh = int(std::min<std::int64_t>(std::int64_t(sy) + sh, height_)) - top;
    // x0 to x1 is the visible part of the target rectangle, counted from its own left edge. For
    // example, dx = -3 and dw = 10 on a target 5 wide give x0 = 3 and x1 = 8.
    int x0 = std::max(0, -dx), y0 = std::max(0, -dy);
    int x1 = int(std::min<std::int64_t>(dw, std::int64_t(target.width_) - dx));
    int y1 = int(std::min<std::int64_t>(dh, std::int64_t(target.height_) - dy));
    if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0 || x0 >= x1 || y0 >= y1) {
        return false;
    }
    if (&target == this) {
        // When scaling within one surface, the source is first copied into a temporary surface, so
        // that no pixel is read after the scaler has overwritten it.
        FCVSurface24 copy(sw, sh);
        copyTo(copy, 0, 0, left, top, sw, sh);
        return copy.scaleWith(target, dx, dy, dw, dh, 0, 0, sw, sh, lanczos);
    }
    // The stride is negative because the rows are stored bottom-up: moving down one picture row
    // goes back one stride in memory.
    UxPixelView source{row(top) + 4 * left, -std::ptrdiff_t(stride()), sw, sh};
    UxPixelView window{target.row(dy + y0) + 4 * (dx + x0), -std::ptrdiff_t(target.stride()),
                       x1 - x0, y1 - y0};
    // The Lanczos scaler can decline, in which case the bilinear scaler draws the same window
    // instead. Both scalers get the full size dw x dh and the window's offset within it.
    if (lanczos && UxLanczosScaler::scale(source, dw, dh, window, x0, y0)) {
        return true;
    }
    UxBilinearScaler::scale(source, dw, dh, window, x0, y0);
    return true;
}
