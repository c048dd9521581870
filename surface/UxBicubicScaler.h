// The bicubic scaler of 32-bit pictures: cubic convolution with a = -1
// (|x|^3 - 2|x|^2 + 1 below 1, -|x|^3 + 5|x|^2 - 8|x| + 4 below 2), four
// taps per axis around each target pixel's centre, picture edges repeated.
// Horizontal pass into rows rounded and clamped to bytes, then vertical.
// Byte 3 becomes 0.
#pragma once

#include "surface/UxPixelView.h"

class UxBicubicScaler {
public:
    // As UxBilinearScaler::scale.
    static void scale(const UxPixelView& source, int dw, int dh, const UxPixelView& target, int x0,
                      int y0);
    static double weight(double x);
};
