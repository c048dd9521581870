// How a picture is scaled to the size of its window.
#pragma once

namespace platform {

enum class ScaleFilter {
    // The nearest texel of each pixel's centre.
    nearest,
    // The four texels around each pixel's centre, weighted by distance.
    linear,
    // Column x reads the picture at x * (width * 256) / target width in
    // 24.8 fixed point, held at the last column (rows likewise), and mixes
    // the two neighbours of each axis with the 8-bit fraction, rounding down.
    bilinear,
    // Cubic convolution with a = -1 over 4 x 4 texels around each pixel's
    // centre, picture edges repeated.
    bicubic,
    // Lanczos window of size 3, 6 x 6 texels around each pixel's centre,
    // weights normalised, picture edges repeated; horizontal then vertical,
    // the horizontal sums rounded to 8 bits between the two.
    lanczos3,
};

} // namespace platform
