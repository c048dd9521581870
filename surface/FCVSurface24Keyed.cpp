// The keyed blend of 32-bit pictures: the colour key leaves the target, every
// other pixel blends as blendTo does (the byte blend with a valid alpha
// plane, else the constant blend).
#include "surface/FCVSurface24.h"

#include "surface/FCVSurface.h"
#include "surface/UxBlitArea.h"
#include "surface/UxPalette.h"

#include <algorithm>
#include <cstdint>

namespace {

std::uint32_t keyWord(COLORREF key) {
    return ((key & 0xFF) << 16) | (key & 0xFF00) | ((key >> 16) & 0xFF);
}

} // namespace

bool FCVSurface24::blendKeyedTo(FCVSurface24& target, int dx, int dy, int sx, int sy, int w, int h,
                                int level, COLORREF key) {
    level = std::clamp(level, 0, 16);
    UxBlitArea area{dx, dy, sx, sy, w, h};
    // Level 0 returns false before any clipping, so nothing is drawn and no area is computed.
    if (level == 0 || !area.clip(target.width_, target.height_, width_, height_)) {
        return false;
    }
    const FCVSurface* plane = validAlpha();
    // A plane smaller than this surface could be read past its rows, so it is dropped and the
    // constant blend is used instead.
    if (plane && (plane->width() < width_ || plane->height() < height_)) {
        plane = nullptr;
    }
    const int opacity = UxPalette::levelToByte(BYTE(level));
    const std::uint32_t keyed = keyWord(key);
    for (int i = 0; i < area.h; ++i) {
        const BYTE* from = row(area.sy + i) + 4 * area.sx;
        const BYTE* alphas = plane ? plane->row(area.sy + i) + area.sx : nullptr;
        BYTE* to = target.row(area.dy + i) + 4 * area.dx;
        for (int j = 0; j < area.w; ++j, from += 4, to += 4) {
            // The fourth byte is left out, so only blue, green and red decide whether a pixel
            // matches the key.
            const std::uint32_t colour = from[0] | (from[1] << 8) | (from[2] << 16);
            if (colour == keyed) {
                continue;
            }
            if (alphas) {
                int a = alphas[j];
                if (opacity < 255) {
                    // Scales the plane's opacity by the level's byte. For example, a = 200 at
                    // opacity 128 gives (200 * 129) >> 8 = 100; at opacity 255 the plane's value
                    // is used as it is.
                    a = (a * (opacity + 1)) >> 8;
                }
                if (a == 0) {
                    continue;
                }
                for (int c = 0; c < 3; ++c) {
                    // At a = 255 this gives ((s - t) * 256 + t * 256) >> 8 = s exactly. The sum
                    // never goes negative, because (s - t) * (a + 1) is never below -t * 256.
                    to[c] = BYTE(((from[c] - to[c]) * (a + 1) + to[c] * 256) >> 8);
                }
            } else {
                for (int c = 0; c < 3; ++c) {
                    to[c] = BYTE((to[c] * (16 - level) + from[c] * level) >> 4);
                }
            }
            // The fourth byte is written as 0 only for pixels that were blended; keyed and fully
            // transparent pixels keep theirs.
            to[3] = 0;
        }
    }
    return true;
}
