// Drawing through a mask of bytes: what would be drawn is drawn into a copy
// of the target's area, and the copy is mixed back into the target with the
// mask's byte m as its alpha (the byte blend of the pixel operations): 0
// keeps the target, 255 takes the drawing exactly, m between gives
// t + (s - t) * (m + 1) / 256. The area outside the mask draws nothing.
#pragma once

#include "surface/FCVSurface.h"
#include "surface/FCVSurface24.h"
#include "surface/UxBlitArea.h"

class UxMaskBlend {
public:
    // (dx, dy, w, h) of the target takes the mask's (maskX, maskY, w, h).
    // draw(copy, x, y) draws into copy what would go to the target at
    // (x, y): the copy's origin is the clipped area's top-left.
    template <class Draw>
    static bool blend(FCVSurface24& target, const FCVSurface& mask, int maskX, int maskY, int dx,
                      int dy, int w, int h, Draw draw) {
        UxBlitArea area{dx, dy, maskX, maskY, w, h};
        if (!area.clip(target.width(), target.height(), mask.width(), mask.height())) {
            return false;
        }
        FCVSurface24 copy(area.w, area.h);
        target.copyTo(copy, 0, 0, area.dx, area.dy, area.w, area.h);
        if (!draw(copy, dx - area.dx, dy - area.dy)) {
            return false;
        }
        FCVSurface weights(area.w, area.h, -1);
        mask.copyTo(weights, 0, 0, area.sx, area.sy, area.w, area.h);
        return copy.blendTo(target, &weights, area.dx, area.dy, 0, 0, area.w, area.h, 16);
    }
};
