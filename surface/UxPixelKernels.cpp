/*
 * Plain scalar row kernels, one byte or pixel at a time, gathered into the table that plain()
 * returns. The SSE2 and AVX2 builds pass each row's tail that does not fill a vector to these
 * functions, so every build must give the same bytes. active() chooses between the two vector
 * tables once and keeps that choice for every later call.
 */
#include "surface/UxPixelKernels.h"

#include <algorithm>
#include <cstdint>

namespace {

void copyKeyed(BYTE* target, const BYTE* source, int count, BYTE key) {
    for (int i = 0; i < count; ++i) {
        if (source[i] != key) {
            target[i] = source[i];
        }
    }
}

// Opacity 255 uses alpha unscaled; below it, alpha 255 at opacity 127 becomes 255 * 128 >> 8 =
// 127. Weighting the source by a + 1 makes alpha 255 give the source exactly: t * 0 + s * 256 >> 8
// = s.
void blendAlpha(BYTE* target, const BYTE* source, const BYTE* alpha, int count, int opacity) {
    for (int i = 0; i < count; ++i, target += 4, source += 4) {
        int a = alpha[i];
        if (opacity < 255) {
            a = (a * (opacity + 1)) >> 8;
        }
        if (a == 0) {
            continue;
        }
        for (int c = 0; c < 3; ++c) {
            target[c] = BYTE((target[c] * (255 - a) + source[c] * (a + 1)) >> 8);
        }
        target[3] = 0;
    }
}

void blendConstant(BYTE* target, const BYTE* source, int count, int level) {
    for (int i = 0; i < count; ++i, target += 4, source += 4) {
        for (int c = 0; c < 3; ++c) {
            target[c] = BYTE((target[c] * (16 - level) + source[c] * level) >> 4);
        }
        target[3] = 0;
    }
}

void interpolate(BYTE* target, const BYTE* upper, const BYTE* lower, int bytes, int fraction) {
    for (int i = 0; i < bytes; ++i) {
        target[i] = BYTE((upper[i] * (256 - fraction) + lower[i] * fraction) >> 8);
    }
}

// pairs advances across the whole call, so pixel x reads from pairs[x * pairsPerPixel]. The low
// half is sign-extended through int16_t and the high half by the shift, so negative weights work.
void mixTaps(BYTE* target, const BYTE* source, const UxTapPair* pairs, int pairsPerPixel, int count,
             int shift, int rounding) {
    for (int x = 0; x < count; ++x, target += 4) {
        int sums[3] = {rounding, rounding, rounding};
        for (int p = 0; p < pairsPerPixel; ++p, ++pairs) {
            const BYTE* left = source + pairs->left;
            const BYTE* right = source + pairs->right;
            const int leftWeight = std::int16_t(pairs->weights & 0xFFFF);
            const int rightWeight = pairs->weights >> 16;
            for (int c = 0; c < 3; ++c) {
                sums[c] += left[c] * leftWeight + right[c] * rightWeight;
            }
        }
        for (int c = 0; c < 3; ++c) {
            target[c] = BYTE(std::clamp(sums[c] >> shift, 0, 255));
        }
        target[3] = 0;
    }
}

void mixRows(BYTE* target, const BYTE* const* rows, const int* weights, int pairs, int bytes,
             int shift, int rounding) {
    for (int i = 0; i < bytes; ++i) {
        int sum = rounding;
        for (int p = 0; p < pairs; ++p) {
            sum += rows[2 * p][i] * std::int16_t(weights[p] & 0xFFFF) +
                   rows[2 * p + 1][i] * (weights[p] >> 16);
        }
        // Byte 3 of each pixel is summed like the others and then replaced by 0.
        target[i] = i % 4 == 3 ? 0 : BYTE(std::clamp(sum >> shift, 0, 255));
    }
}

const UxPixelKernels kernels = {copyKeyed, blendAlpha, blendConstant, interpolate,
                                mixTaps,   mixRows,    "plain"};

} // namespace

const UxPixelKernels& UxPixelKernels::plain() {
    return kernels;
}

const UxPixelKernels& UxPixelKernels::active() {
    // The static reference is set on the first call only, so later calls skip the processor check.
    static const UxPixelKernels& chosen = avx2() ? *avx2() : sse2();
    return chosen;
}
