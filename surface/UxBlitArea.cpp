/*
 * Clips a copy rectangle to both surfaces, one axis at a time, shifting target and source together
 * so they stay aligned.
 */
#include "surface/UxBlitArea.h"

namespace {

// One axis: target coordinate d, source coordinate s, length n.
bool clipAxis(int& d, int& s, int& n, int targetExtent, int sourceExtent) {
    if (d < 0) {
        // When both start are negative, the more negative one sets the shift. For d = -3, s = -1,
        // n = 10 the result is d = 0, s = 2, n = 7.
        if (d < s) {
            s -= d;
            n += d;
            d = 0;
        } else {
            d -= s;
            n += s;
            s = 0;
        }
    } else if (s < 0) {
        d -= s;
        n += s;
        s = 0;
    }
    if (n <= 0 || d >= targetExtent || s >= sourceExtent) {
        return false;
    }
    // Trims the length to whichever surface ends first.
    if (d + n > targetExtent) {
        n = targetExtent - d;
    }
    if (s + n > sourceExtent) {
        n = sourceExtent - s;
    }
    return true;
}

} // namespace

bool UxBlitArea::clip(int targetWidth, int targetHeight, int sourceWidth, int sourceHeight) {
    return w > 0 && h > 0 && clipAxis(dx, sx, w, targetWidth, sourceWidth) &&
           clipAxis(dy, sy, h, targetHeight, sourceHeight);
}
