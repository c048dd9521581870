/*
 * Resamples a 32-bit picture with four-tap cubic convolution, writing only the requested target
 * window. Column taps are computed once. For each target row, its four source rows are filtered
 * horizontally into a scratch buffer and rounded to bytes, then combined vertically with that
 * row's taps.
 */
#include "surface/UxBicubicScaler.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

constexpr int kTaps = 4;

// The first source index and the weights of target index i.
struct Taps {
    int first;
    std::array<double, kTaps> weights;
};

Taps tapsOf(int i, int sourceSize, int targetSize) {
    // Target pixel centre mapped into source coordinates. For source 4, target 8, i = 0, the
    // centre is 0.5 * 4 / 8 - 0.5 = -0.25, so first is -2 and the taps are -2 .. 1.
    const double centre = (i + 0.5) * sourceSize / targetSize - 0.5;
    Taps taps{int(std::floor(centre)) - 1, {}};
    for (int k = 0; k < kTaps; ++k) {
        taps.weights[k] = UxBicubicScaler::weight(taps.first + k - centre);
    }
    return taps;
}

BYTE toByte(double value) {
    // Rounds half up and clamps, because the kernel's negative lobes can push sums below 0 or
    // above 255.
    return BYTE(std::clamp(std::floor(value + 0.5), 0.0, 255.0));
}

} // namespace

double UxBicubicScaler::weight(double x) {
    x = std::fabs(x);
    if (x < 1) {
        // Equals 1 at x = 0 and 0 at x = 1, so a target pixel that lands exactly on a source pixel
        // copies it.
        return (x - 2) * x * x + 1;
    }
    if (x < 2) {
        // Reaches 0 at both x = 1 and x = 2, so the two pieces meet continuously.
        return ((5 - x) * x - 8) * x + 4;
    }
    return 0;
}

void UxBicubicScaler::scale(const UxPixelView& source, int dw, int dh, const UxPixelView& target,
                            int x0, int y0) {
    std::vector<Taps> columns;
    for (int x = 0; x < target.width; ++x) {
        columns.push_back(tapsOf(x0 + x, source.width, dw));
    }
    auto sourceRow = [&](int y) { return source.row(std::clamp(y, 0, source.height - 1)); };
    // Holds kTaps horizontally filtered rows. They are refilled for every target row, with no
    // reuse between neighbours.
    std::vector<BYTE> rows(std::size_t(target.width) * 4 * kTaps);
    for (int y = 0; y < target.height; ++y) {
        const Taps down = tapsOf(y0 + y, source.height, dh);
        for (int j = 0; j < kTaps; ++j) {
            const BYTE* in = sourceRow(down.first + j);
            BYTE* across = &rows[std::size_t(j) * target.width * 4];
            for (int x = 0; x < target.width; ++x) {
                for (int c = 0; c < 3; ++c) {
                    double sum = 0;
                    for (int k = 0; k < kTaps; ++k) {
                        const int s = std::clamp(columns[x].first + k, 0, source.width - 1);
                        sum += columns[x].weights[k] * in[4 * s + c];
                    }
                    across[4 * x + c] = toByte(sum);
                }
            }
        }
        BYTE* out = target.row(y);
        for (int x = 0; x < target.width; ++x) {
            for (int c = 0; c < 3; ++c) {
                double sum = 0;
                for (int j = 0; j < kTaps; ++j) {
                    sum += down.weights[j] * rows[(std::size_t(j) * target.width + x) * 4 + c];
                }
                out[4 * x + c] = toByte(sum);
            }
            // The fourth byte is not filtered.
            out[4 * x + 3] = 0;
        }
    }
}
