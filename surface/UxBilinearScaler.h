// The bilinear scaler of 32-bit pictures. Destination column x reads the
// source at x * (sw * 256) / dw in 24.8 fixed point, held at (sw - 1) * 256
// once it gets there (rows likewise); each output pixel interpolates the
// two neighbouring source pixels horizontally, then the two rows
// vertically, with the 8-bit fraction, rounding down. Byte 3 becomes 0.
#pragma once

#include "surface/UxPixelView.h"

class UxBilinearScaler {
public:
    // Scales source to dw x dh pixels of which only the window of
    // target.width x target.height at (x0, y0) is written; target starts at
    // that window's top-left pixel.
    static void scale(const UxPixelView& source, int dw, int dh, const UxPixelView& target, int x0,
                      int y0);
};
