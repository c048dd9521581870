// Blends through a mask laid over the target (a group's screen-space mask,
// bytes 0-255): the drawing goes into a copy of the target's area, and that
// copy is byte-blended back with the mask as its alpha, so that 255 keeps
// the drawing exactly and 0 keeps the target.
#pragma once

#include "surface/FCVSurface.h"
#include "surface/FCVSurface24.h"
#include "surface/UxBlitArea.h"

#include <algorithm>

class UxScreenMask {
public:
    // draw(copy, x, y) draws into the copy what would go to the target at
    // (x, y); the copy's origin is the target's (dx, dy) after clipping.
    template <class Draw>
    static bool blend(FCVSurface24& target, const FCVSurface& mask, int dx, int dy, int w, int h,
                      Draw draw) {
        UxBlitArea area{dx, dy, dx, dy, w, h};
        const int width = std::min(target.width(), mask.width());
        const int height = std::min(target.height(), mask.height());
        if (!area.clip(width, height, width, height)) {
            return false;
        }
        FCVSurface24 copy(area.w, area.h);
        target.copyTo(copy, 0, 0, area.dx, area.dy, area.w, area.h);
        if (!draw(copy, dx - area.dx, dy - area.dy)) {
            return false;
        }
        FCVSurface maskArea(area.w, area.h, -1);
        mask.copyTo(maskArea, 0, 0, area.dx, area.dy, area.w, area.h);
        return copy.blendTo(target, &maskArea, area.dx, area.dy, 0, 0, area.w, area.h, 16);
    }
};
