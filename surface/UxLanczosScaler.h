// The Lanczos-3 scaler of 32-bit pictures: separable, horizontal pass into
// an intermediate picture, then vertical. Weights are computed in double
// precision, taps that clamp to the same source pixel are merged, and each
// set of weights is normalised to 16384 (14-bit fixed point). Byte 3
// becomes 0.
#pragma once

#include "surface/UxPixelView.h"

#include <vector>

class UxLanczosScaler {
public:
    // Pictures or targets larger than this in a dimension are not scaled.
    static constexpr int kLargest = 8100;

    // As UxBilinearScaler::scale; false when a size exceeds kLargest.
    static bool scale(const UxPixelView& source, int dw, int dh, const UxPixelView& target, int x0,
                      int y0);

    // The merged, normalised taps of destination index i.
    struct Tap {
        int source;
        int weight;
    };
    static std::vector<Tap> taps(int i, int sourceSize, int targetSize);
    // The kernel: 1 near 0, 0 from 3 on, else sin(pi x) sin(pi x / 3) / ((pi x)^2 / 3).
    static double weight(double x);
};
